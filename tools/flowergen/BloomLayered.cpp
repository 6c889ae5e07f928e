// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"
#include "FlowerKinds.h"
#include "PetalRing.h"

// Paints a many-petalled magenta bloom as seven rings, from the longest at the back to the
// shortest in front, and closes it with a small centre. Each ring derives its shape and colour
// from its index.
Bloom layeredMagentaBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.5 * s), 0.48 * s};

    // One entry for each pass of the loop below, whose depth divides by 6 to run from 0 to 1; a
    // change in the number of rings must touch all three.
    const int counts[] = {21, 19, 17, 15, 13, 10, 8};
    for (int layer = 0; layer < 7; ++layer) {
        const double depth = layer / 6.0;
        PetalShape shape;
        // Length falls from 0.47 of the side to 0.134, while width grows from 0.34 to 0.5 of that
        // length, so inner petals are short and stubby.
        shape.length = (0.47 - 0.056 * layer) * s;
        shape.width = shape.length * (0.34 + 0.16 * depth);
        shape.bulge = 0.75;
        shape.roundness = 0.75 - 0.2 * depth;
        shape.bend = layer % 2 == 0 ? 0.06 : -0.06;
        shape.ruffle = 0.05;
        shape.baseWidth = 0.2;
        PetalLook look;
        // Inner petals lie deeper in the flower and get less light.
        const int dim = int(40 * depth);
        look.base = QColor(120 - dim, 0, 70 - dim / 2);
        look.middle = QColor(196 - dim, 24, 128 - dim / 2);
        look.tip = QColor(236 - dim, 104, 184 - dim / 2);
        look.vein = QColor(110, 0, 60);
        look.veins = 5;
        look.veinAlpha = 0.25;
        look.veinWidth = 1.6 * s / 1024;
        look.midrib = 0.2;
        look.fold = 0.13;
        look.sheen = 0.24;
        look.shadow = 0.55;
        paintRing(bloom.layer, bloom.centre, {counts[layer], -90.0 + layer * 13.7, 0.13}, shape,
            look, quint64(20 + layer));
    }

    CentreLook centre;
    centre.dome = QColor(96, 112, 20);
    centre.floretA = QColor(150, 170, 40);
    centre.floretB = QColor(224, 180, 40);
    centre.rim = QColor(80, 110, 24);
    centre.florets = 220;
    centre.floretSize = 0.1;
    centre.seed = 27;
    paintCentre(bloom.layer, bloom.centre, 0.05 * s, centre);
    return bloom;
}
