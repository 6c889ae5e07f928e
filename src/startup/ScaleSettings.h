// SPDX-License-Identifier: MIT
#pragma once

// Unsets QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI where they
// hold a value Qt would act on but no screen can show the game at (a factor
// that is not a finite number, or one far below or beyond any screen's),
// with one warning naming the variable, so the game starts at the normal
// scale instead of as an unmapped pixel or a window larger than any screen.
// Values Qt ignores by itself are left to it. Before the application object.
void dropUnusableScaleSettings();

// The largest factor taken: at it the game's design width already outgrows
// an 8K screen.
inline constexpr double MaxScaleFactor = 16;
// The smallest factor taken, as far below the design size as the largest is
// above it: the window is then 35 pixels wide, and Qt's sizes in whole
// pixels still hold the screen at that factor's inverse.
inline constexpr double MinScaleFactor = 1 / MaxScaleFactor;
// The font resolutions taken: those factors times the 96 dpi the windows
// are laid out for.
inline constexpr int MaxFontDpi = 96 * int(MaxScaleFactor);
inline constexpr int MinFontDpi = int(96 * MinScaleFactor);
