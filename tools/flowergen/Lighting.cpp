// SPDX-License-Identifier: MIT
#include "Lighting.h"

#include "GaussianBlur.h"

#include <QPainter>

#include <cmath>

// Draws the path's silhouette into a small mask, blurs it and lays it over the layer.
void castSoftShadow(
    QImage &layer, const QPainterPath &path, const QPointF &offset, double blur, double opacity)
{
    if (opacity <= 0.0)
        return;
    // Three sigmas of room keep the blur's tail from being cut off; a blur of 10 gives 32 pixels.
    const int margin = int(std::ceil(blur * 3.0)) + 2;
    const QRect box
        = path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        // The mask has its own origin, which drawImage adds back below.
        p.translate(-box.topLeft());
        p.fillPath(path, QColor(20, 8, 4));
    }
    mask = gaussianBlur(mask, blur);
    QPainter p(&layer);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.setOpacity(opacity);
    p.drawImage(QPointF(box.topLeft()) + offset, mask);
}
