// SPDX-License-Identifier: MIT
#include "FlowerPicture.h"

#include "FlowerKind.h"
#include "PhotoFinish.h"

// Paints background and bloom at 1024 pixels a side, then passes both to finishPhoto with the
// final side of 256.
Bloom bloomOfKind(int kind)
{
    return paintBloom(flowerKind(kind), pictureSize * oversample);
}

QImage flowerPicture(int kind)
{
    const int size = pictureSize * oversample;
    const quint64 seed = 1000 + quint64(kind) * 77;
    const QImage background = flowerKind(kind).background(size, seed);
    return finishPhoto(background, bloomOfKind(kind), pictureSize, seed + 1);
}
