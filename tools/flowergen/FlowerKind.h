// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"
#include "FlowerCentre.h"
#include "PetalRing.h"

#include <vector>

// Sizes here are fractions of the picture's side, vein widths pixels of a
// 1024 pixel picture; painting scales both to the size drawn.

// One whorl of petals.
struct Whorl {
    RingLayout layout;
    PetalShape shape;
    PetalLook look;
    quint64 seed;
};

// A petal set down on its own, for a flower whose petals are no ring.
struct PlacedPetal {
    QPointF base; // from the flower's centre
    double angle;
    PetalShape shape;
    PetalLook look;
};

// Something only one kind draws, on its bloom of side s.
using Flourish = void (*)(Bloom &bloom, double s);

// Everything that tells one kind's picture from another's, in the order it
// is painted: whorls outermost first, lone petals, the flourish under the
// centre, the centre, the flourish on top.
struct FlowerKind {
    QImage (*background)(int size, quint64 seed);
    QPointF centre;
    std::vector<Whorl> whorls;
    std::vector<PlacedPetal> petals;
    Flourish underCentre;
    double centreRadius; // none at 0
    CentreLook centreLook;
    Flourish onTop;
};

// One of the garden's kinds, 1 to FlowerKindCount.
const FlowerKind &flowerKind(int kind);
