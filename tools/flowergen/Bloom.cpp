// SPDX-License-Identifier: MIT
#include "Bloom.h"

#include "FlowerKind.h"

#include <utility>

namespace {

// The reach of the outermost petals, the same for every kind.
constexpr double reach = 0.48;

PetalShape scaled(PetalShape shape, double s)
{
    shape.length *= s;
    shape.width *= s;
    return shape;
}

// Vein width is given in pixels for a side of 1024, so 2.0 becomes 1.0 at a side of 512.
PetalLook scaled(PetalLook look, double s)
{
    look.veinWidth = look.veinWidth * s / 1024;
    return look;
}

} // namespace

// Paints from the back forward, since each step covers the one before: whorls, single petals, the
// optional hook below the centre, the centre, then the optional hook on top. Positions and lengths
// in the kind are fractions of the side and are multiplied by s here.
Bloom paintBloom(const FlowerKind &kind, int size)
{
    const double s = size;
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    Bloom bloom{std::move(layer), kind.centre * s, reach * s};

    for (const Whorl &whorl : kind.whorls)
        paintRing(bloom.layer, bloom.centre, whorl.layout, scaled(whorl.shape, s),
            scaled(whorl.look, s), whorl.seed);
    for (const PlacedPetal &petal : kind.petals)
        paintPetal(bloom.layer, scaled(petal.shape, s),
            {bloom.centre + petal.base * s, petal.angle}, scaled(petal.look, s));
    if (kind.underCentre)
        kind.underCentre(bloom, s);
    // A radius of zero means the kind has no disc centre; both hooks still run if set.
    if (kind.centreRadius > 0.0)
        paintCentre(bloom.layer, bloom.centre, kind.centreRadius * s, kind.centreLook);
    if (kind.onTop)
        kind.onTop(bloom, s);
    return bloom;
}
