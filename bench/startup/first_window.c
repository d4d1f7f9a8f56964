// Starts a program on the X display and prints how long it took until its first top-level
// window was mapped, and its memory a while later:
//
//   first_window [-t TIMEOUT_S] [-r MEMORY_DELAY_S] -- program [arguments]
//   -> "<milliseconds> <resident KiB> <proportional KiB>"
//
// The time runs from just before the program is started to the map of the first window that
// is not a pop-up (menus and tool tips bypass the window manager). The memory is the resident
// set (VmRSS) and the proportional set size (Pss) of the started process alone. The program is
// then ended, with every process it started in its own process group. Exit status 1 when no
// window came within the timeout, 2 on a usage or display error.
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A "Key:   value kB" line of a /proc file, in KiB; -1 when missing.
static long proc_kib(pid_t pid, const char *file, const char *key) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t keylen = strlen(key);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, keylen) == 0 && line[keylen] == ':') {
            value = strtol(line + keylen + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

static void end_group(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // helpers it may have left behind
            return;
        }
        usleep(100 * 1000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char **argv) {
    double timeout_s = 30;
    double memory_delay_s = 2;
    int first = 1;
    for (; first < argc; ++first) {
        if (strcmp(argv[first], "-t") == 0 && first + 1 < argc)
            timeout_s = atof(argv[++first]);
        else if (strcmp(argv[first], "-r") == 0 && first + 1 < argc)
            memory_delay_s = atof(argv[++first]);
        else if (strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else
            break;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [-t TIMEOUT_S] [-r MEMORY_DELAY_S] -- program [args]\n",
                argv[0]);
        return 2;
    }

    int screen_number = 0;
    xcb_connection_t *x = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "first_window: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen_number; ++i)
        xcb_screen_next(&it);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, it.data->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches the root window before the program starts.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), NULL));

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 2;
    }
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        fprintf(stderr, "first_window: cannot start %s: %s\n", argv[first], strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid);

    double mapped = -1;
    struct pollfd watch = {xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapped < 0 && now_ms() - start < timeout_s * 1000) {
        xcb_generic_event_t *event;
        while ((event = xcb_poll_for_event(x)) != NULL) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                const xcb_map_notify_event_t *map = (const xcb_map_notify_event_t *)event;
                if (!map->override_redirect)
                    mapped = now_ms();
            }
            free(event);
        }
        if (mapped >= 0 || xcb_connection_has_error(x))
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "first_window: %s ended without a window\n", argv[first]);
            return 1;
        }
        poll(&watch, 1, 20);
    }
    if (mapped < 0) {
        fprintf(stderr, "first_window: no window from %s within %.0f s\n", argv[first], timeout_s);
        end_group(pid);
        return 1;
    }

    const double until = mapped + memory_delay_s * 1000;
    while (now_ms() < until)
        usleep(10 * 1000);
    const long rss = proc_kib(pid, "status", "VmRSS");
    const long pss = proc_kib(pid, "smaps_rollup", "Pss");
    end_group(pid);
    xcb_disconnect(x);
    printf("%.1f %ld %ld\n", mapped - start, rss, pss);
    return 0;
}
