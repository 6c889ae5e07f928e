// SPDX-License-Identifier: MIT
// The floor the game's start-up is measured against: a Qt main window of the
// game's title, size and menus, and nothing else.
#include "AppFacts.h"
#include "FormMenus.h"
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
    for (const FormMenu &form : FormMenus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(form.title));
        for (const char *entry : form.entries)
            menu->addAction(QString::fromUtf8(entry));
    }
    window.setCentralWidget(new QWidget);
    window.resize(DesignWidth, DesignHeight + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
