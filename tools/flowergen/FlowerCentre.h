// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

// A disc of florets or pollen, packed the way seed heads grow.
struct CentreLook {
    QColor dome; // the disc under the florets
    QColor floretA; // florets blend between these two colours
    QColor floretB;
    QColor rim; // the outermost florets
    int florets;
    double floretSize; // relative to the radius
    double stamens; // length of stamen stalks around the rim, relative to radius
    QColor stamen;
    quint64 seed;
};

void paintCentre(QImage &layer, const QPointF &centre, double radius, const CentreLook &look);
