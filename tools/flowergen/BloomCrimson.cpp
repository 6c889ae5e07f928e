// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"
#include "FlowerKinds.h"
#include "PetalRing.h"

// Paints a dark red bloom from two rings of seven petals and a disc of florets, back to front, so
// the shorter ring overlaps the longer one and the disc hides where the petals meet. Lengths are
// multiples of the side, so the bloom looks alike at any size.
Bloom crimsonBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.5 * s), 0.48 * s};

    PetalShape shape;
    shape.length = 0.46 * s;
    shape.width = 0.40 * s;
    shape.bulge = 0.8;
    shape.roundness = 0.45;
    shape.ruffle = 0.05;
    PetalLook look;
    look.base = QColor(70, 0, 14);
    look.middle = QColor(150, 8, 32);
    look.tip = QColor(182, 22, 46);
    look.vein = QColor(60, 0, 12);
    look.veins = 11;
    look.veinAlpha = 0.3;
    look.veinWidth = 2.2 * s / 1024;
    look.midrib = 0.15;
    look.sheen = 0.3;
    look.shade = 0.38;
    look.rim = QColor(235, 70, 90, 90);
    look.rimWidth = 0.05;
    look.mottle = 0.07;
    paintRing(bloom.layer, bloom.centre, {7, -80.0, 0.06}, shape, look, 11);

    shape.length = 0.40 * s;
    shape.width = 0.34 * s;
    look.middle = QColor(160, 12, 36);
    // Half of the 360/7 degree spacing, about 25.7 degrees, turns these petals into the gaps of
    // the first ring. Whatever was not reassigned in shape and look carries over.
    paintRing(bloom.layer, bloom.centre, {7, -80.0 + 360.0 / 14, 0.06}, shape, look, 12);

    CentreLook centre;
    centre.dome = QColor(150, 96, 8);
    centre.floretA = QColor(246, 196, 40);
    centre.floretB = QColor(214, 150, 18);
    centre.rim = QColor(196, 110, 16);
    centre.florets = 700;
    centre.floretSize = 0.06;
    centre.stamens = 0.3;
    centre.stamen = QColor(250, 214, 70);
    centre.seed = 13;
    paintCentre(bloom.layer, bloom.centre, 0.11 * s, centre);
    return bloom;
}
