// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"

#include <QImage>

constexpr int pictureSize = 256;
constexpr int oversample = 4; // drawn this much larger, then averaged down

// The bloom of a kind (1 to FlowerKindCount) alone, at the oversampled size.
Bloom bloomOfKind(int kind);

// The finished, opaque picture of a kind.
QImage flowerPicture(int kind);
