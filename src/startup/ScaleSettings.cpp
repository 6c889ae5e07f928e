// SPDX-License-Identifier: MIT
#include "ScaleSettings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cmath>

namespace {

bool usableFactor(double factor)
{
    return std::isfinite(factor) && factor >= MinScaleFactor && factor <= MaxScaleFactor;
}

// Qt reads each entry as a number, or as a screen's name, "=" and a number.
bool usableFactors(const QString &value, bool list)
{
    const QStringList entries = list ? value.split(QLatin1Char(';')) : QStringList{value};
    for (const QString &entry : entries) {
        bool isNumber = false;
        const double factor = entry.section(QLatin1Char('='), -1).toDouble(&isNumber);
        if (isNumber && !usableFactor(factor))
            return false;
    }
    return true;
}

// Qt takes any whole number but 0, in any base C allows (Qt 5 negative ones
// too); 0 and the rest it ignores.
bool usableFontDpi(const QString &value)
{
    bool isNumber = false;
    const int dpi = value.toInt(&isNumber, 0);
    return !isNumber || dpi == 0 || (dpi >= MinFontDpi && dpi <= MaxFontDpi);
}

void drop(const char *name, const QString &rule)
{
    qWarning("verdania: ignoring %s=%s: %s; starting at the normal scale", name,
        qUtf8Printable(qEnvironmentVariable(name)), qUtf8Printable(rule));
    qunsetenv(name);
}

} // namespace

void dropUnusableScaleSettings()
{
    const QString factorRule = QStringLiteral("scale factors must be at least %1 and at most %2")
                                   .arg(MinScaleFactor)
                                   .arg(MaxScaleFactor);
    if (!usableFactors(qEnvironmentVariable("QT_SCALE_FACTOR"), false))
        drop("QT_SCALE_FACTOR", factorRule);
    if (!usableFactors(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"), true))
        drop("QT_SCREEN_SCALE_FACTORS", factorRule);
    if (!usableFontDpi(qEnvironmentVariable("QT_FONT_DPI")))
        drop("QT_FONT_DPI",
            QStringLiteral("font resolutions must be at least %1 and at most %2 dpi")
                .arg(MinFontDpi)
                .arg(MaxFontDpi));
}
