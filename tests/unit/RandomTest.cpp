// SPDX-License-Identifier: MIT
#include "Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> draws(int n, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random(n));
    return values;
}

} // namespace

// The launch sequence is pinned, so every platform and compiler replays the same games.
TEST(Random, LaunchSequenceIsPinned)
{
    RestartRandomForTests();
    EXPECT_EQ(draws(6, 16), (std::vector<int>{2, 0, 2, 5, 4, 1, 5, 5, 0, 1, 1, 5, 0, 0, 5, 0}));
    EXPECT_EQ(draws(2, 16), (std::vector<int>{1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1}));
    // About three in ten raw outputs fall in the rejected top range for this bound.
    EXPECT_EQ(draws(1500000000, 8),
        (std::vector<int>{311450929, 483031418, 1247762695, 663214728, 1316384844, 153380495,
            51745920, 910208076}));
}

// Restarting replays the sequence from the launch state.
TEST(Random, RestartReplays)
{
    RestartRandomForTests();
    const auto first = draws(1000, 50);
    RestartRandomForTests();
    EXPECT_EQ(draws(1000, 50), first);
}

// Every draw lies in 0 ... n - 1 and each value turns up about equally often.
TEST(Random, DrawsAreInRangeAndUniform)
{
    RestartRandomForTests();
    for (int n : {1, 2, 3, 6, 7, 100}) {
        std::vector<int> histogram(static_cast<std::size_t>(n));
        const int total = 6000 * n;
        for (int i = 0; i < total; ++i) {
            const int v = Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++histogram[static_cast<std::size_t>(v)];
        }
        for (int count : histogram) {
            EXPECT_GT(count, 5600) << "n = " << n;
            EXPECT_LT(count, 6400) << "n = " << n;
        }
    }
}
