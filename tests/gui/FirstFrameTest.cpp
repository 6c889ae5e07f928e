// SPDX-License-Identifier: MIT
// Work put off until a window's first frame: it runs once, after the
// window's first paint, and not never when the window is never shown.
#include "FirstFrame.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace {

// Counts its paints.
class TPaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint();
    void aWindowNeverShownDoesNotHoldItBack();
};

void FirstFrameTest::runsOnceAfterTheFirstPaint()
{
    TPaintCounter window;
    int runs = 0;
    int paintsBeforeRun = -1;
    afterFirstFrame(window, [&] {
        ++runs;
        paintsBeforeRun = window.paints;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    QCOMPARE(paintsBeforeRun, 1);
    // Later frames, and the fallback's moment passing, run it no more.
    window.update();
    window.hide();
    window.show();
    QTest::qWait(400);
    QCOMPARE(runs, 1);
}

void FirstFrameTest::aWindowNeverShownDoesNotHoldItBack()
{
    TPaintCounter window;
    int runs = 0;
    QElapsedTimer waited;
    waited.start();
    afterFirstFrame(window, [&] { ++runs; });
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 2000);
    QCOMPARE(window.paints, 0);
    QVERIFY2(waited.elapsed() >= 200, "ran before its moment");
    QTest::qWait(300);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(FirstFrameTest)
#include "FirstFrameTest.moc"
