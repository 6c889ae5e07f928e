// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointF>

// A flower painted alone on a transparent layer, before any background.
struct Bloom {
    QImage layer;
    QPointF centre;
    double radius = 0.0; // reach of the outermost petals
};

struct FlowerKind;

// Paints a kind's bloom on a square layer of the given side.
Bloom paintBloom(const FlowerKind &kind, int size);
