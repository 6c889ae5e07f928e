// SPDX-License-Identifier: MIT
#include "MenuEntryAccessible.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace {

// Names menu entries for speech without their trailing three dots. The factory picks out actions
// whose text ends in them and wraps each in a view; that view keeps a guarded pointer to the
// action and looks up the menu around it whenever place, parent or state is asked for. Once the
// action is deleted the pointer turns null, and the view reports itself invalid, disabled and
// invisible.
const QString Ellipsis = QStringLiteral("...");

QAccessibleInterface *menuEntryFactory(const QString &key, QObject *object)
{
    if (key != QLatin1String("QAction"))
        return nullptr;
    auto *action = qobject_cast<QAction *>(object);
    // Null declines the object, which leaves it to Qt's other factories and its own views.
    if (!action || !action->text().endsWith(Ellipsis))
        return nullptr;
    return new TMenuEntryAccessible(action);
}

} // namespace

// Mnemonic marks go as well as one trailing ellipsis: "&About..." becomes "About".
QString spokenName(QString shown)
{
    shown.remove(QLatin1Char('&'));
    if (shown.endsWith(Ellipsis))
        shown.chop(Ellipsis.size());
    return shown;
}

void installMenuEntryAccessibility()
{
    // Every TGameWindow constructor calls this; the flag keeps it to one registration per process.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(menuEntryFactory);
}

TMenuEntryAccessible::TMenuEntryAccessible(QAction *action)
    : m_action(action)
{ }

// Searched anew on each call, so no pointer to a deleted menu is kept. If several menus hold the
// action, the first one found is taken.
QMenu *TMenuEntryAccessible::menu() const
{
    if (!m_action)
        return nullptr;
    // Menus are windows of their own.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *shownIn = qobject_cast<QMenu *>(window); shownIn && shownIn->actions().contains(m_action))
            return shownIn;
    return nullptr;
}

bool TMenuEntryAccessible::isValid() const
{
    return m_action && menu();
}

QObject *TMenuEntryAccessible::object() const
{
    return m_action;
}

QWindow *TMenuEntryAccessible::window() const
{
    QMenu *shownIn = menu();
    // A menu has no native window until Qt creates one, so this can be null even when the menu is
    // found.
    return shownIn ? shownIn->windowHandle() : nullptr;
}

QAccessibleInterface *TMenuEntryAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(menu());
}

QAccessibleInterface *TMenuEntryAccessible::child(int) const
{
    return nullptr;
}

int TMenuEntryAccessible::childCount() const
{
    return 0;
}

int TMenuEntryAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *TMenuEntryAccessible::childAt(int, int) const
{
    return nullptr;
}

QString TMenuEntryAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !m_action)
        return {};
    return spokenName(m_action->text());
}

void TMenuEntryAccessible::setText(QAccessible::Text, const QString &) { }

QRect TMenuEntryAccessible::rect() const
{
    QMenu *shownIn = menu();
    if (!shownIn || !m_action)
        return {};
    // actionGeometry() is relative to the menu: an entry at (0, 20) in a menu whose corner is at
    // (300, 50) on screen comes out at (300, 70).
    const QRect local = shownIn->actionGeometry(m_action);
    return QRect(shownIn->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role TMenuEntryAccessible::role() const
{
    return QAccessible::MenuItem;
}

QAccessible::State TMenuEntryAccessible::state() const
{
    QAccessible::State state;
    QMenu *shownIn = menu();
    state.invisible = !shownIn || !shownIn->isVisible();
    state.focusable = true;
    // The highlighted entry counts as the focus, whether the mouse or the keyboard highlighted it.
    state.focused = shownIn && m_action && shownIn->activeAction() == m_action;
    state.disabled = !m_action || !m_action->isEnabled();
    return state;
}

void *TMenuEntryAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList TMenuEntryAccessible::actionNames() const
{
    return {pressAction()};
}

void TMenuEntryAccessible::doAction(const QString &actionName)
{
    // Directly connected slots run inside trigger(), so a modal dialog opened by one holds this
    // call until it closes.
    if (actionName == pressAction() && m_action && m_action->isEnabled())
        m_action->trigger();
}

QStringList TMenuEntryAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
