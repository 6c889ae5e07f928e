// SPDX-License-Identifier: MIT
#pragma once

#include "Game.h"

#include <vector>

// A handful of flowers, given as (x, y, kind).
struct Flower {
    int x;
    int y;
    // 0 stands for an empty cell, which flowersOf leaves out.
    int kind;
};

// A later flower at the same (x, y) replaces the earlier one.
inline TGardenGrid gridOf(const std::vector<Flower> &flowers)
{
    TGardenGrid grid;
    for (const Flower &f : flowers)
        grid(f.x, f.y) = f.kind;
    return grid;
}

// Ordered by x, then y, whatever order gridOf was given: (2, 1) and (1, 3) come back as (1, 3),
// (2, 1).
inline std::vector<Flower> flowersOf(const TGardenGrid &grid)
{
    std::vector<Flower> flowers;
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            if (grid(x, y) != 0)
                flowers.push_back({x, y, grid(x, y)});
    return flowers;
}
