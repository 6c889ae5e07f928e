// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"
#include "FlowerKinds.h"
#include "PetalRing.h"

// Paints a magenta bloom from one ring of eight notched petals and a yellow disc, which goes on
// last to cover the point where the petals meet.
Bloom notchedMagentaBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.5 * s), 0.48 * s};

    PetalShape shape;
    // Petals reach 0.46 of the side, just inside the 0.48 reported as the bloom's radius.
    shape.length = 0.46 * s;
    shape.width = 0.28 * s;
    shape.bulge = 0.5;
    shape.roundness = 0.3;
    shape.baseWidth = 0.15;
    shape.notches = 2;
    shape.notchDepth = 0.07;
    shape.ruffle = 0.03;
    PetalLook look;
    look.base = QColor(176, 16, 104);
    look.middle = QColor(226, 40, 146);
    look.tip = QColor(238, 78, 168);
    look.vein = QColor(150, 0, 84);
    look.veins = 15;
    look.veinAlpha = 0.32;
    look.veinWidth = 1.6 * s / 1024;
    look.shadow = 0.5;
    // The ring and the centre below take different seeds, so either can be varied without changing
    // the other.
    paintRing(bloom.layer, bloom.centre, {8, -68.0, 0.04}, shape, look, 31);

    CentreLook centre;
    centre.dome = QColor(190, 140, 0);
    centre.floretA = QColor(252, 214, 30);
    centre.floretB = QColor(232, 172, 10);
    centre.rim = QColor(196, 126, 8);
    centre.florets = 480;
    centre.floretSize = 0.075;
    centre.seed = 33;
    paintCentre(bloom.layer, bloom.centre, 0.10 * s, centre);
    return bloom;
}
