// SPDX-License-Identifier: MIT
#include "Game.h"

#include "Random.h"

namespace {

// Good for one step past an edge only: 0 becomes 10 and 11 becomes 1, but 12 would also become 1.
int wrap(int coordinate)
{
    if (coordinate < 1)
        return GardenSize;
    if (coordinate > GardenSize)
        return 1;
    return coordinate;
}

// Skips the cell itself, so the result is 0 to 8; from (1, 1), the offset (-1, -1) reads (10, 10).
int livingNeighbours(const TGardenGrid &grid, int x, int y)
{
    int count = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if ((dx != 0 || dy != 0) && grid(wrap(x + dx), wrap(y + dy)) != 0)
                ++count;
        }
    }
    return count;
}

} // namespace

void ClearGrid(TGardenGrid &grid)
{
    grid = TGardenGrid{};
}

void CopyGrid(TGardenGrid &dest, TGardenGrid src)
{
    dest = src;
}

int FlowerCount(const TGardenGrid &grid)
{
    int count = 0;
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            if (grid(x, y) != 0)
                ++count;
    return count;
}

void TGarden::Plant(int x, int y)
{
    // Random starts at 0, so the 1 added keeps 0 for empty cells.
    Cells(x, y) = Random(FlowerKindCount) + 1;
}

void TGarden::Kill(int x, int y)
{
    Cells(x, y) = 0;
}

void TGarden::Toggle(int x, int y)
{
    if (Cells(x, y) == 0)
        Plant(x, y);
    else
        Kill(x, y);
}

void TGarden::Randomize()
{
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            // Plant draws again for the kind, so changing the visiting order changes the garden
            // that results.
            if (Random(2) == 1)
                Plant(x, y);
        }
    }
}

void TGarden::Step()
{
    TGardenGrid snapshot;
    CopyGrid(snapshot, Cells);
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            // Decided from the old generation only; written straight into Cells.
            const int n = livingNeighbours(snapshot, x, y);
            const bool alive = snapshot(x, y) != 0;
            // A living cell with 2 or 3 neighbours meets neither condition and keeps its kind.
            if (!alive && n == 3)
                Plant(x, y);
            else if (alive && (n < 2 || n > 3))
                Kill(x, y);
        }
    }
}
