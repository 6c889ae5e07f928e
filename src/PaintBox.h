// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QWidget>

// A bare drawing surface: it paints nothing itself and hands its paint and
// left clicks to whoever listens, so the window keeps all the game logic.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_leftPressed = false;
};
