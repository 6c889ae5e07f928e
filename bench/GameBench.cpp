// SPDX-License-Identifier: MIT
#include "Game.h"

#include <benchmark/benchmark.h>

namespace {

TGarden halfFilled()
{
    TGarden garden;
    garden.Randomize();
    return garden;
}

// The unit the others are read against: one copy of the 100-cell grid.
void GridCopy(benchmark::State &state)
{
    TGardenGrid source = halfFilled().Cells;
    TGardenGrid dest;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source);
        CopyGrid(dest, source);
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK(GridCopy);

void StepHalfFilled(benchmark::State &state)
{
    const TGarden start = halfFilled();
    TGarden garden = start;
    // Each iteration restarts from the same garden so it steps a lively field;
    // that costs one grid copy, which GridCopy measures.
    for (auto _ : state) {
        CopyGrid(garden.Cells, start.Cells);
        garden.Step();
        benchmark::DoNotOptimize(garden.Cells);
    }
}
BENCHMARK(StepHalfFilled);

void StepEmpty(benchmark::State &state)
{
    TGarden garden;
    for (auto _ : state) {
        garden.Step();
        benchmark::DoNotOptimize(garden.Cells);
    }
}
BENCHMARK(StepEmpty);

void Randomize(benchmark::State &state)
{
    TGarden garden;
    for (auto _ : state) {
        garden.Randomize();
        benchmark::DoNotOptimize(garden.Cells);
    }
}
BENCHMARK(Randomize);

} // namespace

BENCHMARK_MAIN();
