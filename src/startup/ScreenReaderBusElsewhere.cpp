// SPDX-License-Identifier: MIT
#include "ScreenReaderBus.h"

// Qt 6, Windows and the rest find the accessibility bus by themselves.
void publishAccessibilityBus() { }
