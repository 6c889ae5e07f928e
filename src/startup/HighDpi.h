// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>

// Lays every window out for 96 dpi and scales it to the screen's resolution;
// called before the application object exists.
inline void scaleForTheScreen()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 does both always; Qt 5 must be told before QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    // Follow 125 % or 150 % screens exactly instead of rounding to whole steps.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
