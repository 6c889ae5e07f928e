// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// The generator's own seeded source of randomness, so the pictures never
// depend on the game's generator or on the standard library's engines.
class Rng {
public:
    explicit Rng(quint64 seed)
        : m_state(seed)
    { }

    quint64 next();
    double uniform();
    double uniform(double lo, double hi);
    int below(int n);

private:
    quint64 m_state;
};

// One well-mixed value from a seed and two lattice coordinates.
quint64 hashMix(quint64 seed, qint64 x, qint64 y);
