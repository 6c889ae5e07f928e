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

// The garden surface as a screen reader sees it: a table whose name says how
// many flowers grow and whether the game plays ("Garden, 48 flowers, stopped"), with
// one cell per garden cell, row y and column x; the current cell is the focus
// while the surface has it. It reads the garden through the TGardenBoard
// given with setGardenBoard and owns its cells, which are not QObjects.
class TGardenAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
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

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    TGardenBoard *board() const;
    QAccessible::Id &cellId(int x, int y) const;

    // Made on first use and registered with Qt, which knows them by these ids.
    mutable std::array<QAccessible::Id, GardenSize * GardenSize> m_cellIds{};
};
