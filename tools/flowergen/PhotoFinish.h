// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"

#include <QImage>

// Sets the bloom on its background and gives the whole a camera's look:
// the flower's shadow, shallow focus at the edges, vignetting and grain.
// The result is opaque, outputSize square.
QImage finishPhoto(const QImage &background, const Bloom &bloom, int outputSize, quint64 seed);
