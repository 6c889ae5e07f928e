// SPDX-License-Identifier: MIT
#include "ScreenScale.h"

#include "ScaleSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Below the 96 dpi the windows are laid out for, the menus' text no longer
// fits its bar.
constexpr qreal SmallestScale = 1;

// A new start would set nothing new: the program goes on as it is.
bool alreadyAtTheNormalScale()
{
    return qgetenv("QT_FONT_DPI") == "96" && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        && !qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}

} // namespace

void restartAtUsableScale(char *const *arguments)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const qreal scale = screen->devicePixelRatio();
        if ((scale >= SmallestScale && scale <= MaxScaleFactor) || alreadyAtTheNormalScale())
            continue;
        qWarning("verdania: the screen's resolution and the scale settings would show the game "
                 "at %g times its size, which must be at least %g and at most %g; starting at "
                 "the normal scale",
            scale, SmallestScale, MaxScaleFactor);
        // Overrides the screen's own resolution, in Qt 5 and 6 alike.
        qputenv("QT_FONT_DPI", "96");
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
        execv(program.constData(), arguments);
        qWarning(
            "verdania: could not start again (%s): going on at this scale", std::strerror(errno));
        return;
    }
}
