// SPDX-License-Identifier: MIT
#include "PaintBox.h"

#include "AppFacts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

QPoint eventPos(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

} // namespace

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QSize TPaintBox::sizeHint() const
{
    return {DesignWidth, DesignHeight};
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    emit paint();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    QWidget::mousePressEvent(event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const bool wasPressed = m_leftPressed;
        m_leftPressed = false;
        // The event's own position: the cursor may have moved on by the time
        // a slow handler runs.
        const QPoint pos = eventPos(event);
        if (wasPressed && rect().contains(pos))
            emit click(pos);
    }
    QWidget::mouseReleaseEvent(event);
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    // Keys with a modifier belong to someone else (the menu bar's Alt).
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        emit arrow(-1, 0);
        break;
    case Qt::Key_Right:
        emit arrow(1, 0);
        break;
    case Qt::Key_Up:
        emit arrow(0, -1);
        break;
    case Qt::Key_Down:
        emit arrow(0, 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key would toggle the cell on and off at the repeat rate.
        if (!event->isAutoRepeat())
            emit activate();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPaintBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // After Qt has told assistive technology that this widget has the focus,
    // which it does once this event returns; gone with the widget.
    QTimer::singleShot(0, this, &TPaintBox::focused);
}
