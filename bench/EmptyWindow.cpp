// SPDX-License-Identifier: MIT
// The floor the game's start-up is measured against: a Qt main window of the
// game's title, size and two menus, and nothing else.
#include "AppFacts.h"
#include "HighDpi.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    // The game's own high-DPI settings, so both windows come out the same size.
    scaleForTheScreen();

    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Verdania"));
    QMenu *program = window.menuBar()->addMenu(QStringLiteral("Program"));
    program->addAction(QStringLiteral("About..."));
    program->addAction(QStringLiteral("S&alir"));
    QMenu *game = window.menuBar()->addMenu(QStringLiteral("Game"));
    for (const char *name : {"Clear", "Randomize", "Step", "Start", "Stop"})
        game->addAction(QString::fromLatin1(name));
    window.setCentralWidget(new QWidget);
    window.resize(DesignWidth, DesignHeight + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
