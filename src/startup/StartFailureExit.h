// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// While one lives, a fatal message from Qt (no display, no platform plugin
// for the application object) is printed as usual and then ends the program
// with exit code 1 and a hint, where Qt would abort and dump core. Made
// just before the application object, dropped right after it.
class TStartFailureExit {
public:
    TStartFailureExit();
    ~TStartFailureExit();
    TStartFailureExit(const TStartFailureExit &) = delete;
    TStartFailureExit &operator=(const TStartFailureExit &) = delete;
};
