// SPDX-License-Identifier: MIT
#include "FlowerKinds.h"
#include "Lighting.h"
#include "Petal.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// Paints a pansy petal by petal, since its petals differ in size and colour and cannot come from
// one even ring. The order is the overlap: two blue petals at the back, two white ones at the
// sides, the broad lower one in front, then the eye and throat over their meeting point. One shape
// and one white look are copied or adjusted along the way, so an early change reaches later
// petals.
Bloom pansyBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.49 * s), 0.48 * s};
    const QPointF c = bloom.centre;

    PetalShape upper;
    upper.length = 0.44 * s;
    upper.width = 0.46 * s;
    upper.bulge = 0.8;
    upper.roundness = 0.42;
    upper.ruffle = 0.06;
    PetalLook blue;
    blue.base = QColor(14, 10, 60);
    blue.middle = QColor(28, 26, 120);
    blue.tip = QColor(44, 44, 160);
    blue.vein = QColor(10, 6, 50);
    blue.veins = 9;
    blue.veinAlpha = 0.3;
    blue.veinWidth = 2.0 * s / 1024;
    blue.sheen = 0.18;
    blue.mottle = 0.08;
    upper.seed = 51;
    // The angles -128 and -52 lie 38 degrees to either side of -90, so the pair is mirrored about
    // the vertical. Separate seeds keep the two from being given identical input.
    paintPetal(bloom.layer, upper, {c, -128.0}, blue);
    upper.seed = 52;
    paintPetal(bloom.layer, upper, {c, -52.0}, blue);

    PetalLook white;
    white.base = QColor(226, 226, 240);
    white.middle = QColor(246, 246, 252);
    white.tip = QColor(250, 250, 255);
    white.vein = QColor(20, 16, 90);
    white.veins = 9;
    white.veinAlpha = 0.95;
    white.veinWidth = 3.4 * s / 1024;
    white.veinReach = 0.42;
    white.rim = QColor(64, 60, 180);
    white.rimWidth = 0.14;
    white.sheen = 0.1;
    white.shade = 0.22;

    // Bulge, roundness and ruffle are inherited from the upper petals; only the size and seed
    // change.
    PetalShape side = upper;
    side.length = 0.38 * s;
    side.width = 0.36 * s;
    side.seed = 53;
    paintPetal(bloom.layer, side, {c + QPointF(0, 0.02 * s), 192.0}, white);
    side.seed = 54;
    paintPetal(bloom.layer, side, {c + QPointF(0, 0.02 * s), -12.0}, white);

    PetalShape lower = upper;
    lower.length = 0.44 * s;
    lower.width = 0.52 * s;
    lower.seed = 55;
    // Changing white here affects just the lower petal, because both side petals are already
    // painted.
    white.veins = 13;
    white.veinReach = 0.5;
    paintPetal(bloom.layer, lower, {c + QPointF(0, 0.02 * s), 90.0}, white);

    // The yellow eye, with the small pale beak of the flower's throat.
    QPainter p(&bloom.layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF eye = c + QPointF(0, 0.045 * s);
    QRadialGradient yellow(eye, 0.075 * s);
    yellow.setColorAt(0.0, QColor(255, 220, 30, 255));
    yellow.setColorAt(0.6, QColor(250, 196, 10, 230));
    yellow.setColorAt(1.0, QColor(250, 196, 10, 0));
    p.setBrush(yellow);
    // The ellipse is flatter than its gradient: at the left and right ends the yellow has faded
    // out, but the top and bottom edges cut it at 80% of the radius, where alpha is still about
    // 115.
    p.drawEllipse(eye, 0.075 * s, 0.06 * s);
    // The gradient's centre lies slightly left of and above the ellipse's, so the pale spot is off
    // centre.
    QRadialGradient throat(c + QPointF(-0.006 * s, 0.01 * s), 0.025 * s);
    throat.setColorAt(0.0, QColor(250, 252, 230));
    throat.setColorAt(0.7, QColor(200, 214, 140));
    throat.setColorAt(1.0, QColor(90, 110, 40));
    p.setBrush(throat);
    p.drawEllipse(c + QPointF(0, 0.012 * s), 0.022 * s, 0.02 * s);
    return bloom;
}
