// SPDX-License-Identifier: MIT
#pragma once

// Makes sure the standard input, output and error are open, on the null
// device where they were closed, so that nothing opened later takes their
// numbers and a warning meant for the terminal never lands in, say, the
// display connection. First thing in main().
void openStandardStreams();
