// SPDX-License-Identifier: MIT
#pragma once

// What the GUI tests share to drive the game window (Qt Test).

#include "Game.h"
#include "MainWindow.h"
#include "PaintBox.h"
#include "Random.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

// The next kind the generator will hand to a planted cell.
inline int nextKind()
{
    return Random(FlowerKindCount) + 1;
}

// The menu entry the player sees with this caption; the test stops without one.
inline QAction *menuEntry(const TGameWindow &window, const QString &caption)
{
    for (const QAction *menu : window.menuBar()->actions())
        for (QAction *entry : menu->menu()->actions())
            if (entry->text() == caption)
                return entry;
    qFatal("no menu entry %s", qPrintable(caption));
}

// The game window, shown and exposed.
class TShownWindow {
public:
    TShownWindow()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The menu entry the player sees with this caption.
    QAction *action(const QString &caption) { return menuEntry(window, caption); }
    QTimer *timer() { return window.findChild<QTimer *>(QStringLiteral("Timer")); }
    TPaintBox *box() { return window.findChild<TPaintBox *>(QStringLiteral("PaintBox")); }
    TGardenGrid &cells() { return window.garden().Cells; }

    // Grows or shrinks the window until the garden surface has this size,
    // past the screens too: the offscreen screen at a high ratio holds less
    // than the sizes drawn.
    void setSurfaceSize(QSize size)
    {
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        for (int attempt = 0; attempt < 3 && box()->size() != size; ++attempt) {
            window.resize(window.size() + size - box()->size());
            QTest::qWait(20);
        }
    }

    QImage grabSurface() { return box()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TGameWindow window;
};
