// SPDX-License-Identifier: MIT
#pragma once

// Puts the game on the accessibility bus whenever there is one, before the
// application object exists. Qt asks once, as it starts, whether a screen
// reader is on, and Qt 5 never asks again: a game started before Orca would
// stay silent. A value the player set is left as it is.
void joinAccessibilityBus();
