// SPDX-License-Identifier: MIT
#include "ScreenReaderBus.h"

#include <QByteArray>
#include <QtGlobal>

// Tests whether the variable exists, not its content, so an empty value stays.
void joinAccessibilityBus()
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}
