// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "FirstFrame.h"
#include "HighDpi.h"
#include "IconFiles.h"
#include "MainWindow.h"
#include "ScaleSettings.h"
#include "StandardStreams.h"
#include "StartFailureExit.h"
#include "X11WindowIcon.h"

#include <QApplication>
#include <QIcon>

#include <iterator>
#include <optional>

#ifdef Q_OS_WASM
#include <QWindow>
#include <emscripten.h>
#endif

int main(int argc, char *argv[])
{
    openStandardStreams();
    dropUnusableScaleSettings();
    scaleForTheScreen();

    std::optional<TStartFailureExit> startFailureExit(std::in_place);
    QApplication app(argc, argv);
    startFailureExit.reset();
    // The name alone: a display name would make Qt append it to every title.
    QApplication::setApplicationName(QStringLiteral("Verdania"));
    // Wayland and X11 desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VERDANIA_APP_ID));

    TGameWindow window;
    // The icon goes to a window that exists, so the platform takes it once,
    // not once as the window is made and again as the widget is.
    window.winId();
    // Every size, decoded only as the platform asks for it.
    const QIcon icon(new TIconFiles(QStringLiteral(":/icons/%1.png"),
        QVector<int>(std::begin(IconSizes), std::end(IconSizes))));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // X11 takes every size at once, 90 000 pixels, which the first frame
        // need not wait for: window managers follow an icon set later. Qt
        // leaves this window's icon to us, and we send it a size at a time.
        window.setAttribute(Qt::WA_SetWindowIcon);
        afterFirstFrame(window, [&window, icon] {
            if (!sendX11WindowIcon(window, icon))
                window.setWindowIcon(icon);
        });
    }
    // Every other window's, and this one's where the platform takes a size
    // or two (Windows) or none (Wayland): nothing to wait for.
    QApplication::setWindowIcon(icon);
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
