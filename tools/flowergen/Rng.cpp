// SPDX-License-Identifier: MIT
#include "Rng.h"

namespace {

// Each step can be undone, so different inputs never give the same output.
quint64 splitMix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

quint64 Rng::next()
{
    // The odd increment takes the state through all 64-bit values before it repeats.
    m_state += 0x9e3779b97f4a7c15ULL;
    return splitMix(m_state);
}

double Rng::uniform()
{
    // 53 random bits fill a double's mantissa exactly.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::uniform(double lo, double hi)
{
    return lo + (hi - lo) * uniform();
}

int Rng::below(int n)
{
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    return int(next() % quint64(n));
}

quint64 hashMix(quint64 seed, qint64 x, qint64 y)
{
    return splitMix(
        seed ^ splitMix(quint64(x) * 0x9e3779b97f4a7c15ULL + quint64(y) * 0xc2b2ae3d27d4eb4fULL));
}
