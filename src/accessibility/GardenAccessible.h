// SPDX-License-Identifier: MIT
#pragma once

#include "Game.h"

#include <QAccessibleWidget>

#include <array>

class QMetaObject;
class TGardenBoard;

// Makes Qt hand out the views below for widgets of class surface, the garden's
// drawing surface. Call it before such a widget is first queried: Qt keeps
// the first view it makes.
void installGardenAccessibility(const QMetaObject &surface);
// The board the garden on surface belongs to; null before the board exists
// and once it is gone, when the view shows no garden.
void setGardenBoard(QWidget *surface, TGardenBoard *board);

// The garden surface as a screen reader sees it: a list whose name says how
// many flowers grow and whether the game plays ("Garden, 48 flowers, stopped"), of
// one table cell per garden cell, row y and column x, each named with its
// place; the current cell is the focus while the surface has it. It reads
// the garden through the TGardenBoard given with setGardenBoard and owns its
// cells, which are not QObjects.
//
// Not a table: Orca reads a whole row of a table on every Up and Down unless
// the player turns that off, and takes a table with no table interface for
// layout, whose name it never says. So the cells are heard one at a time,
// each name giving the place.
class TGardenAccessible : public QAccessibleWidget {
public:
    explicit TGardenAccessible(QWidget *surface);
    ~TGardenAccessible() override;

    // The cell (x, y), each 1 ... GardenSize; null when no garden is shown.
    QAccessibleInterface *cell(int x, int y) const;
    // A new view of cell (x, y) in place of the old one, which is freed: a
    // screen reader speaks a new focus, but not the same one focused again.
    QAccessibleInterface *renewCell(int x, int y);
    // Whether cell (x, y) is the current one and the surface has the focus.
    bool isFocusedCell(int x, int y) const;
    // Flower kind, rectangle on screen and toggling of cell (x, y), for the cells.
    int kindAt(int x, int y) const;
    QRect cellScreenRect(int x, int y) const;
    void toggle(int x, int y);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    TGardenBoard *board() const;
    QAccessible::Id &cellId(int x, int y) const;
    QAccessible::Id registerCell(int x, int y) const;

    // Made on first use and registered with Qt, which knows them by these ids.
    mutable std::array<QAccessible::Id, GardenSize * GardenSize> m_cellIds{};
};
