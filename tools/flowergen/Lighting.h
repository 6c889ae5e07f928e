// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>

// Every picture is lit from the upper left; shadows fall down and right.
inline QPointF lightDirection()
{
    return QPointF(-0.6, -0.8);
}

inline QPointF shadowOffset(double distance)
{
    return QPointF(0.6 * distance, 0.8 * distance);
}

// A blurred silhouette of the path, moved by the offset, darkening only what
// the layer already holds.
void castSoftShadow(
    QImage &layer, const QPainterPath &path, const QPointF &offset, double blur, double opacity);
