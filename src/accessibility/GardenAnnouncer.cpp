// SPDX-License-Identifier: MIT
#include "GardenAnnouncer.h"

#include "GardenAccessible.h"

#include <QWidget>

namespace {

// Turns changes of the garden into accessibility events on the surface's table view or one of its
// cells. Each announcement first looks the view up here, and a null result, when accessibility is
// inactive or the surface has another kind of view, ends it without an event. Change the garden
// before announcing, since listeners read the new name and state back through the view.
TGardenAccessible *gardenTable(QWidget *surface)
{
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<TGardenAccessible *>(QAccessible::queryAccessibleInterface(surface));
}

void send(QAccessibleInterface *iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void announceGardenSummary(QWidget *surface)
{
    if (TGardenAccessible *table = gardenTable(surface))
        send(table, QAccessible::NameChanged);
}

void announceCurrentCell(QWidget *surface, QPoint cell)
{
    TGardenAccessible *table = gardenTable(surface);
    if (!table || !table->isFocusedCell(cell.x(), cell.y()))
        return;
    if (QAccessibleInterface *focus = table->cell(cell.x(), cell.y()))
        send(focus, QAccessible::Focus);
}

void announceToggledCell(QWidget *surface, QPoint cell)
{
    TGardenAccessible *table = gardenTable(surface);
    if (!table)
        return;
    if (table->isFocusedCell(cell.x(), cell.y())) {
        // Screen readers ignore a focus sent again to the object they are on,
        // and Orca ignores name changes of table cells.
        if (QAccessibleInterface *renewed = table->renewCell(cell.x(), cell.y()))
            send(renewed, QAccessible::Focus);
        return;
    }
    QAccessibleInterface *changed = table->cell(cell.x(), cell.y());
    if (!changed)
        return;
    send(changed, QAccessible::NameChanged);
    // The flags name the states that changed, not their new values, so checked is set here even
    // when the flower has just gone.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent stateChanged(changed, checked);
    QAccessible::updateAccessibility(&stateChanged);
}
