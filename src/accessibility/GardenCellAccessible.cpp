// SPDX-License-Identifier: MIT
#include "GardenCellAccessible.h"

#include "GardenAccessible.h"
#include "GardenPhrases.h"

// Gives assistive technology its view of a single garden cell, holding just the table pointer and
// the cell's place. Name, rectangle, checked state and focus are asked of the table on each query,
// so nothing here can go stale when the garden changes. An action goes back through the table's
// toggle(). The table pointer is used unchecked, so a cell must not be queried once its table is
// gone.
TGardenCellAccessible::TGardenCellAccessible(TGardenAccessible *table, int x, int y)
    : m_table(table)
    , m_x(x)
    , m_y(y)
{ }

bool TGardenCellAccessible::isValid() const
{
    return m_table->isValid();
}

QObject *TGardenCellAccessible::object() const
{
    return nullptr;
}

QWindow *TGardenCellAccessible::window() const
{
    // The bridges scale extents by the screen of the window an element is on.
    return m_table->window();
}

QAccessibleInterface *TGardenCellAccessible::parent() const
{
    return m_table;
}

QAccessibleInterface *TGardenCellAccessible::child(int) const
{
    return nullptr;
}

int TGardenCellAccessible::childCount() const
{
    return 0;
}

int TGardenCellAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *TGardenCellAccessible::childAt(int, int) const
{
    return nullptr;
}

QString TGardenCellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    return QString::fromStdString(GardenPhrases::cell(m_x, m_y, m_table->kindAt(m_x, m_y)));
}

void TGardenCellAccessible::setText(QAccessible::Text, const QString &) { }

QRect TGardenCellAccessible::rect() const
{
    return m_table->cellScreenRect(m_x, m_y);
}

QAccessible::Role TGardenCellAccessible::role() const
{
    return QAccessible::Cell;
}

QAccessible::State TGardenCellAccessible::state() const
{
    QAccessible::State state;
    state.checkable = true;
    // Kind 0 is an empty cell: kind 3 reads as checked, 0 as unchecked.
    state.checked = m_table->kindAt(m_x, m_y) != 0;
    // An empty rectangle means the cells have no size to be drawn at.
    state.invisible = rect().isEmpty();
    state.focusable = true;
    state.focused = m_table->isFocusedCell(m_x, m_y);
    return state;
}

void *TGardenCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the second base; a bare this, returned as void *, would point
    // at the wrong one.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList TGardenCellAccessible::actionNames() const
{
    // The first is the default, what a screen reader's activate key does.
    return {pressAction(), toggleAction()};
}

void TGardenCellAccessible::doAction(const QString &actionName)
{
    // Keep the toggle last: the table's renewCell() frees the view it replaces, so this object may
    // not outlive the call.
    if (actionName == pressAction() || actionName == toggleAction())
        m_table->toggle(m_x, m_y);
}

QStringList TGardenCellAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
