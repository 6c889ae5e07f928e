// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Smooth lattice noise for grain, soil and petal texture.
class ValueNoise {
public:
    explicit ValueNoise(quint64 seed)
        : m_seed(seed)
    { }

    // Both return values in [0, 1]; one lattice cell is one unit of x and y.
    double at(double x, double y) const;
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(qint64 x, qint64 y) const;

    quint64 m_seed;
};
