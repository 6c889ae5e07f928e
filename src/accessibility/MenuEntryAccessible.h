// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

// What a screen reader says for a text shown with a trailing "...": the
// words alone, as "About..." read aloud is "About dot dot dot".
QString spokenName(QString shown);

// Makes Qt hand out the view below for menu entries whose text ends in an
// ellipsis. Call it before the menus are first queried: Qt keeps the first
// view it makes.
void installMenuEntryAccessibility();

// A menu entry as Qt's own view shows it, but named by spokenName().
class TMenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TMenuEntryAccessible(QAction *action);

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

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    // The menu the entry is shown in, if any.
    QMenu *menu() const;

    QPointer<QAction> m_action;
};
