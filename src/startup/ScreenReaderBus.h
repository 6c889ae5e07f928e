// SPDX-License-Identifier: MIT
#pragma once

// Puts the game on the accessibility bus whenever there is one, before the
// application object exists. Qt asks once, as it starts, whether a screen
// reader is on, and Qt 5 never asks again: a game started before Orca would
// stay silent. A value the player set is left as it is.
void joinAccessibilityBus();

// Qt 5.15 on X11, once the application object exists and before anything is
// made accessible: where the accessibility bus already runs but its address
// is not on the X root window (AT_SPI_BUS, which the bus launcher leaves out
// on a Wayland desktop), Qt 5 turns its bridge on before it has connected to
// the bus and stays off it for good. The address is put there from the
// session bus, as the launcher does on X11, so Qt 5 connects at once. Does
// nothing with Qt 6, which waits for the connection, or elsewhere.
void publishAccessibilityBus();
