// SPDX-License-Identifier: MIT
// Lists the visible top-level windows of the program that owns the window
// titled TITLE, one a line: the extended window style as Windows keeps it,
// in hex, a tab, and the window's title.
// Usage (under wine, in the program's prefix): WindowStylesProbe TITLE
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK printWindow(HWND window, LPARAM process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(process) && IsWindowVisible(window)) {
        char title[256] = {};
        GetWindowTextA(window, title, sizeof title);
        std::printf(
            "%08lx\t%s\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), title);
    }
    return TRUE;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: WindowStylesProbe TITLE\n");
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    EnumWindows(printWindow, LPARAM(process));
    return 0;
}
