// SPDX-License-Identifier: MIT
#include "Sharpen.h"

#include "GaussianBlur.h"
#include "PixelPlanes.h"

#include <algorithm>

// Adds amount times the difference from the blur to each colour plane and leaves alpha alone. With
// amount 0.5, a value of 100 over a blur of 80 becomes 110, then is capped at the pixel's alpha.
QImage sharpen(const QImage &source, double sigma, double amount)
{
    PixelPlanes sharp(source);
    const PixelPlanes soft(gaussianBlur(source, sigma));
    for (size_t c = 0; c < 3; ++c) {
        auto &dst = sharp.channels()[c];
        const auto &blur = soft.channels()[c];
        const auto &alpha = sharp.channels()[3];
        for (size_t i = 0; i < dst.size(); ++i) {
            const float v = dst[i] + float(amount) * (dst[i] - blur[i]);
            dst[i] = std::clamp(v, 0.0f, alpha[i]);
        }
    }
    return sharp.toImage();
}
