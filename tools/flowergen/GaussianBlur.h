// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Approximates a Gaussian of the given sigma (in pixels) with three box
// passes each way; edges repeat their outermost pixels. The result is
// premultiplied ARGB.
QImage gaussianBlur(const QImage &source, double sigma);
