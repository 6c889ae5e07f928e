// SPDX-License-Identifier: MIT
#include "BrokenPipes.h"

#include <csignal>

// Changes how the whole process, every thread included, treats SIGPIPE.
void ignoreBrokenPipes()
{
    // Such writes now fail with EPIPE; the setting survives execv.
    std::signal(SIGPIPE, SIG_IGN);
}
