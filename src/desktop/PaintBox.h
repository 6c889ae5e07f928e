// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QWidget>

// A bare drawing surface: it paints nothing itself and hands its paint, left
// clicks and garden keys to whoever listens, so the window keeps all the game
// logic. It takes the keyboard focus by Tab and by click.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

signals:
    // Emitted from inside paintEvent, so a QPainter on this widget is legal.
    void paint();
    // A left button pressed and released inside the widget, at the release.
    void click(QPoint pos);
    // An arrow key, as the step (dx, dy) it asks for: one cell in that direction.
    // Not move(), which would hide QWidget::move.
    void arrow(int dx, int dy);
    // Space or Enter, not repeated while held.
    void activate();
    // Just after the keyboard focus came here, from anywhere, a closing menu included.
    void focused();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_leftPressed = false;
};
