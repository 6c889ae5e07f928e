// SPDX-License-Identifier: MIT
#pragma once

// A write to a pipe nobody reads any longer (standard error handed to a
// program that has ended) fails and is lost, instead of ending the game
// with SIGPIPE. Before anything is written.
#ifdef _WIN32
// Windows has no SIGPIPE: such a write just fails.
inline void ignoreBrokenPipes() { }
#else
void ignoreBrokenPipes();
#endif
