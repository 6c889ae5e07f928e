// SPDX-License-Identifier: MIT
#include "GardenAccessible.h"

#include "GardenBoard.h"
#include "GardenCellAccessible.h"
#include "GardenPhrases.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace {

constexpr int CellCount = GardenSize * GardenSize;
// The surface's dynamic property that holds its board.
constexpr char BoardProperty[] = "verdaniaGardenBoard";

// Qt's factories are plain functions, so the surface's class name waits here.
const char *surfaceClass = nullptr;

QAccessibleInterface *gardenFactory(const QString &key, QObject *object)
{
    if (surfaceClass && key == QLatin1String(surfaceClass) && object->isWidgetType())
        return new TGardenAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installGardenAccessibility(const QMetaObject &surface)
{
    if (surfaceClass)
        return;
    surfaceClass = surface.className();
    QAccessible::installFactory(gardenFactory);
}

void setGardenBoard(QWidget *surface, TGardenBoard *board)
{
    surface->setProperty(BoardProperty, QVariant::fromValue(static_cast<void *>(board)));
}

// A table: Orca then gives a cell's place in where-am-I and switches
// between reading a cell and its whole row with Insert+F11. By default it
// reads the whole row on Up and Down, as in every table on the desktop,
// until the player unticks "Speak full row in GUI tables".
TGardenAccessible::TGardenAccessible(QWidget *surface)
    : QAccessibleWidget(surface, QAccessible::Table)
{ }

TGardenAccessible::~TGardenAccessible()
{
    for (const QAccessible::Id id : m_cellIds)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

TGardenBoard *TGardenAccessible::board() const
{
    // Looked up each time: the surface may be queried before its board is set.
    return static_cast<TGardenBoard *>(widget()->property(BoardProperty).value<void *>());
}

QAccessible::Id &TGardenAccessible::cellId(int x, int y) const
{
    return m_cellIds[static_cast<std::size_t>((y - 1) * GardenSize + (x - 1))];
}

QAccessibleInterface *TGardenAccessible::cell(int x, int y) const
{
    if (x < 1 || x > GardenSize || y < 1 || y > GardenSize || !board())
        return nullptr;
    QAccessible::Id &id = cellId(x, y);
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new TGardenCellAccessible(const_cast<TGardenAccessible *>(this), x, y));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface *TGardenAccessible::renewCell(int x, int y)
{
    if (!cell(x, y))
        return nullptr;
    QAccessible::Id &id = cellId(x, y);
    const QAccessible::Id old = id;
    // Registered before the old one is freed, or Qt 5 hands out the old id again.
    id = QAccessible::registerAccessibleInterface(new TGardenCellAccessible(this, x, y));
    QAccessible::deleteAccessibleInterface(old);
    return QAccessible::accessibleInterface(id);
}

bool TGardenAccessible::isFocusedCell(int x, int y) const
{
    const TGardenBoard *garden = board();
    return garden && widget()->hasFocus() && garden->currentCell() == QPoint(x, y);
}

int TGardenAccessible::kindAt(int x, int y) const
{
    const TGardenBoard *garden = board();
    return garden ? garden->cells()(x, y) : 0;
}

QRect TGardenAccessible::cellScreenRect(int x, int y) const
{
    const TGardenBoard *garden = board();
    if (!garden)
        return {};
    const QRect local = garden->cellRect(x, y);
    if (local.isEmpty())
        return {};
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

void TGardenAccessible::toggle(int x, int y)
{
    if (TGardenBoard *garden = board())
        garden->toggleCell(x, y);
}

void *TGardenAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TGardenAccessible::text(QAccessible::Text t) const
{
    const TGardenBoard *garden = board();
    if (t == QAccessible::Name) {
        if (!garden)
            return QString::fromStdString(GardenPhrases::garden());
        // Read as the focus comes back from a menu: what the command did.
        return QString::fromStdString(
            GardenPhrases::summary(FlowerCount(garden->cells()), garden->isPlaying()));
    }
    return QAccessibleWidget::text(t);
}

int TGardenAccessible::childCount() const
{
    return board() ? CellCount : 0;
}

QAccessibleInterface *TGardenAccessible::child(int index) const
{
    if (index < 0 || index >= CellCount)
        return nullptr;
    return cell(index % GardenSize + 1, index / GardenSize + 1);
}

int TGardenAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const TGardenCellAccessible *>(child);
    if (!cell || cell->parent() != this)
        return -1;
    return cell->rowIndex() * GardenSize + cell->columnIndex();
}

QAccessibleInterface *TGardenAccessible::childAt(int x, int y) const
{
    const TGardenBoard *garden = board();
    if (!garden)
        return nullptr;
    const QPoint at = garden->cellAt(widget()->mapFromGlobal(QPoint(x, y)));
    return at.isNull() ? nullptr : cell(at.x(), at.y());
}

QAccessibleInterface *TGardenAccessible::focusChild() const
{
    const TGardenBoard *garden = board();
    if (!garden || !widget()->hasFocus())
        return nullptr;
    const QPoint current = garden->currentCell();
    return cell(current.x(), current.y());
}

QAccessibleInterface *TGardenAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *TGardenAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *TGardenAccessible::cellAt(int row, int column) const
{
    return cell(column + 1, row + 1);
}

int TGardenAccessible::selectedCellCount() const
{
    return 0;
}

QList<QAccessibleInterface *> TGardenAccessible::selectedCells() const
{
    return {};
}

QString TGardenAccessible::columnDescription(int) const
{
    return {};
}

QString TGardenAccessible::rowDescription(int) const
{
    return {};
}

int TGardenAccessible::columnCount() const
{
    return board() ? GardenSize : 0;
}

int TGardenAccessible::rowCount() const
{
    return board() ? GardenSize : 0;
}

int TGardenAccessible::selectedColumnCount() const
{
    return 0;
}

int TGardenAccessible::selectedRowCount() const
{
    return 0;
}

QList<int> TGardenAccessible::selectedColumns() const
{
    return {};
}

QList<int> TGardenAccessible::selectedRows() const
{
    return {};
}

bool TGardenAccessible::isColumnSelected(int) const
{
    return false;
}

bool TGardenAccessible::isRowSelected(int) const
{
    return false;
}

bool TGardenAccessible::selectRow(int)
{
    return false;
}

bool TGardenAccessible::selectColumn(int)
{
    return false;
}

bool TGardenAccessible::unselectRow(int)
{
    return false;
}

bool TGardenAccessible::unselectColumn(int)
{
    return false;
}

void TGardenAccessible::modelChange(QAccessibleTableModelChangeEvent *) { }
