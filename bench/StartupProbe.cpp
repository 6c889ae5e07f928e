// SPDX-License-Identifier: MIT
// Starts a program on the X display of DISPLAY and prints, on one line, the
// milliseconds from launch until a top-level window of the given title is
// mapped, the milliseconds until the program first draws into it (the first
// DAMAGE report), and the peak resident memory in kB of the program, read
// SETTLE_MS after the map so the first paint is counted; then it ends the
// program. No window manager is needed: the server reports every map of a
// child of the root window. A window that is never drawn
// fails the run, as one never mapped does.
// Usage: StartupProbe TITLE SETTLE_MS TIMEOUT_MS program [arguments...]
#include <xcb/damage.h>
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

// The next event, or null once the deadline passes or the program has ended
// (then childDone is set, as it has been reaped).
xcb_generic_event_t *nextEvent(
    xcb_connection_t *connection, Clock::time_point deadline, pid_t child, bool &childDone)
{
    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        childDone = waitpid(child, nullptr, WNOHANG) == child;
        if (left.count() <= 0 || childDone || xcb_connection_has_error(connection))
            return nullptr;
        poll(&connectionFd, 1, int(std::min<long>(left.count(), 50)));
    }
}

// Ends the program and everything it started.
void finish(pid_t child, bool childDone = false)
{
    kill(-child, SIGKILL);
    if (!childDone)
        waitpid(child, nullptr, 0);
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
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
    const xcb_query_extension_reply_t *damageExtension
        = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    // The version must be agreed on before the extension's first request.
    std::free(xcb_damage_query_version_reply(connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const std::uint8_t damageNotify = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    xcb_flush(connection);

    const Clock::time_point launch = Clock::now();
    const Clock::time_point deadline = launch + timeout;
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so the program and all it starts end together.
        setpgid(0, 0);
        execvp(argv[4], argv + 4);
        std::perror(argv[4]);
        _exit(127);
    }
    setpgid(child, child);

    bool childDone = false;
    xcb_window_t window = 0;
    xcb_damage_damage_t damage = 0;
    std::uint16_t created = 0;
    Clock::time_point shown;
    while (window == 0) {
        xcb_generic_event_t *event = nextEvent(connection, deadline, child, childDone);
        if (!event) {
            std::fprintf(stderr, "no window titled \"%s\" was mapped\n", title.c_str());
            finish(child, childDone);
            return 1;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t candidate
            = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        std::free(event);
        if (!mapped)
            continue;
        // Watched before the title is asked for, so a paint during that round
        // trip is not missed. A new damage object reports its whole window at
        // once: that report is emptied again under a grab, so that no paint of
        // the program's can fall in between, and its event is told by its
        // sequence number.
        shown = Clock::now();
        damage = xcb_generate_id(connection);
        xcb_grab_server(connection);
        created = std::uint16_t(
            xcb_damage_create(connection, damage, candidate, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)
                .sequence);
        xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
        xcb_ungrab_server(connection);
        xcb_flush(connection);
        std::string name = property(connection, candidate, netName, utf8);
        if (name.empty())
            name = property(connection, candidate, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name == title)
            window = candidate;
        else
            xcb_damage_destroy(connection, damage);
    }

    Clock::time_point drawn;
    while (true) {
        xcb_generic_event_t *event = nextEvent(connection, deadline, child, childDone);
        if (!event) {
            std::fprintf(stderr, "the window titled \"%s\" was mapped but never drawn into\n",
                title.c_str());
            finish(child, childDone);
            return 1;
        }
        const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        const bool ours = (event->response_type & 0x7f) == damageNotify && notify->damage == damage
            && notify->sequence != created;
        std::free(event);
        if (ours) {
            drawn = Clock::now();
            break;
        }
    }
    xcb_damage_destroy(connection, damage);

    std::this_thread::sleep_until(shown + settle);
    const long peak = peakKilobytes(child);
    std::printf("%.1f %.1f %ld\n", millisecondsBetween(launch, shown),
        millisecondsBetween(launch, drawn), peak);
    finish(child, childDone);
    xcb_disconnect(connection);
    return peak > 0 ? 0 : 1;
}
