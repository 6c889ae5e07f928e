// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "HighDpi.h"
#include "MainWindow.h"
#include "ScaleSettings.h"
#include "ScreenReaderBus.h"
#include "StandardStreams.h"
#include "StartFailureExit.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <optional>

int main(int argc, char *argv[])
{
    openStandardStreams();
    dropUnusableScaleSettings();
    scaleForTheScreen();
    joinAccessibilityBus();

    std::optional<TStartFailureExit> startFailureExit(std::in_place);
    QApplication app(argc, argv);
    startFailureExit.reset();
    publishAccessibilityBus();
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
    window.show();
    return app.exec();
}
