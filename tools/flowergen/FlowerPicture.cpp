// SPDX-License-Identifier: MIT
#include "FlowerPicture.h"

#include "Backgrounds.h"
#include "FlowerKinds.h"
#include "PhotoFinish.h"

QImage emptyLayer(int size)
{
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

Bloom bloomOfKind(int kind)
{
    const int size = pictureSize * oversample;
    switch (kind) {
    case 1:
        return crimsonBloom(size);
    case 2:
        return layeredMagentaBloom(size);
    case 3:
        return notchedMagentaBloom(size);
    case 4:
        return rayedOrangeBloom(size);
    case 5:
        return pansyBloom(size);
    default:
        return dewyMallowBloom(size);
    }
}

QImage flowerPicture(int kind)
{
    const int size = pictureSize * oversample;
    const quint64 seed = 1000 + quint64(kind) * 77;
    const QImage background = kind == 4 ? soilAndLeaves(size, seed) : leafBokeh(size, seed);
    return finishPhoto(background, bloomOfKind(kind), pictureSize, seed + 1);
}
