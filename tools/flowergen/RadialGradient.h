// SPDX-License-Identifier: MIT
#pragma once

#include <QGradient>
#include <QPointF>
#include <QRadialGradient>

// A radial gradient with all its stops given at once.
inline QRadialGradient radialGradient(
    const QPointF &centre, double radius, const QGradientStops &stops)
{
    QRadialGradient gradient(centre, radius);
    gradient.setStops(stops);
    return gradient;
}
