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

// One garden operation again and again on a garden that starts empty: Step
// leaves it empty, Randomize fills it further.
void FromEmpty(benchmark::State &state, void (TGarden::*operation)())
{
    TGarden garden;
    for (auto _ : state) {
        (garden.*operation)();
        benchmark::DoNotOptimize(garden.Cells);
    }
}
BENCHMARK_CAPTURE(FromEmpty, Step, &TGarden::Step);
BENCHMARK_CAPTURE(FromEmpty, Randomize, &TGarden::Randomize);

} // namespace

BENCHMARK_MAIN();
