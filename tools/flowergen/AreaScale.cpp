// SPDX-License-Identifier: MIT
#include "AreaScale.h"

#include "PixelPlanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Resizes an image with a box filter split into two one-dimensional passes. A table of source
// indices and weights is built once per axis, then each of the four channels is averaged across
// into an intermediate plane and from there down into the result. The split gives the same average
// as the full two-dimensional box, while the work per pixel follows the sum of the two spans and
// not their product.
struct Tap {
    int index;
    float weight;
};

// For each target sample, the source samples it covers and how much of each.
std::vector<std::vector<Tap>> coverage(int from, int to)
{
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double ratio = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double start = i * ratio;
        const double end = (i + 1) * ratio;
        // Going from 5 samples to 2 gives a ratio of 2.5, so target 0 takes sources 0, 1 and 2
        // with weights 0.4, 0.4 and 0.2. The bound on s keeps rounding in end from reaching past
        // the last sample.
        for (int s = int(std::floor(start)); s < int(std::ceil(end)) && s < from; ++s) {
            const double overlap = std::min(end, s + 1.0) - std::max(start, double(s));
            if (overlap > 0.0)
                taps[size_t(i)].push_back({s, float(overlap / ratio)});
        }
    }
    return taps;
}

} // namespace

QImage areaScale(const QImage &source, const QSize &target)
{
    const PixelPlanes in(source);
    const int sw = in.width();
    const int sh = in.height();
    const int tw = target.width();
    const int th = target.height();
    const auto across = coverage(sw, tw);
    const auto down = coverage(sh, th);

    // The intermediate plane already has the target width but still the source height, so its rows
    // are tw samples apart in both passes.
    PixelPlanes wide(tw, sh);
    PixelPlanes out(tw, th);
    for (int c = 0; c < 4; ++c) {
        const auto &src = in.channels()[size_t(c)];
        auto &mid = wide.channels()[size_t(c)];
        auto &dst = out.channels()[size_t(c)];
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < tw; ++x) {
                float sum = 0.0f;
                for (const Tap &t : across[size_t(x)])
                    sum += t.weight * src[size_t(y) * size_t(sw) + size_t(t.index)];
                mid[size_t(y) * size_t(tw) + size_t(x)] = sum;
            }
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                float sum = 0.0f;
                for (const Tap &t : down[size_t(y)])
                    sum += t.weight * mid[size_t(t.index) * size_t(tw) + size_t(x)];
                dst[size_t(y) * size_t(tw) + size_t(x)] = sum;
            }
    }
    return out.toImage();
}
