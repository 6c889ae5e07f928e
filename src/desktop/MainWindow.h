// SPDX-License-Identifier: MIT
#pragma once

#include "FlowerImages.h"
#include "Game.h"
#include "GardenBoard.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include <memory>

class QPainter;
class QTimer;

namespace Ui {
class TGameWindow;
}

class TGameWindow : public QMainWindow, public TGardenBoard {
    Q_OBJECT

public:
    explicit TGameWindow(QWidget *parent = nullptr);
    ~TGameWindow() override;

    // The live garden, for laying out patterns from outside (tests, benchmarks).
    TGarden &garden();

    // For the garden's accessible view: what it reads, and the click it may make.
    const TGardenGrid &cells() const override;
    bool isPlaying() const override;
    QPoint currentCell() const override;
    QRect cellRect(int x, int y) const override;
    QPoint cellAt(QPoint pos) const override;
    void toggleCell(int x, int y) override;

    // Never shown larger than its screen.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The game ends with this window.
    void closeEvent(QCloseEvent *event) override;
    // Held to the maximum size, which a resize from outside may pass.
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void MenuItemAboutClick();
    void Render();
    void ActionRandomizeExecute();
    void ActionClearExecute();
    void StartPlay();
    void StopPlay();
    void UpdateGarden();
    void PaintBoxClick(QPoint pos);
    void PaintBoxArrow(int dx, int dy);
    void PaintBoxActivate();
    void PaintBoxFocused();

private:
    // The garden's birth and end, called by the constructor and destructor:
    // Qt has no form events to bind them to.
    void FormCreate();
    void FormDestroy();
    void placeAtStart();
    // Whole pixels per cell at the surface's current size; 0 when it is too small.
    QSize cellSize() const;
    // Cell (x, y) for cells of that size, so a paint computes the size once.
    static QRect cellRect(QSize cellPixels, int x, int y);
    // One garden operation, then a repaint request and, for assistive
    // technology, what it changed.
    template<typename Operation>
    void changeGarden(Operation operation);
    // The ring around the current cell, inside it, in two colours so it shows
    // on every flower and on the background.
    static void drawFocusRing(QPainter &painter, const QRect &cell);

    std::unique_ptr<Ui::TGameWindow> ui;
    std::unique_ptr<TGarden> Garden;
    TFlowerImages FlowerImages;
    QTimer *Timer = nullptr;
    // Where the keyboard is in the garden, and whether the ring shows: only
    // once the keyboard was used there, until the next click.
    QPoint CurrentCell{1, 1};
    bool ShowFocusRing = false;
};
