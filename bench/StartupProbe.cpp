// SPDX-License-Identifier: MIT
// Starts a program on the X display of DISPLAY and prints, on one line, the
// milliseconds from launch until a top-level window of the given title is
// mapped, and the peak resident memory in kB of the process owning that
// window, read a moment later so the first paint is counted. Then it closes
// the window. No window manager is needed: the server reports every map of
// a child of the root window.
// Usage: StartupProbe TITLE SETTLE_MS TIMEOUT_MS program [arguments...]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string property(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
        &free);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
        std::size_t(xcb_get_property_value_length(reply.get())));
}

long peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool alive(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("State:", 0) == 0)
            return line.find('Z') == std::string::npos;
    return false;
}

// Asks the window to close, as its close button would, and waits for the
// program to end; whatever is left of it then is killed. Wine runs the
// program in a process of its own, outside the one started here, and a
// signal may end only one of its threads, so the window is the sure way.
void finish(xcb_connection_t *connection, xcb_window_t window, pid_t child, pid_t owner)
{
    if (window != 0) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom(connection, "WM_PROTOCOLS");
        message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
    }
    bool childDone = false;
    for (int i = 0; i < 250; ++i) {
        childDone = childDone || waitpid(child, nullptr, WNOHANG) == child;
        if (childDone && (owner <= 0 || !alive(owner)))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (owner > 0 && alive(owner))
        kill(owner, SIGKILL);
    kill(-child, SIGKILL);
    if (!childDone)
        waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(
            stderr, "usage: %s TITLE SETTLE_MS TIMEOUT_MS program [arguments...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto settle = std::chrono::milliseconds(std::atol(argv[2]));
    const auto timeout = std::chrono::milliseconds(std::atol(argv[3]));

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t netPid = atom(connection, "_NET_WM_PID");
    xcb_flush(connection);

    const Clock::time_point launch = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so the program and all it starts end together.
        setpgid(0, 0);
        execvp(argv[4], argv + 4);
        std::perror(argv[4]);
        _exit(127);
    }
    setpgid(child, child);

    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            launch + timeout - Clock::now());
        if (left.count() <= 0 || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "no window titled \"%s\" was mapped\n", title.c_str());
            finish(connection, 0, child, 0);
            return 1;
        }
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&connectionFd, 1, int(std::min<long>(left.count(), 50)));
            continue;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window
            = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        std::free(event);
        if (!mapped)
            continue;
        const Clock::time_point shown = Clock::now();
        std::string name = property(connection, window, netName, utf8);
        if (name.empty())
            name = property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name != title)
            continue;
        const std::string pidBytes = property(connection, window, netPid, XCB_ATOM_CARDINAL);
        pid_t owner = child;
        if (pidBytes.size() == sizeof(std::uint32_t)) {
            std::uint32_t value = 0;
            std::memcpy(&value, pidBytes.data(), sizeof value);
            owner = pid_t(value);
        }
        std::this_thread::sleep_for(settle);
        const long peak = peakKilobytes(owner);
        const double ms = std::chrono::duration<double, std::milli>(shown - launch).count();
        std::printf("%.1f %ld\n", ms, peak);
        finish(connection, window, child, owner);
        xcb_disconnect(connection);
        return peak > 0 ? 0 : 1;
    }
}
