// SPDX-License-Identifier: MIT
#include "Game.h"
#include "GardenTestSupport.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Born = -1;

// The next draws of the generator: two equal markers mean equally many draws made.
std::vector<int> marker()
{
    std::vector<int> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(Random(1000000));
    return values;
}

// The marker the generator shows after exactly these draws from its launch state.
std::vector<int> markerAfter(const std::vector<int> &bounds)
{
    RestartRandomForTests();
    for (int n : bounds)
        Random(n);
    return marker();
}

struct LifeCase {
    std::string name;
    std::vector<Flower> before;
    // Survivors carry their old kind; births are marked Born.
    std::vector<Flower> after;
};

void PrintTo(const LifeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LifeRules : public testing::TestWithParam<LifeCase> { };

// One generation of B3/S23 on the torus, decided from the old generation; births
// draw their kinds in visiting order and survivors keep theirs.
TEST_P(LifeRules, StepGivesTheNextGeneration)
{
    const LifeCase &c = GetParam();

    std::vector<Flower> expected = c.after;
    std::sort(expected.begin(), expected.end(),
        [](const Flower &a, const Flower &b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    RestartRandomForTests();
    int births = 0;
    for (Flower &f : expected) {
        if (f.kind == Born) {
            f.kind = Random(FlowerKindCount) + 1;
            ++births;
        }
    }
    const std::vector<int> expectedMarker = marker();

    TGarden garden;
    garden.Cells = gridOf(c.before);
    RestartRandomForTests();
    garden.Step();

    EXPECT_EQ(garden.Cells, gridOf(expected));
    EXPECT_EQ(marker(), expectedMarker) << births << " births should draw " << births << " times";
}

std::vector<Flower> everyCell(int kind)
{
    std::vector<Flower> all;
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            all.push_back({x, y, kind});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Patterns, LifeRules,
    testing::Values(LifeCase{"EmptyStaysEmpty", {}, {}},
        LifeCase{"LoneFlowerDies", {{5, 5, 3}}, {}},
        LifeCase{"BlockIsStable", {{2, 2, 1}, {3, 2, 2}, {2, 3, 3}, {3, 3, 4}},
            {{2, 2, 1}, {3, 2, 2}, {2, 3, 3}, {3, 3, 4}}},
        LifeCase{"BlinkerTurns", {{4, 5, 1}, {5, 5, 2}, {6, 5, 3}},
            {{5, 4, Born}, {5, 5, 2}, {5, 6, Born}}},
        LifeCase{"BlinkerWrapsAtTheCorner", {{10, 10, 4}, {10, 1, 5}, {10, 2, 6}},
            {{9, 1, Born}, {10, 1, 5}, {1, 1, Born}}},
        // The centre has three neighbours and survives; (4, 6) and (6, 6) have two and stay empty.
        LifeCase{"TeeSurvivesWithThree", {{5, 5, 1}, {4, 5, 2}, {6, 5, 3}, {5, 4, 4}},
            {{5, 5, 1}, {4, 5, 2}, {6, 5, 3}, {5, 4, 4}, {4, 4, Born}, {6, 4, Born}, {5, 6, Born}}},
        LifeCase{"CrowdedCentreDies", {{5, 5, 1}, {4, 5, 2}, {6, 5, 3}, {5, 4, 4}, {5, 6, 5}},
            {{4, 5, 2}, {6, 5, 3}, {5, 4, 4}, {5, 6, 5}, {4, 4, Born}, {6, 4, Born}, {4, 6, Born},
                {6, 6, Born}}},
        LifeCase{"FullGardenDies", everyCell(6), {}}),
    [](const testing::TestParamInfo<LifeCase> &info) { return info.param.name; });

// Kill never draws; Toggle plants with one draw on an empty cell and kills without one.
TEST(GardenDraws, ToggleAndKillDrawOnlyForBirths)
{
    TGarden garden;
    RestartRandomForTests();
    const int kind = Random(FlowerKindCount) + 1;

    RestartRandomForTests();
    garden.Toggle(3, 7);
    EXPECT_EQ(garden.Cells(3, 7), kind);
    garden.Toggle(3, 7);
    EXPECT_EQ(garden.Cells, TGardenGrid{});
    const std::vector<int> afterToggles = marker();
    EXPECT_EQ(afterToggles, markerAfter({FlowerKindCount}));

    garden.Cells(3, 7) = 2;
    RestartRandomForTests();
    garden.Kill(3, 7);
    garden.Kill(3, 7);
    EXPECT_EQ(garden.Cells(3, 7), 0);
    const std::vector<int> afterKills = marker();
    EXPECT_EQ(afterKills, markerAfter({}));
}

// Plant redraws a living cell's kind, so it can change.
TEST(GardenDraws, PlantOnALivingCellDrawsAFreshKind)
{
    TGarden garden;
    garden.Cells(1, 1) = 1;
    RestartRandomForTests();
    std::vector<int> kinds;
    for (int i = 0; i < 20; ++i) {
        garden.Plant(1, 1);
        kinds.push_back(garden.Cells(1, 1));
    }
    RestartRandomForTests();
    for (int k : kinds)
        EXPECT_EQ(k, Random(FlowerKindCount) + 1);
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), kinds.front()), 20);
}

