// SPDX-License-Identifier: MIT
// The garden model as the page calls it: one garden, plain C functions.
// The functions marked EMSCRIPTEN_KEEPALIVE are the module's exports, and
// the only ones: this list is the one place they are declared.
#include "Game.h"

#include <emscripten/emscripten.h>

namespace {

TGarden garden;

bool onBoard(int x, int y)
{
    return x >= 1 && x <= GardenSize && y >= 1 && y <= GardenSize;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void gardenClear()
{
    ClearGrid(garden.Cells);
}

EMSCRIPTEN_KEEPALIVE void gardenRandomize()
{
    garden.Randomize();
}

EMSCRIPTEN_KEEPALIVE void gardenStep()
{
    garden.Step();
}

// The page only passes cells it shows; anything else is ignored, not trusted.
EMSCRIPTEN_KEEPALIVE void gardenToggle(int x, int y)
{
    if (onBoard(x, y))
        garden.Toggle(x, y);
}

EMSCRIPTEN_KEEPALIVE int gardenCell(int x, int y)
{
    return onBoard(x, y) ? garden.Cells(x, y) : 0;
}

EMSCRIPTEN_KEEPALIVE int gardenFlowerCount()
{
    return FlowerCount(garden.Cells);
}

}
