// SPDX-License-Identifier: MIT
#pragma once

// FlowerKindCount, from the list of the flowers' names.
#include "AppFacts.h"

#include <array>
#include <cassert>
#include <cstdint>

// The garden: a 10 x 10 field of flower kinds whose edges wrap around.

constexpr int GardenSize = 10;

// 0 for an empty cell, 1 ... FlowerKindCount for a flower of that kind.
// Cells are addressed as (x, y): column x and row y, each 1 ... GardenSize.
class TGardenGrid {
public:
    std::int32_t &operator()(int x, int y) { return cells[index(x, y)]; }
    std::int32_t operator()(int x, int y) const { return cells[index(x, y)]; }

    bool operator==(const TGardenGrid &other) const { return cells == other.cells; }
    bool operator!=(const TGardenGrid &other) const { return cells != other.cells; }

private:
    static std::size_t index(int x, int y)
    {
        assert(x >= 1 && x <= GardenSize && y >= 1 && y <= GardenSize);
        return static_cast<std::size_t>((x - 1) * GardenSize + (y - 1));
    }

    std::array<std::int32_t, GardenSize * GardenSize> cells{};
};

void ClearGrid(TGardenGrid &grid);
// src is a copy, so dest and src may be the same grid.
void CopyGrid(TGardenGrid &dest, TGardenGrid src);
// How many cells hold a flower.
int FlowerCount(const TGardenGrid &grid);

class TGarden {
public:
    TGardenGrid Cells;

    // Gives the cell a freshly drawn kind, living or not.
    void Plant(int x, int y);
    void Kill(int x, int y);
    void Toggle(int x, int y);
    // Adds flowers: each cell is replanted with probability 1/2; none is emptied.
    void Randomize();
    // One generation of B3/S23 on the torus; births draw their kinds in
    // visiting order, x outer and y inner.
    void Step();
};
