// SPDX-License-Identifier: MIT
#include "ValueNoise.h"

#include "Rng.h"

#include <cmath>

namespace {

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
double fade(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

double ValueNoise::lattice(qint64 x, qint64 y) const
{
    return double(hashMix(m_seed, x, y) >> 11) * (1.0 / 9007199254740992.0);
}

double ValueNoise::at(double x, double y) const
{
    // Floor, not truncation, keeps cells continuous below zero: -0.3 lies in cell -1 with fraction
    // 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const qint64 ix = qint64(fx);
    const qint64 iy = qint64(fy);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const double bottom
        = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::fractal(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Offsetting each octave keeps lattice points from lining up.
        sum += weight * at(x + 17.3 * i, y - 9.1 * i);
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the summed weights keeps the result in range: three octaves total 1 + 0.5 + 0.25
    // = 1.75. With no octaves this would be 0 / 0, so pass at least one.
    return sum / total;
}
