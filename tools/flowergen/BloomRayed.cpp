// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"
#include "FlowerKinds.h"
#include "PetalRing.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

// Paints an orange bloom from two rings of eleven narrow rays, a dark band with pale spots around
// their feet, and a disc of florets. The band goes on after the rays, because it tints what is
// already there, and before the disc, which covers its inner half. Variation among the spots comes
// from sines of the index, not from a random stream.
Bloom rayedOrangeBloom(int size)
{
    const double s = size;
    Bloom bloom{emptyLayer(size), QPointF(0.5 * s, 0.5 * s), 0.48 * s};

    PetalShape shape;
    shape.length = 0.46 * s;
    shape.width = 0.15 * s;
    shape.bulge = 0.85;
    shape.roundness = 0.7;
    shape.baseWidth = 0.3;
    PetalLook look;
    look.base = QColor(200, 80, 0);
    look.middle = QColor(246, 170, 20);
    look.tip = QColor(252, 204, 50);
    look.vein = QColor(190, 70, 0);
    look.veins = 6;
    look.veinAlpha = 0.45;
    look.veinWidth = 2.0 * s / 1024;
    look.stripe = QColor(232, 96, 0);
    look.stripeWidth = 0.45;
    look.midrib = 0.25;
    look.fold = 0.1;
    paintRing(bloom.layer, bloom.centre, {11, -90.0, 0.07}, shape, look, 41);
    shape.length = 0.43 * s;
    // Turning by 360/22, about 16.4 degrees, puts this ring halfway between the rays of the first.
    paintRing(bloom.layer, bloom.centre, {11, -90.0 + 360.0 / 22, 0.07}, shape, look, 42);

    // The dark band at the foot of the rays, with a pale spot in each.
    {
        QPainter p(&bloom.layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Source-atop colours only pixels that are already painted and keeps their alpha, so the
        // gaps between rays stay transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QRadialGradient band(bloom.centre, 0.21 * s);
        band.setColorAt(0.0, QColor(30, 12, 4, 255));
        band.setColorAt(0.7, QColor(40, 16, 6, 240));
        band.setColorAt(0.85, QColor(90, 30, 4, 140));
        band.setColorAt(1.0, QColor(120, 40, 0, 0));
        p.setBrush(band);
        p.drawEllipse(bloom.centre, 0.21 * s, 0.21 * s);
        // The 22 spots are spaced like the two rings combined and start at the same -90 degrees,
        // which gives one spot for each ray.
        for (int i = 0; i < 22; ++i) {
            const double a = (-90.0 + i * 360.0 / 22) * 3.14159265358979 / 180.0;
            // The distance wavers between 0.148 and 0.172 of the side, inside the band's 0.21.
            const double r = (0.16 + 0.012 * std::sin(i * 2.7)) * s;
            const QPointF at = bloom.centre + QPointF(std::cos(a), std::sin(a)) * r;
            // The size stays between 0.005 and 0.013 of the side, so it cannot reach zero.
            const double spotSize = (0.009 + 0.004 * std::cos(i * 1.9)) * s;
            QRadialGradient spot(at, spotSize);
            spot.setColorAt(0.0, QColor(236, 226, 200, 150));
            spot.setColorAt(1.0, QColor(236, 226, 200, 0));
            p.setBrush(spot);
            p.drawEllipse(at, spotSize, 1.6 * spotSize);
        }
    }

    CentreLook centre;
    centre.dome = QColor(170, 70, 0);
    centre.floretA = QColor(244, 136, 20);
    centre.floretB = QColor(222, 100, 8);
    centre.rim = QColor(150, 56, 0);
    centre.florets = 520;
    centre.floretSize = 0.07;
    centre.seed = 43;
    paintCentre(bloom.layer, bloom.centre, 0.105 * s, centre);
    return bloom;
}
