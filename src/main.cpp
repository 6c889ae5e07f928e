// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "FirstFrame.h"
#include "HighDpi.h"
#include "IconFiles.h"
#include "MainWindow.h"
#include "X11WindowIcon.h"

#include <QApplication>
#include <QIcon>

#include <iterator>

int main(int argc, char *argv[])
{
    scaleForTheScreen();

    QApplication app(argc, argv);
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
    window.show();
    return app.exec();
}
