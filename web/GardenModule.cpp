// SPDX-License-Identifier: MIT
// The garden model as the page calls it: one garden, plain C functions.
// Each function defined at the start of a line as garden... is exported:
// web/CMakeLists.txt reads their names from here.
#include "Game.h"

namespace {

TGarden garden;

bool onBoard(int x, int y)
{
    return x >= 1 && x <= GardenSize && y >= 1 && y <= GardenSize;
}

} // namespace

extern "C" {

void gardenClear()
{
    ClearGrid(garden.Cells);
}

void gardenRandomize()
{
    garden.Randomize();
}

void gardenStep()
{
    garden.Step();
}

// The page only passes cells it shows; anything else is ignored, not trusted.
void gardenToggle(int x, int y)
{
    if (onBoard(x, y))
        garden.Toggle(x, y);
}

int gardenCell(int x, int y)
{
    return onBoard(x, y) ? garden.Cells(x, y) : 0;
}

int gardenFlowerCount()
{
    return FlowerCount(garden.Cells);
}

}
