// SPDX-License-Identifier: MIT
#include "Random.h"

#include <cassert>
#include <cstdint>
#include <random>

namespace {

// mt19937's output from its default state is fixed by the standard, unlike
// the standard distributions, which differ between libraries.
std::mt19937 &engine()
{
    static std::mt19937 generator;
    return generator;
}

} // namespace

int Random(int n)
{
    assert(n >= 1);
    const auto range = static_cast<std::uint64_t>(n);
    constexpr std::uint64_t span = std::uint64_t{1} << 32;
    // Reject the top sliver that would make the low values more likely.
    const std::uint64_t limit = span - span % range;
    std::uint64_t value = 0;
    do {
        value = engine()();
    } while (value >= limit);
    return static_cast<int>(value % range);
}

void RestartRandomForTests()
{
    engine().seed(std::mt19937::default_seed);
}
