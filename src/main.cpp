/*
 * Hands the command-line arguments to RunTesmora and returns its exit code.
 */
#include "startup/windows/EntryPoint.h"

int main(int argc, char **argv) {
    return RunTesmora(argc, argv);
}
