// SPDX-License-Identifier: MIT
#include "GardenAccessible.h"

#include "GardenBoard.h"
#include "GardenCellAccessible.h"
#include "GardenPhrases.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace {

// Presents the garden's drawing surface to assistive technology as a table of GardenSize by
// GardenSize cells. A factory given to Qt makes the view, and the view finds the game through a
// board pointer stored as a property of the widget, so names, counts and flowers are read when
// asked for. Cell views are made on demand in cell() and stay registered under the ids in
// m_cellIds until renewCell() or the destructor frees them. Garden coordinates start at 1, while
// table rows, columns and child indexes start at 0, and the methods convert between them.
constexpr int CellCount = GardenSize * GardenSize;
// The surface's dynamic property that holds its board.
constexpr char BoardProperty[] = "verdaniaGardenBoard";

// Qt's factories are plain functions, so the surface's class name waits here.
const char *surfaceClass = nullptr;

// Qt asks with the object's own class name and then with those of its base classes; null leaves
// the object to other factories.
QAccessibleInterface *gardenFactory(const QString &key, QObject *object)
{
    if (surfaceClass && key == QLatin1String(surfaceClass) && object->isWidgetType())
        return new TGardenAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installGardenAccessibility(const QMetaObject &surface)
{
    // The first surface class stays: a later call changes nothing and installs no second factory.
    if (surfaceClass)
        return;
    // Only the pointer is kept, so the meta-object's data must live as long as the factory is in
    // use.
    surfaceClass = surface.className();
    QAccessible::installFactory(gardenFactory);
}

void setGardenBoard(QWidget *surface, TGardenBoard *board)
{
    // The pointer goes in as a TGardenBoard and board() casts it back to exactly that type.
    // Storing the address of an implementing class with several bases could point board() at the
    // wrong part of it. The property doesn't own the board.
    surface->setProperty(BoardProperty, QVariant::fromValue(static_cast<void *>(board)));
}

TGardenAccessible::TGardenAccessible(QWidget *surface)
    : QAccessibleWidget(surface, QAccessible::List)
{ }

// The cells keep a plain pointer to this table, so they go with it. An id of 0 marks a cell nobody
// has asked for.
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

// Row by row: (1, 1) is entry 0, (2, 1) entry 1 and (1, 2) entry GardenSize. There is no range
// check here, so callers go through cell() first. The reference lets them store a new id.
QAccessible::Id &TGardenAccessible::cellId(int x, int y) const
{
    return m_cellIds[static_cast<std::size_t>((y - 1) * GardenSize + (x - 1))];
}

// Qt 5 hands out again the id of the interface registered last once that one
// is freed, as About's are when it closes, and a screen reader that knew the
// id then takes the new cell for the old dialog. A placeholder takes such an
// id first, so the cell's has never been used.
QAccessible::Id TGardenAccessible::registerCell(int x, int y) const
{
    auto *self = const_cast<TGardenAccessible *>(this);
    const QAccessible::Id placeholder =
        QAccessible::registerAccessibleInterface(new TGardenCellAccessible(self, x, y));
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new TGardenCellAccessible(self, x, y));
    QAccessible::deleteAccessibleInterface(placeholder);
    return id;
}

QAccessibleInterface *TGardenAccessible::cell(int x, int y) const
{
    if (x < 1 || x > GardenSize || y < 1 || y > GardenSize || !board())
        return nullptr;
    QAccessible::Id &id = cellId(x, y);
    if (id == 0)
        id = registerCell(x, y);
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface *TGardenAccessible::renewCell(int x, int y)
{
    if (!cell(x, y))
        return nullptr;
    QAccessible::Id &id = cellId(x, y);
    const QAccessible::Id old = id;
    id = registerCell(x, y);
    QAccessible::deleteAccessibleInterface(old);
    return QAccessible::accessibleInterface(id);
}

bool TGardenAccessible::isFocusedCell(int x, int y) const
{
    const TGardenBoard *garden = board();
    return garden && widget()->hasFocus() && garden->currentCell() == QPoint(x, y);
}

// Without a board the answer is 0, the same as for an empty cell.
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
    // Only the corner is mapped to the screen; the size carries over unchanged.
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

void TGardenAccessible::toggle(int x, int y)
{
    if (TGardenBoard *garden = board())
        garden->toggleCell(x, y);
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

// Index GardenSize, the first past the top row, gives x = 1 and y = 2.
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
    return (cell->row() - 1) * GardenSize + cell->column() - 1;
}

QAccessibleInterface *TGardenAccessible::childAt(int x, int y) const
{
    const TGardenBoard *garden = board();
    if (!garden)
        return nullptr;
    const QPoint at = garden->cellAt(widget()->mapFromGlobal(QPoint(x, y)));
    // A null point can stand for no cell because real coordinates start at 1.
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
