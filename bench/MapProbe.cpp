// Starts a program on the X display of $DISPLAY and times it until its first top-level window is
// mapped, then leaves it running for the caller to measure and end.
//
//   MapProbe [--timeout SECONDS] PROGRAM [ARGS...]
//
// Prints "<pid> <milliseconds>" on standard output and closes it, then waits for the program to end
// (the caller ends it by its pid), so the program stays the probe's child and is reaped. The
// program's own output goes to standard error. Exits 1 (after ending the program) when no window of
// it is mapped in time or it ends first.
//
// The server tells the probe of every window mapped on the root (there is no window manager to
// redirect the maps), so the time is that of the map itself, not of a polling interval.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The process id the window's owner gave it (_NET_WM_PID), or 0 when it gave none.
pid_t WindowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

int Fail(pid_t child, const char* why) {
    std::fprintf(stderr, "MapProbe: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    double timeout = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeout = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--timeout SECONDS] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return Fail(0, "cannot connect to the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID"); // a round trip: the event mask is in force
    if (xcb_connection_has_error(c)) return Fail(0, "cannot watch the root window");

    const double start = Now();
    const pid_t child = fork();
    if (child < 0) return Fail(0, std::strerror(errno));
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        dup2(2, 1);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "MapProbe: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const double at = Now();
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Qt's client leader and clipboard windows are never mapped; menus and tooltips override
            // the redirect, and the main window does not.
            if (mapped && map->event == root && !map->override_redirect) {
                const pid_t owner = WindowPid(c, map->window, netWmPid);
                if (owner == 0 || owner == child) {
                    std::printf("%d %.2f\n", static_cast<int>(child), at - start);
                    std::fclose(stdout);
                    std::free(event);
                    xcb_disconnect(c);
                    waitpid(child, nullptr, 0);
                    return 0;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c)) return Fail(child, "lost the display");
        if (waitpid(child, nullptr, WNOHANG) == child) return Fail(0, "the program ended before showing a window");
        if (Now() - start > timeout * 1e3) return Fail(child, "no window was mapped in time");
        poll(&fd, 1, 20);
    }
}