// Randomize draws once per cell to choose it, and once more for each cell it plants.
TEST(GardenRandomize, DrawsOncePerCellAndOncePerPlant)
{
    RestartRandomForTests();
    TGarden garden;
    garden.Randomize();
    const std::vector<int> afterRandomize = marker();

    // From an empty garden the chosen cells are exactly the ones that now hold a flower.
    const std::size_t chosen = flowersOf(garden.Cells).size();
    std::vector<int> bounds(GardenSize * GardenSize, 2);
    bounds.insert(bounds.end(), chosen, FlowerKindCount);
    EXPECT_EQ(afterRandomize, markerAfter(bounds)) << chosen << " cells chosen";
}

// The first Randomize after launch plants the same garden on every platform and compiler.
TEST(GardenRandomize, FirstGardenAfterLaunchIsPinned)
{
    // Row y from the top, column x from the left; 0 is empty.
    constexpr const char kinds[] = VERDANIA_FIRST_GARDEN;
    static_assert(sizeof kinds - 1 == GardenSize * GardenSize, "a kind for every cell");
    TGardenGrid expected;
    for (int y = 1; y <= GardenSize; ++y)
        for (int x = 1; x <= GardenSize; ++x)
            expected(x, y) = kinds[(y - 1) * GardenSize + (x - 1)] - '0';

    RestartRandomForTests();
    TGarden garden;
    garden.Randomize();
    EXPECT_EQ(garden.Cells, expected);
}

// Every cell is chosen about half the time, and each chosen cell gets a kind
// 1 ... FlowerKindCount, all kinds about equally often.
TEST(GardenRandomize, ChoosesHalfTheCellsAndPlantsEveryKind)
{
    RestartRandomForTests();
    constexpr int rounds = 600;
    std::vector<int> perCell(GardenSize * GardenSize);
    std::vector<int> perKind(FlowerKindCount + 1);
    for (int round = 0; round < rounds; ++round) {
        TGarden garden;
        garden.Randomize();
        for (const Flower &f : flowersOf(garden.Cells)) {
            ASSERT_GE(f.kind, 1);
            ASSERT_LE(f.kind, FlowerKindCount);
            ++perCell[static_cast<std::size_t>((f.x - 1) * GardenSize + f.y - 1)];
            ++perKind[static_cast<std::size_t>(f.kind)];
        }
    }
    for (int count : perCell) {
        EXPECT_GT(count, rounds * 4 / 10);
        EXPECT_LT(count, rounds * 6 / 10);
    }
    const int plants = rounds * GardenSize * GardenSize / 2;
    for (int kind = 1; kind <= FlowerKindCount; ++kind) {
        EXPECT_GT(perKind[static_cast<std::size_t>(kind)], plants / FlowerKindCount * 9 / 10)
            << "kind " << kind;
        EXPECT_LT(perKind[static_cast<std::size_t>(kind)], plants / FlowerKindCount * 11 / 10)
            << "kind " << kind;
    }
}

struct RandomizeCase {
    std::string name;
    std::vector<Flower> start;
};

