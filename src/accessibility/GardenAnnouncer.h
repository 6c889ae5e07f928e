// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

class QWidget;

// What assistive technology hears of the garden. Each call sends a fixed,
// small number of events however much changed, and nothing while nobody listens.

// The garden's name, which counts the flowers and tells whether the game
// plays, has changed: one event for the whole garden.
void announceGardenSummary(QWidget *surface);
// The current cell is the focus (the keyboard moved, or came to the garden).
void announceCurrentCell(QWidget *surface, QPoint cell);
// Cell (x, y) changed by a toggle: as a new focus where the keyboard is on
// it, else as a name and checked change.
void announceToggledCell(QWidget *surface, QPoint cell);
