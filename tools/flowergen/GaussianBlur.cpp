// SPDX-License-Identifier: MIT
#include "GaussianBlur.h"

#include "PixelPlanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three-fold convolution has the wanted variance.
std::vector<int> boxRadii(double sigma)
{
    const int n = 3;
    // Three boxes of width w have a combined variance of 3 * (w * w - 1) / 12, solved here for w.
    // A sigma of 2 gives 4.12, so the odd widths around it are 3 and 5.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many passes take the narrower box to come nearest the variance: sigma 2 gives 1.5,
    // rounded to 2, hence radii 1, 1 and 2.
    const double m = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n)
        / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::vector<int> radii;
    for (int i = 0; i < n; ++i)
        radii.push_back(((i < lowerCount ? lower : upper) - 1) / 2);
    return radii;
}

// One running-sum box pass along lines of a plane; stride steps along a line.
void boxPass(std::vector<float> &plane, int lineCount, int lineLength, int lineStep, int stride,
    int radius, std::vector<float> &scratch)
{
    if (radius <= 0)
        return;
    scratch.resize(size_t(lineLength));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lineCount; ++line) {
        float *p = plane.data() + size_t(line) * size_t(lineStep);
        auto at = [&](int i) {
            return p[size_t(std::clamp(i, 0, lineLength - 1)) * size_t(stride)];
        };
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < lineLength; ++i) {
            scratch[size_t(i)] = sum * scale;
            // Sliding the window adds the sample that enters and drops the one that leaves, so the
            // cost per pixel doesn't grow with the radius.
            sum += at(i + radius + 1) - at(i - radius);
        }
        // Results wait in scratch until the line is done, because the running sum still reads the
        // old samples.
        for (int i = 0; i < lineLength; ++i)
            p[size_t(i) * size_t(stride)] = scratch[size_t(i)];
    }
}

} // namespace

QImage gaussianBlur(const QImage &source, double sigma)
{
    PixelPlanes planes(source);
    if (sigma <= 0.0)
        return planes.toImage();
    const int w = planes.width();
    const int h = planes.height();
    std::vector<float> scratch;
    for (int radius : boxRadii(sigma)) {
        for (auto &plane : planes.channels()) {
            // Rows start w apart with neighbours 1 apart; columns swap the two steps.
            boxPass(plane, h, w, w, 1, radius, scratch);
            boxPass(plane, w, h, 1, w, radius, scratch);
        }
    }
    return planes.toImage();
}
