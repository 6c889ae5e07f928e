// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"
#include "FlowerKinds.h"
#include "PetalRing.h"
#include "WaterDrops.h"

// Paints a pale mauve bloom from a single ring of five broad petals, a small centre and a scatter
// of water drops. The layers go on in that order, each over the last.
Bloom dewyMallowBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.5 * s), 0.48 * s};

    PetalShape shape;
    shape.length = 0.47 * s;
    shape.width = 0.46 * s;
    shape.bulge = 0.72;
    shape.roundness = 0.45;
    shape.baseWidth = 0.12;
    shape.notches = 1;
    shape.notchDepth = 0.03;
    shape.ruffle = 0.04;
    PetalLook look;
    look.base = QColor(176, 112, 186);
    look.middle = QColor(218, 164, 214);
    look.tip = QColor(232, 186, 224);
    look.vein = QColor(128, 46, 130);
    look.veins = 13;
    look.veinAlpha = 0.55;
    // The width is meant for a side of 1024 and scales with it, so veins are 1.2 pixels wide at
    // 512.
    look.veinWidth = 2.4 * s / 1024;
    look.sheen = 0.2;
    look.rim = QColor(246, 222, 244, 70);
    look.rimWidth = 0.06;
    paintRing(bloom.layer, bloom.centre, {5, -90.0, 0.05}, shape, look, 61);

    CentreLook centre;
    centre.dome = QColor(220, 206, 220);
    centre.floretA = QColor(250, 246, 236);
    centre.floretB = QColor(236, 226, 206);
    centre.rim = QColor(214, 190, 214);
    centre.florets = 160;
    centre.floretSize = 0.1;
    centre.stamens = 0.45;
    centre.stamen = QColor(246, 238, 246);
    centre.seed = 63;
    paintCentre(bloom.layer, bloom.centre, 0.055 * s, centre);

    // Drops come last because they must lie over finished petals; a later layer would paint across
    // them.
    paintWaterDrops(bloom.layer, bloom.centre, 0.1 * s, 46, 0.008 * s, 0.035 * s, 67);
    return bloom;
}