void PrintTo(const RandomizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class RandomizeOver : public testing::TestWithParam<RandomizeCase> { };

// Randomize only adds: whatever the garden held, it plants the same cells with the same kinds,
// keeps every other flower (so never empties a cell), and draws as often as on an empty garden.
TEST_P(RandomizeOver, AddsTheSameFlowersWhateverIsThere)
{
    RestartRandomForTests();
    TGarden fromEmpty;
    fromEmpty.Randomize();
    const std::vector<int> markerFromEmpty = marker();

    const std::vector<Flower> &start = GetParam().start;
    TGardenGrid expected = gridOf(start);
    for (const Flower &f : flowersOf(fromEmpty.Cells))
        expected(f.x, f.y) = f.kind;

    RestartRandomForTests();
    TGarden garden;
    garden.Cells = gridOf(start);
    garden.Randomize();
    EXPECT_EQ(garden.Cells, expected);
    EXPECT_EQ(marker(), markerFromEmpty);
}

INSTANTIATE_TEST_SUITE_P(Gardens, RandomizeOver,
    testing::Values(RandomizeCase{"Empty", {}},
        RandomizeCase{"Blinker", {{4, 5, 1}, {5, 5, 2}, {6, 5, 3}}},
        RandomizeCase{"FullOfKind6", everyCell(6)}, RandomizeCase{"FullOfKind1", everyCell(1)}),
    [](const testing::TestParamInfo<RandomizeCase> &info) { return info.param.name; });

// CopyGrid copies every cell, also onto itself; ClearGrid empties every cell.
TEST(GardenGrid, CopyAndClear)
{
    constexpr int last = GardenSize;
    TGardenGrid source
        = gridOf({{1, 1, 1}, {last, 1, 2}, {1, last, 3}, {last, last, 4}, {4, 7, 5}});
    TGardenGrid dest = gridOf({{2, 2, 6}});
    CopyGrid(dest, source);
    EXPECT_EQ(dest, source);
    CopyGrid(dest, dest);
    EXPECT_EQ(dest, source);
    ClearGrid(dest);
    EXPECT_EQ(dest, TGardenGrid{});
    EXPECT_EQ(source(last, 1), 2) << "the source is untouched";
}

// A plain model of the garden, written independently: 0-based cells and modular wrap.
class ReferenceGarden {
public:
    int cell(int x, int y) const { return cells[x][y]; }

    void plant(int x, int y) { cells[x][y] = Random(FlowerKindCount) + 1; }
    void kill(int x, int y) { cells[x][y] = 0; }
    void toggle(int x, int y) { cells[x][y] == 0 ? plant(x, y) : kill(x, y); }
    void clear() { *this = ReferenceGarden{}; }
    // Randomize's result is checked by its own tests above; here the real one is applied, so
    // the sequences go on from gardens it made.
    void randomize()
    {
        TGarden garden;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                garden.Cells(x + 1, y + 1) = cells[x][y];
        garden.Randomize();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                cells[x][y] = garden.Cells(x + 1, y + 1);
    }
    void step()
    {
        const ReferenceGarden old = *this;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                int n = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        n += (dx || dy) && old.cells[(x + dx + 10) % 10][(y + dy + 10) % 10] != 0;
                if (old.cells[x][y] == 0 && n == 3)
                    plant(x, y);
                else if (old.cells[x][y] != 0 && n != 2 && n != 3)
                    kill(x, y);
            }
    }

private:
    int cells[10][10] = {};
};

struct Operation {
    int op;
    int x;
    int y;
};

// Random sequences of operations agree with the plain model cell for cell and draw
// for draw, and every cell stays within 0 ... FlowerKindCount.
TEST(GardenModel, AgreesWithAPlainModel)
{
    std::mt19937 script(20261221);
    const auto pick = [&script](int n) {
        return static_cast<int>(script() % static_cast<unsigned>(n));
    };
    const char *const names[]
        = {"Plant", "Kill", "Toggle", "Randomize", "Step", "Clear", "CopySelf"};

    for (int sequence = 0; sequence < 3000; ++sequence) {
        std::vector<Operation> operations(static_cast<std::size_t>(1 + pick(30)));
        for (Operation &o : operations)
            o = {pick(7), 1 + pick(10), 1 + pick(10)};

        // The garden plays the sequence from the launch state first ...
        RestartRandomForTests();
        TGarden garden;
        std::vector<TGardenGrid> gardens;
        for (const Operation &o : operations) {
            switch (o.op) {
            case 0:
                garden.Plant(o.x, o.y);
                break;
            case 1:
                garden.Kill(o.x, o.y);
                break;
            case 2:
                garden.Toggle(o.x, o.y);
                break;
            case 3:
                garden.Randomize();
                break;
            case 4:
                garden.Step();
                break;
            case 5:
                ClearGrid(garden.Cells);
                break;
            default:
                CopyGrid(garden.Cells, garden.Cells);
                break;
            }
            gardens.push_back(garden.Cells);
        }
        const std::vector<int> gardenMarker = marker();

        // ... then the reference replays it from the same state.
        RestartRandomForTests();
        ReferenceGarden reference;
        for (std::size_t i = 0; i < operations.size(); ++i) {
            const Operation &o = operations[i];
            switch (o.op) {
            case 0:
                reference.plant(o.x - 1, o.y - 1);
                break;
            case 1:
                reference.kill(o.x - 1, o.y - 1);
                break;
            case 2:
                reference.toggle(o.x - 1, o.y - 1);
                break;
            case 3:
                reference.randomize();
                break;
            case 4:
                reference.step();
                break;
            case 5:
                reference.clear();
                break;
            default:
                break;
            }
            for (int x = 1; x <= GardenSize; ++x)
                for (int y = 1; y <= GardenSize; ++y) {
                    const int kind = gardens[i](x, y);
                    ASSERT_GE(kind, 0);
                    ASSERT_LE(kind, FlowerKindCount);
                    ASSERT_EQ(kind, reference.cell(x - 1, y - 1))
                        << "sequence " << sequence << ", operation " << i << " (" << names[o.op]
                        << "), cell (" << x << ", " << y << ")";
                }
        }
        ASSERT_EQ(marker(), gardenMarker)
            << "sequence " << sequence << " drew a different number of times";
    }
}

} // namespace
