// SPDX-License-Identifier: MIT
#pragma once

#include "Petal.h"

// One whorl of similar petals around a centre, each a little different in
// angle, length and width, as no two petals of a real flower match.
struct RingLayout {
    int count;
    double startAngle;
    double variation; // how far length and width stray, as a fraction
};

void paintRing(QImage &layer, const QPointF &centre, const RingLayout &ring,
    const PetalShape &shape, const PetalLook &look, quint64 seed);
