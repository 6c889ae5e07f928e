// SPDX-License-Identifier: MIT
#include "StandardStreams.h"

// On Windows Qt opens files and connections as handles, never as the C
// runtime's lowest free numbers, so a closed stream is never taken over;
// and without a console Qt logs to the debugger, not to the streams.
void openStandardStreams() { }
