// SPDX-License-Identifier: MIT
#include "PaintBox.h"

#include "AppFacts.h"

#include <QMouseEvent>

namespace {

// Turns Qt's paint and mouse events into the paint and click signals. A left press sets
// m_leftPressed. The release clears it and emits click if it ends inside the widget.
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
{ }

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
        // Cleared even when the release falls outside, so an old press cannot complete a later
        // click.
        m_leftPressed = false;
        // The event's own position: the cursor may have moved on by the time
        // a slow handler runs.
        const QPoint pos = eventPos(event);
        // In a widget 100 wide, x runs from 0 to 99, so a release at 100 emits nothing.
        if (wasPressed && rect().contains(pos))
            emit click(pos);
    }
    QWidget::mouseReleaseEvent(event);
}
