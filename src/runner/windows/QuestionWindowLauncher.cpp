#include "runner/windows/QuestionWindowLauncher.h"

// The question window joins the program in its own change; until then no session opens.
bool OpenQuestionWindow(fMain *, bool) {
    return false;
}
