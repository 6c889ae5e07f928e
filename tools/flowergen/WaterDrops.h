// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointF>

// Beads of water resting on the petals of a bloom layer: each with its
// shadow, a darker refracted rim, light focused through it and a highlight.
void paintWaterDrops(QImage &layer, const QPointF &centre, double clearRadius, int count,
    double minRadius, double maxRadius, quint64 seed);
