// SPDX-License-Identifier: MIT
#pragma once

// The program's one pseudo-random generator. It is never seeded, so every
// launch replays the same sequence, on every platform and compiler.

// One uniform draw from 0 to n - 1; n must be at least 1.
int Random(int n);

// Puts the generator back to its launch state. Tests only: the game never
// calls it.
void RestartRandomForTests();
