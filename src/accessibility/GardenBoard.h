// SPDX-License-Identifier: MIT
#pragma once

#include "Game.h"

#include <QRect>

// What the garden's accessible view may read from the game window and the one
// thing it may do there, so it never holds game state of its own.
class TGardenBoard {
public:
    virtual const TGardenGrid &cells() const = 0;
    virtual bool isPlaying() const = 0;
    // The cell the keyboard is on, as (x, y).
    virtual QPoint currentCell() const = 0;
    // Cell (x, y) on the drawing surface, as painted; empty when cells have no size.
    virtual QRect cellRect(int x, int y) const = 0;
    // The cell under pos on the drawing surface as (x, y); null in the strips.
    virtual QPoint cellAt(QPoint pos) const = 0;
    // Exactly what a click on the cell does; the cell becomes the current one.
    virtual void toggleCell(int x, int y) = 0;

protected:
    ~TGardenBoard() = default;
};
