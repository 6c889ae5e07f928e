// SPDX-License-Identifier: MIT
// The game calls nothing glibc fortifies; this reads a line of a length known
// only at run time, so the build's flags show in whether it imports __fgets_chk.
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    char line[16];
    const int size = argc > 1 ? std::atoi(argv[1]) : 1;
    if (!std::fgets(line, size, stdin))
        return 1;
    std::puts(line);
    return 0;
}
