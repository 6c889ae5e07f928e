// SPDX-License-Identifier: MIT
// Scale settings the game cannot be shown at are dropped with a warning
// naming them; the others, and those Qt ignores itself, are left to Qt.
#include "ScaleSettings.h"

#include <QRegularExpression>
#include <QTest>

// Each test puts scale variables into the process environment, calls dropUnusableScaleSettings()
// and reads the environment back to see what survived. One test runs through a table with a single
// variable set per row; the other sets three at once to show they are judged separately. The
// environment is shared by all of them, so init() has to empty it first.
class ScaleSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void dropsOnlyWhatCannotBeShown_data();
    void dropsOnlyWhatCannotBeShown();
    void leavesTheOtherVariables();

private:
    // Every variable a test sets must be listed here, or its value would leak into the following
    // rows.
    static constexpr const char *variables[]
        = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"};
};

// Qt Test calls this before each data row as well as before each test function, so values
// inherited from the shell or left by the previous row are gone.
void ScaleSettingsTest::init()
{
    for (const char *name : variables)
        qunsetenv(name);
}

void ScaleSettingsTest::dropsOnlyWhatCannotBeShown_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("dropped");
    // The rows close in on both limits: factors from 0.0625 (1/16) to 16 stay, and so do font
    // settings from 6 to 1536, which are 96 / 16 and 96 * 16. In a per-screen list one bad entry
    // condemns the whole variable: "2;inf" is dropped although 2 alone would stay.
    const QList<std::tuple<const char *, const char *, bool>> rows = {
        {"QT_SCALE_FACTOR", "0", true}, {"QT_SCALE_FACTOR", "-1", true},
        {"QT_SCALE_FACTOR", "nan", true}, {"QT_SCALE_FACTOR", "inf", true},
        {"QT_SCALE_FACTOR", "1e9", true}, {"QT_SCALE_FACTOR", "16.5", true},
        {"QT_SCALE_FACTOR", "0.001", true}, {"QT_SCALE_FACTOR", "1e-5", true},
        {"QT_SCALE_FACTOR", "1e-300", true}, {"QT_SCALE_FACTOR", "0.06", true},
        {"QT_SCALE_FACTOR", "0.0625", false}, {"QT_SCALE_FACTOR", "0.5", false},
        {"QT_SCALE_FACTOR", "16", false}, {"QT_SCALE_FACTOR", "1.25", false},
        {"QT_SCALE_FACTOR", "abc", false}, // not a number: Qt ignores it
        {"QT_SCALE_FACTOR", "", false}, {"QT_SCREEN_SCALE_FACTORS", "-3;1e9", true},
        {"QT_SCREEN_SCALE_FACTORS", "2;inf", true},
        {"QT_SCREEN_SCALE_FACTORS", "eDP-1=2;HDMI-1=0", true},
        {"QT_SCREEN_SCALE_FACTORS", "1;1e-300", true}, {"QT_SCREEN_SCALE_FACTORS", "2;1.5", false},
        {"QT_SCREEN_SCALE_FACTORS", "eDP-1=2;HDMI-1=1", false}, {"QT_FONT_DPI", "100000", true},
        {"QT_FONT_DPI", "1537", true}, {"QT_FONT_DPI", "1536", false},
        {"QT_FONT_DPI", "144", false}, {"QT_FONT_DPI", "5", true}, {"QT_FONT_DPI", "6", false},
        {"QT_FONT_DPI", "-96", true}, {"QT_FONT_DPI", "0", false}, // Qt's "not set"
    };
    for (const auto &[name, value, dropped] : rows)
        QTest::addRow("%s=%s", name, value) << QByteArray(name) << QByteArray(value) << dropped;
}

void ScaleSettingsTest::dropsOnlyWhatCannotBeShown()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(bool, dropped);
    qputenv(name.constData(), value);
    // The expected warning must be announced before the call, and the row fails if it never comes.
    // The value is escaped because characters such as the dot in "16.5" have a meaning in a
    // pattern.
    if (dropped)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^verdania: ignoring %1=%2: .*; starting at the normal scale$")
                    .arg(QString::fromLatin1(name),
                        QRegularExpression::escape(QString::fromLatin1(value)))));
    dropUnusableScaleSettings();
    // On Windows an empty value is no variable at all, so kept ones are compared by value.
    if (dropped)
        QVERIFY(!qEnvironmentVariableIsSet(name.constData()));
    else
        QCOMPARE(qgetenv(name.constData()), value);
}

void ScaleSettingsTest::leavesTheOtherVariables()
{
    // One unusable setting takes no usable one with it.
    qputenv("QT_SCALE_FACTOR", "0");
    qputenv("QT_SCREEN_SCALE_FACTORS", "1.5");
    qputenv("QT_FONT_DPI", "120");
    // The pattern has no end anchor, so the reason given after the value is left open here.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^verdania: ignoring QT_SCALE_FACTOR=0")));
    dropUnusableScaleSettings();
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    QCOMPARE(qgetenv("QT_SCREEN_SCALE_FACTORS"), QByteArray("1.5"));
    QCOMPARE(qgetenv("QT_FONT_DPI"), QByteArray("120"));
}

// No application object is created, so the odd scales set here never reach a running GUI.
QTEST_APPLESS_MAIN(ScaleSettingsTest)
#include "ScaleSettingsTest.moc"
