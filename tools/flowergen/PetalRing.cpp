// SPDX-License-Identifier: MIT
#include "PetalRing.h"

#include "Rng.h"

// Spaces the petals evenly and paints them in index order, so later ones lie over earlier ones.
// One seeded generator supplies all the variation, so an extra draw changes every petal after it.
void paintRing(QImage &layer, const QPointF &centre, const RingLayout &ring,
    const PetalShape &shape, const PetalLook &look, quint64 seed)
{
    Rng rng(seed);
    const double step = 360.0 / ring.count;
    for (int i = 0; i < ring.count; ++i) {
        PetalShape s = shape;
        s.length *= 1.0 + ring.variation * rng.uniform(-1.0, 1.0);
        s.width *= 1.0 + ring.variation * rng.uniform(-1.0, 1.0);
        s.bend += 0.08 * rng.uniform(-1.0, 1.0);
        s.seed = rng.next();
        // Jitter reaches 12% of a step: with 8 petals, 45 degrees plus or minus 5.4.
        const double angle = ring.startAngle + i * step + step * 0.12 * rng.uniform(-1.0, 1.0);
        paintPetal(layer, s, {centre, angle}, look);
    }
}
