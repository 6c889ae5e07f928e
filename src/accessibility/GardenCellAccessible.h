// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleInterface>

// Declares the view of a single garden cell, which stores just its table and its place and asks
// the table for the rest. One object serves as element, table cell and action target, and callers
// reach the last two through interface_cast. The table creates and frees these views, so a pointer
// to one is good only until the table renews that cell or goes away.
class TGardenAccessible;

// One garden cell as a table cell: its name tells the flower, it is checked
// while a flower grows there, and Toggle or Press does what a click does.
class TGardenCellAccessible : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    TGardenCellAccessible(TGardenAccessible *table, int x, int y);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    // Not owned, and used without a null check; the table frees its cells in its own destructor.
    TGardenAccessible *m_table;
    // Column and row, each counted from 1 as in the garden.
    int m_x;
    int m_y;
};
