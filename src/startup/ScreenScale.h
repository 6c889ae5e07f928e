// SPDX-License-Identifier: MIT
#pragma once

// Once the application object exists: where the scale Qt found for a screen
// (its resolution, such as X11's Xft.dpi, times the scale settings) would
// show the game below its design size or far beyond any screen, says so in
// one line and starts the program again at the normal scale. Qt reads the
// resolution once, as it starts, so nothing short of a new start changes it.
// ARGUMENTS is main()'s argv, copied before Qt took its own options out.
#ifdef _WIN32
// Windows' own settings stop at 500 %, and factors set by hand are checked
// before the application object (ScaleSettings).
inline void restartAtUsableScale(char *const *) { }
#else
void restartAtUsableScale(char *const *arguments);
#endif
