// SPDX-License-Identifier: MIT
#include "PansyEye.h"

#include "RadialGradient.h"

#include <QPainter>

// Paints a glowing yellow ellipse just below the bloom's centre, then the small pale throat over
// its upper part.
void paintPansyEye(Bloom &bloom, double s)
{
    const QPointF c = bloom.centre;
    QPainter p(&bloom.layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF eye = c + QPointF(0, 0.045 * s);
    p.setBrush(radialGradient(eye, 0.075 * s,
        {{0.0, QColor(255, 220, 30, 255)}, {0.6, QColor(250, 196, 10, 230)},
            {1.0, QColor(250, 196, 10, 0)}}));
    // Flatter than its round gradient, the ellipse ends at 0.8 of the radius above and below,
    // where the glow is still half faded.
    p.drawEllipse(eye, 0.075 * s, 0.06 * s);
    p.setBrush(radialGradient(c + QPointF(-0.006 * s, 0.01 * s), 0.025 * s,
        {{0.0, QColor(250, 252, 230)}, {0.7, QColor(200, 214, 140)}, {1.0, QColor(90, 110, 40)}}));
    p.drawEllipse(c + QPointF(0, 0.012 * s), 0.022 * s, 0.02 * s);
}
