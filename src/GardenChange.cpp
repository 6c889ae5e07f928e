// SPDX-License-Identifier: MIT
#include "GardenChange.h"

#include "GardenAccessible.h"

#include <QWidget>

// Compares a garden's cells before and after an operation and sends accessibility events for the
// differences. Construct the object before the change and call announce() after it. The grid is
// held by reference, so it must outlive the object.
TGardenChange::TGardenChange(QWidget *surface, const TGardenGrid &cells)
    : m_surface(surface)
    , m_cells(cells)
{
    if (QAccessible::isActive())
        m_before = cells;
}

void TGardenChange::announce() const
{
    // Listening may have begun after construction, leaving no snapshot to compare.
    if (!m_before || !QAccessible::isActive())
        return;
    auto *table
        = dynamic_cast<TGardenAccessible *>(QAccessible::queryAccessibleInterface(m_surface));
    if (!table)
        return;
    const TGardenGrid &before = *m_before;
    for (int y = 1; y <= GardenSize; ++y) {
        for (int x = 1; x <= GardenSize; ++x) {
            const int was = before(x, y);
            const int now = m_cells(x, y);
            if (was == now)
                continue;
            QAccessibleInterface *cell = table->cell(x, y);
            if (!cell)
                return;
            QAccessibleEvent nameChanged(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&nameChanged);
            // Going from 0 to 3 flips checked; from 2 to 3 changes only the name.
            if ((was == 0) != (now == 0)) {
                // This bit says which state changed, not its new value, so a removed flower sets
                // it too.
                QAccessible::State checked;
                checked.checked = true;
                QAccessibleStateChangeEvent stateChanged(cell, checked);
                QAccessible::updateAccessibility(&stateChanged);
            }
        }
    }
    if (FlowerCount(before) != FlowerCount(m_cells))
        announceGardenDescription(m_surface);
}

void announceGardenDescription(QWidget *surface)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(surface, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}
