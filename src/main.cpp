// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "HighDpi.h"
#include "MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#ifdef Q_OS_WASM
#include <QWindow>
#include <emscripten.h>
#endif

int main(int argc, char *argv[])
{
    scaleForTheScreen();

    QApplication app(argc, argv);
    // The name alone: a display name would make Qt append it to every title.
    QApplication::setApplicationName(QStringLiteral("Verdania"));
    // Wayland and X11 desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VERDANIA_APP_ID));

    TGameWindow window;
    // Every window's icon, the About box's too, set a moment after the window
    // first shows: X11 takes all its sizes at once, and decoding them would
    // hold up the first frame by a tenth.
    QTimer::singleShot(200, [] {
        QIcon icon;
        for (const int size : IconSizes)
            icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
#ifdef Q_OS_WASM
    // exec() hands control back to the browser and never returns, so closing
    // the window ends the program here and the page shows that it has ended;
    // from a browser timer, where emscripten's exit unwinds cleanly.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed,
        [] { emscripten_async_call([](void *) { emscripten_force_exit(0); }, nullptr, 0); });
    // Qt 6.4's browser compositor gives the keyboard to a window clicked behind
    // a modal dialog, where Escape would be lost: hand it back to the dialog.
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow *focused) {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && focused != modal->windowHandle())
            modal->activateWindow();
    });
    // The page is the window: it fills the canvas and follows its size.
    window.showFullScreen();
#else
    window.show();
#endif
    return app.exec();
}
