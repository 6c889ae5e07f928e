// SPDX-License-Identifier: MIT
#pragma once

// Unsets QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI where they
// hold a value Qt would act on but no screen can show the game at (a factor
// that is not a finite number above 0, or one far beyond any screen), with
// one warning naming the variable, so the game starts at the normal scale
// instead of as an unmapped pixel or a window larger than any screen.
// Values Qt ignores by itself are left to it. Before the application object.
void dropUnusableScaleSettings();

// The largest factor taken: at it the game's design width already outgrows
// an 8K screen.
inline constexpr double MaxScaleFactor = 16;
// The largest font resolution taken: that factor times the 96 dpi the
// windows are laid out for.
inline constexpr int MaxFontDpi = 96 * int(MaxScaleFactor);
