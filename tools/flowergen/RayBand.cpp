// SPDX-License-Identifier: MIT
#include "RayBand.h"

#include "RadialGradient.h"

#include <QPainter>

#include <cmath>

// Lays a dark disc that fades out at 0.21 s, then sets 22 pale spots in a ring over it. The spots
// must come second, or the disc would cover them. SourceAtop leaves the layer's alpha as it was.
void paintRayBand(Bloom &bloom, double s)
{
    QPainter p(&bloom.layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.setBrush(radialGradient(bloom.centre, 0.21 * s,
        {{0.0, QColor(30, 12, 4, 255)}, {0.7, QColor(40, 16, 6, 240)},
            {0.85, QColor(90, 30, 4, 140)}, {1.0, QColor(120, 40, 0, 0)}}));
    p.drawEllipse(bloom.centre, 0.21 * s, 0.21 * s);
    for (int i = 0; i < 22; ++i) {
        // Starts straight up, as y runs downwards, and advances about 16.4 degrees each time.
        const double a = (-90.0 + i * 360.0 / 22) * 3.14159265358979 / 180.0;
        // The sine moves spots between 0.148 s and 0.172 s.
        const double r = (0.16 + 0.012 * std::sin(i * 2.7)) * s;
        const QPointF at = bloom.centre + QPointF(std::cos(a), std::sin(a)) * r;
        const double spotSize = (0.009 + 0.004 * std::cos(i * 1.9)) * s;
        p.setBrush(radialGradient(
            at, spotSize, {{0.0, QColor(236, 226, 200, 150)}, {1.0, QColor(236, 226, 200, 0)}}));
        p.drawEllipse(at, spotSize, 1.6 * spotSize);
    }
}
