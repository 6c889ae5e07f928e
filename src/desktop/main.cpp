// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "BrokenPipes.h"
#include "HighDpi.h"
#include "MainWindow.h"
#include "ScaleSettings.h"
#include "ScreenReaderBus.h"
#include "ScreenScale.h"
#include "StandardStreams.h"
#include "StartFailureExit.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <optional>
#include <vector>

int main(int argc, char *argv[])
{
    openStandardStreams();
    ignoreBrokenPipes();
    dropUnusableScaleSettings();
    scaleForTheScreen();
    joinAccessibilityBus();

    // The command line as given, for a new start: Qt takes its own options out of argv.
    const std::vector<char *> arguments(argv, argv + argc + 1);
    std::optional<TStartFailureExit> startFailureExit(std::in_place);
    QApplication app(argc, argv);
    startFailureExit.reset();
    restartAtUsableScale(arguments.data());
    publishAccessibilityBus();
    // The name alone: a display name would make Qt append it to every title.
    QApplication::setApplicationName(QStringLiteral("Verdania"));
    // Wayland and X11 desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VERDANIA_APP_ID));

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 gives every dialog a "?" in its title bar, which would do nothing here.
    QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
#endif

    TGameWindow window;
#ifndef Q_OS_WIN
    // Every window's icon, the About box's too, set a moment after the window
    // first shows: X11 takes all its sizes at once, and decoding them would
    // hold up the first frame by a tenth. On Windows every window has the
    // executable's own icon from its first frame.
    QTimer::singleShot(200, [] {
        QIcon icon;
        for (const int size : IconSizes)
            icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
#endif
    window.show();
    return app.exec();
}
