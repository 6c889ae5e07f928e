// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "AppFacts.h"
#include "GardenTestSupport.h"
#include "PaintBox.h"
#include "Random.h"
#include "ShownWindow.h"
#include "dlgAbout.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtMath>

Q_DECLARE_METATYPE(TGardenGrid)

namespace {

const QSize DesignSize(DesignWidth, DesignHeight);
// A cell and the board of whole cells at the design size; the rest is strip.
const QSize DesignCell(DesignWidth / GardenSize, DesignHeight / GardenSize);
const QSize DesignBoard = DesignCell * GardenSize;

// The middle of cell (x, y) at the design size.
QPoint centreOf(int x, int y)
{
    return {(x - 1) * DesignCell.width() + DesignCell.width() / 2,
        (y - 1) * DesignCell.height() + DesignCell.height() / 2};
}

// The compiled-in picture of a kind, as stored.
QImage source(int kind)
{
    return QImage(QStringLiteral(":/flowers/%1.png").arg(kind))
        .convertToFormat(QImage::Format_ARGB32);
}

// The picture shrunk to size by an ideal box filter, written here and not taken from Qt or
// TFlowerImages: each pixel is the exact average of the source area it covers.
QImage areaAverage(const QImage &picture, QSize size)
{
    // For each target index, the first source index it covers and the share of each one.
    struct Span {
        int first;
        std::vector<double> shares;
    };
    const auto spans = [](int from, int to) {
        std::vector<Span> result;
        const double step = double(from) / to;
        for (int t = 0; t < to; ++t) {
            const double lo = t * step;
            const double hi = (t + 1) * step;
            Span span{int(lo), {}};
            for (int s = span.first; s < from && s < hi; ++s)
                span.shares.push_back((std::min(s + 1.0, hi) - std::max(double(s), lo)) / step);
            result.push_back(span);
        }
        return result;
    };
    const std::vector<Span> columns = spans(picture.width(), size.width());
    const std::vector<Span> rows = spans(picture.height(), size.height());
    QImage result(size, QImage::Format_RGB32);
    for (int ty = 0; ty < size.height(); ++ty) {
        const Span &row = rows[std::size_t(ty)];
        for (int tx = 0; tx < size.width(); ++tx) {
            const Span &column = columns[std::size_t(tx)];
            double r = 0, g = 0, b = 0;
            for (std::size_t j = 0; j < row.shares.size(); ++j) {
                for (std::size_t i = 0; i < column.shares.size(); ++i) {
                    const double share = row.shares[j] * column.shares[i];
                    const QRgb p = picture.pixel(column.first + int(i), row.first + int(j));
                    r += share * qRed(p);
                    g += share * qGreen(p);
                    b += share * qBlue(p);
                }
            }
            result.setPixel(tx, ty, qRgb(qRound(r), qRound(g), qRound(b)));
        }
    }
    return result;
}

// The mean difference of the colour channels over the area.
double meanDifference(const QImage &image, QPoint at, const QImage &expected)
{
    double sum = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = image.pixel(at.x() + x, at.y() + y);
            const QRgb b = expected.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * expected.width() * expected.height());
}

// The largest difference of any colour channel over the area.
int maxDifference(const QImage &image, QPoint at, const QImage &expected, const QRect &area)
{
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = image.pixel(at.x() + x, at.y() + y);
            const QRgb b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return worst;
}

// How many pixels differ between two images of a size outside area.
int pixelsDifferingOutside(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!area.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

bool allPixelsAre(const QImage &image, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
                return false;
    return true;
}

// QTest clicks the centre when given (0, 0), so that corner gets hand-made events.
void leftClick(QWidget *widget, QPoint pos)
{
    if (!pos.isNull()) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
        return;
    }
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent press(
        QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The pixels the ring adds at the edge of a physical cell rectangle: from the
// middle of each side inwards, how many black and then how many white pixels.
struct TBands {
    int black;
    int white;
};
std::vector<TBands> ringBands(const QImage &image, const QRect &cell)
{
    const QPoint centre = cell.center();
    const std::vector<std::pair<QPoint, QPoint>> sides
        = {{{centre.x(), cell.top()}, {0, 1}}, {{centre.x(), cell.bottom()}, {0, -1}},
            {{cell.left(), centre.y()}, {1, 0}}, {{cell.right(), centre.y()}, {-1, 0}}};
    std::vector<TBands> bands;
    for (const auto &[start, step] : sides) {
        TBands band{0, 0};
        QPoint at = start;
        while (cell.contains(at) && (image.pixel(at) & 0xffffff) == 0x000000) {
            ++band.black;
            at += step;
        }
        while (cell.contains(at) && (image.pixel(at) & 0xffffff) == 0xffffff) {
            ++band.white;
            at += step;
        }
        bands.push_back(band);
    }
    return bands;
}

// A blinker, which every generation changes, for the play tests.
TGardenGrid blinker()
{
    return gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
}

// What the garden holds after this many generations from start, with the
// generator restarted as the play tests restart it.
TGardenGrid afterSteps(const TGardenGrid &start, int generations)
{
    TGarden reference;
    reference.Cells = start;
    RestartRandomForTests();
    for (int i = 0; i < generations; ++i)
        reference.Step();
    return reference.Cells;
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuBar();
    void exitActionDetails();
    void startsAtDesignSizeCentred();
    void actionChangesGardenAndRepaintsLater_data();
    void actionChangesGardenAndRepaintsLater();
    void click_data();
    void click();
    void twoClicksPlantThenRemove();
    void clickUsesPressPositionNotCursor();
    void playGrowsOnceAnIntervalUntilStop();
    void everyTickIsOneGeneration();
    void secondStartKeepsTheRunningInterval();
    void timerTicksWhileAboutIsOpen();
    void aboutIsOwnedModalAndFreed();
    void render_data();
    void render();
    void renderAtDoubleRatio();
    void startsWithinTheScreen();
    void growsNoLargerThanTheScreens();
    void exitEndsTheProgramWithZero();
    void closingTheWindowWithAMenuOpenEndsTheProgram();
    void gardenHasTheKeyboardFromTheStart();
    void escapeFromAMenuGivesTheGardenTheKeyboard_data();
    void escapeFromAMenuGivesTheGardenTheKeyboard();
    void arrowsMoveAndWrap_data();
    void arrowsMoveAndWrap();
    void keysToggleAsAClickDoes_data();
    void keysToggleAsAClickDoes();
    void focusRingOnlyAfterKeys();
    void focusRingShowsOnEveryKind_data();
    void focusRingShowsOnEveryKind();
};

void TMainWindowTest::menuBar()
{
    // The menu bar reads Program then Game, each entry in order; no action
    // has a keyboard shortcut, and none is ever disabled, playing or not.
    TShownWindow shown;
    const TGameWindow &window = shown.window;
    QCOMPARE(window.menuBar(), window.findChild<QMenuBar *>(QStringLiteral("MainMenu")));
    QStringList seen;
    QList<QAction *> inTheBar;
    for (QAction *menu : window.menuBar()->actions()) {
        QVERIFY2(menu->menu(), qPrintable(menu->text()));
        QStringList entries;
        for (QAction *entry : QList<QAction *>{menu} + menu->menu()->actions()) {
            entries.append(entry->text());
            inTheBar.append(entry);
        }
        seen.append(entries.join(QStringLiteral(" | ")));
    }
    const QStringList expected = {
        QStringLiteral("Program | About... | S&alir"),
        QStringLiteral("Game | Clear | Randomize | Step | Start | Stop"),
    };
    QCOMPARE(seen, expected);

    // Every action of the window, those in the bar among them.
    const QList<QAction *> actions = window.findChildren<QAction *>();
    for (QAction *entry : inTheBar)
        QVERIFY2(actions.contains(entry), qPrintable(entry->text()));
    for (const char *step : {"", "Start", "Stop", "Randomize", "Clear"}) {
        if (*step)
            shown.action(QLatin1String(step))->trigger();
        for (const QAction *action : actions) {
            QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName() + " after " + step));
        }
    }
}

void TMainWindowTest::exitActionDetails()
{
    // The exit action reads Salir in its tips and is filed under File.
    TGameWindow window;
    const QAction *exit = menuEntry(window, QStringLiteral("S&alir"));
    QCOMPARE(exit->toolTip(), QStringLiteral("Salir"));
    QCOMPARE(exit->statusTip(), QStringLiteral("Salir"));
    QCOMPARE(exit->property("category").toString(), QStringLiteral("File"));
}

void TMainWindowTest::startsAtDesignSizeCentred()
{
    // At creation the garden fills the design-size client area, centred on the work area.
    TShownWindow shown;
    QCOMPARE(shown.window.windowTitle(), QStringLiteral("Verdania"));
    QCOMPARE(shown.window.centralWidget(), shown.box());
    QCOMPARE(shown.box()->size(), DesignSize);
    QVERIFY(shown.window.minimumSize() != shown.window.maximumSize());
    const QRect area = shown.window.screen()->availableGeometry();
    const QPoint offset = shown.window.frameGeometry().center() - area.center();
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
}

void TMainWindowTest::actionChangesGardenAndRepaintsLater_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<TGardenGrid>("expected");

    QTest::newRow("Clear") << "Clear" << TGardenGrid{};

    RestartRandomForTests();
    const int above = nextKind();
    const int below = nextKind();
    QTest::newRow("Step") << "Step" << gridOf({{5, 4, above}, {5, 5, 2}, {5, 6, below}});

    // The model's own Randomize is the reference: the action must use it on the live garden.
    TGarden reference;
    reference.Cells = blinker();
    RestartRandomForTests();
    reference.Randomize();
    QTest::newRow("Randomize") << "Randomize" << reference.Cells;
}

void TMainWindowTest::actionChangesGardenAndRepaintsLater()
{
    // Each game action changes the garden at once and asks for a repaint, never painting itself.
    QFETCH(QString, caption);
    QFETCH(TGardenGrid, expected);

    TShownWindow shown;
    shown.cells() = blinker();
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    RestartRandomForTests();
    shown.action(caption)->trigger();
    QCOMPARE(shown.cells(), expected);
    QCOMPARE(painted.count(), 0);
    QTRY_VERIFY(painted.count() > 0);
}

void TMainWindowTest::click_data()
{
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    const int last = GardenSize;
    const QPoint lastPixel(DesignBoard.width() - 1, DesignBoard.height() - 1);
    // Grown by less than a cell: the cells keep their size, the strips widen.
    const QSize grown = DesignBoard + QSize(GardenSize - 1, GardenSize - 1);
    QTest::newRow("top-left corner") << DesignSize << QPoint(0, 0) << 1 << 1;
    QTest::newRow("last pixel of first cell")
        << DesignSize << QPoint(DesignCell.width() - 1, DesignCell.height() - 1) << 1 << 1;
    QTest::newRow("first pixel of second cell")
        << DesignSize << QPoint(DesignCell.width(), DesignCell.height()) << 2 << 2;
    QTest::newRow("last cell") << DesignSize << lastPixel << last << last;
    QTest::newRow("right strip left edge")
        << DesignSize << QPoint(DesignBoard.width(), 10) << 0 << 0;
    QTest::newRow("right strip right edge")
        << DesignSize << QPoint(DesignWidth - 1, lastPixel.y()) << 0 << 0;
    QTest::newRow("below the surface") << DesignSize << QPoint(10, DesignHeight) << 0 << 0;
    QTest::newRow("far below") << DesignSize << QPoint(10, DesignHeight + 70) << 0 << 0;
    QTest::newRow("left of the surface") << DesignSize << QPoint(-1, 10) << 0 << 0;
    QTest::newRow("above the surface") << DesignSize << QPoint(10, -1) << 0 << 0;
    QTest::newRow("bottom strip") << grown << QPoint(10, DesignBoard.height() + 1) << 0 << 0;
    QTest::newRow("above bottom strip")
        << grown << QPoint(grown.width() - 1, lastPixel.y()) << 0 << 0;
    QTest::newRow("last cell of grown surface") << grown << lastPixel << last << last;
    QTest::newRow("9 x 9 surface") << QSize(9, 9) << QPoint(4, 4) << 0 << 0;
}

void TMainWindowTest::click()
{
    // A left click toggles the cell under it; strips, outside and a cell-less surface do nothing.
    QFETCH(QSize, surface);
    QFETCH(QPoint, pos);
    QFETCH(int, x);
    QFETCH(int, y);

    TShownWindow shown;
    shown.setSurfaceSize(surface);
    QCOMPARE(shown.box()->size(), surface);
    QTest::qWait(20);

    TGardenGrid expected;
    RestartRandomForTests();
    if (x != 0)
        expected(x, y) = nextKind();
    RestartRandomForTests();
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    leftClick(shown.box(), pos);
    QCOMPARE(shown.cells(), expected);
    if (x != 0) {
        QTRY_VERIFY(painted.count() > 0);
    } else {
        QTest::qWait(50);
        QCOMPARE(painted.count(), 0);
    }
}

void TMainWindowTest::twoClicksPlantThenRemove()
{
    // Clicking an empty cell plants a fresh kind; clicking it again empties it.
    TShownWindow shown;
    RestartRandomForTests();
    const int kind = nextKind();
    RestartRandomForTests();
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(6, 7));
    QCOMPARE(shown.cells(), gridOf({{6, 7, kind}}));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(6, 7));
    QCOMPARE(shown.cells(), TGardenGrid{});
}

void TMainWindowTest::clickUsesPressPositionNotCursor()
{
    // The cell is the one under the click event, wherever the cursor is when it is handled;
    // other buttons, or a release without a press inside, toggle nothing.
    TShownWindow shown;
    QCursor::setPos(shown.box()->mapToGlobal(centreOf(GardenSize, GardenSize)));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(1, 1));
    QVERIFY(shown.cells()(1, 1) != 0);
    QCOMPARE(shown.cells()(GardenSize, GardenSize), 0);

    ClearGrid(shown.cells());
    QTest::mouseClick(shown.box(), Qt::RightButton, Qt::NoModifier, centreOf(1, 1));
    QTest::mouseRelease(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(1, 1));
    QCOMPARE(shown.cells(), TGardenGrid{});
}

void TMainWindowTest::playGrowsOnceAnIntervalUntilStop()
{
    // From Start the garden grows one generation every play interval, and
    // after Stop no more.
    TShownWindow shown;
    shown.cells() = blinker();
    const TGardenGrid upright = afterSteps(blinker(), 1);
    const TGardenGrid level = afterSteps(blinker(), 2);
    QElapsedTimer clock;
    RestartRandomForTests();
    shown.action(QStringLiteral("Start"))->trigger();
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(shown.cells() == upright, 3 * PlayIntervalMs);
    const qint64 first = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(shown.cells() == level, 3 * PlayIntervalMs);
    const qint64 second = clock.elapsed() - first;
    // A coarse timer fires up to 5 % off, and the polling above adds up to 50 ms.
    for (const qint64 beat : {first, second})
        QVERIFY2(beat >= PlayIntervalMs * 9 / 10 && beat <= PlayIntervalMs * 3 / 2,
            qPrintable(QStringLiteral("generations %1 and %2 ms apart, not %3").arg(first).arg(second).arg(PlayIntervalMs)));
    shown.action(QStringLiteral("Stop"))->trigger();
    // That nothing comes only time can tell: an interval and a half.
    QTest::qWait(PlayIntervalMs * 3 / 2);
    QCOMPARE(shown.cells(), level);
}

void TMainWindowTest::everyTickIsOneGeneration()
{
    // Every tick of the play timer is one generation, repainted; Stop ends the ticks.
    TShownWindow shown;
    shown.cells() = blinker();
    // A quick beat of the test's own, so no test waits for real seconds.
    shown.timer()->setInterval(10);
    QSignalSpy ticks(shown.timer(), &QTimer::timeout);
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    RestartRandomForTests();
    shown.action(QStringLiteral("Start"))->trigger();
    QTRY_VERIFY(ticks.count() >= 3);
    shown.action(QStringLiteral("Stop"))->trigger();
    QVERIFY(!shown.timer()->isActive());
    QCOMPARE(shown.cells(), afterSteps(blinker(), ticks.count()));
    QTRY_VERIFY(painted.count() > 0);
}

void TMainWindowTest::secondStartKeepsTheRunningInterval()
{
    // Start while playing keeps the running interval instead of beginning a new one.
    TGameWindow window;
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer"));
    // A long exact interval of the test's own: a restart would put the full minute back.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(60000);
    QAction *start = menuEntry(window, QStringLiteral("Start"));
    start->trigger();
    const int id = timer->timerId();
    QTest::qWait(20);
    const int before = timer->remainingTime();
    QVERIFY2(before < 60000, qPrintable(QString::number(before)));
    start->trigger();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->timerId(), id);
    const int after = timer->remainingTime();
    QVERIFY2(after <= before, qPrintable(QStringLiteral("%1 after %2").arg(after).arg(before)));
}

void TMainWindowTest::timerTicksWhileAboutIsOpen()
{
    // The game keeps playing behind the modal About box.
    TShownWindow shown;
    shown.cells() = blinker();
    shown.timer()->setInterval(10);
    QSignalSpy ticks(shown.timer(), &QTimer::timeout);
    int ticksWithAboutOpen = 0;
    connect(shown.timer(), &QTimer::timeout, &shown.window, [&] {
        auto *dialog = shown.window.findChild<TDialogAbout *>();
        if (dialog && dialog->isVisible() && ++ticksWithAboutOpen == 3)
            dialog->reject();
    });
    // Closes the box anyway should the ticks not come.
    QTimer::singleShot(10000, &shown.window, [&] {
        if (auto *dialog = shown.window.findChild<TDialogAbout *>())
            dialog->reject();
    });
    RestartRandomForTests();
    shown.action(QStringLiteral("Start"))->trigger();
    shown.action(QStringLiteral("About..."))->trigger();
    shown.action(QStringLiteral("Stop"))->trigger();
    QCOMPARE(ticksWithAboutOpen, 3);
    QCOMPARE(shown.cells(), afterSteps(blinker(), ticks.count()));
}

void TMainWindowTest::aboutIsOwnedModalAndFreed()
{
    // About opens a modal dialog owned by the window and frees it once closed.
    TShownWindow shown;
    bool seen = false;
    bool visible = false;
    bool modal = false;
    bool active = false;
    QTimer::singleShot(0, &shown.window, [&] {
        if (auto *dialog = shown.window.findChild<TDialogAbout *>()) {
            seen = true;
            visible = dialog->isVisible();
            modal = dialog->isModal();
            active = QApplication::activeModalWidget() == dialog;
            dialog->reject();
        }
    });
    shown.action(QStringLiteral("About..."))->trigger();
    QVERIFY(seen);
    QVERIFY(visible);
    QVERIFY(modal);
    QVERIFY(active);
    QVERIFY(!shown.window.findChild<TDialogAbout *>());
}

void TMainWindowTest::render_data()
{
    QTest::addColumn<QSize>("surface");

    QTest::newRow("design size") << DesignSize;
    QTest::newRow("grown, with both strips") << QSize(617, 404);
    QTest::newRow("shrunk") << QSize(301, 207);
}

void TMainWindowTest::render()
{
    // Each flower is its kind's picture fitted to its cell; empty cells and strips are bare.
    QFETCH(QSize, surface);

    TShownWindow shown;
    shown.setSurfaceSize(surface);
    QCOMPARE(shown.box()->size(), surface);
    // Each kind once, plus kind 1 again far away, so the order of cells shows.
    shown.cells() = gridOf({{1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 4, 4}, {7, 9, 5},
        {GardenSize, GardenSize, 6}, {GardenSize, 1, 1}});
    const QImage image = shown.grabSurface();
    QCOMPARE(image.size(), surface);

    // Cells are whole pixels from the top-left; what is left at the right and bottom is strip.
    const QSize cell(surface.width() / GardenSize, surface.height() / GardenSize);
    QVector<QImage> expected;
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        expected.append(areaAverage(source(kind), cell));
    const QRgb background = shown.box()->palette().window().color().rgb();
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            const QRect rect(QPoint(cell.width() * (x - 1), cell.height() * (y - 1)), cell);
            const int kind = shown.cells()(x, y);
            const QString where = QStringLiteral("cell %1,%2").arg(x).arg(y);
            if (kind == 0) {
                QVERIFY2(allPixelsAre(image, rect, background), qPrintable(where));
                continue;
            }
            const int difference
                = maxDifference(image, rect.topLeft(), expected[kind - 1], QRect(QPoint(), cell));
            QVERIFY2(difference <= 4,
                qPrintable(where + QStringLiteral(" differs by %1").arg(difference)));
            // And it is its own kind's picture, not one like it.
            for (int other = 1; other <= FlowerKindCount; ++other)
                if (other != kind)
                    QVERIFY2(meanDifference(image, rect.topLeft(), expected[other - 1])
                            > 4 * meanDifference(image, rect.topLeft(), expected[kind - 1]) + 4,
                        qPrintable(where + QStringLiteral(" looks like kind %1").arg(other)));
        }
    }
    const QSize board = cell * GardenSize;
    QVERIFY(allPixelsAre(image,
        QRect(board.width(), 0, surface.width() - board.width(), surface.height()), background));
    QVERIFY(allPixelsAre(image,
        QRect(0, board.height(), surface.width(), surface.height() - board.height()), background));
}

void TMainWindowTest::renderAtDoubleRatio()
{
    // At device pixel ratio 2 each flower is scaled from its source straight to physical pixels.
    TShownWindow shown;
    if (shown.box()->devicePixelRatioF() != 2.0)
        QSKIP("needs QT_SCALE_FACTOR=2");
    // The offscreen screen holds less than the design size at this ratio.
    shown.setSurfaceSize(DesignSize);
    shown.cells() = gridOf({{2, 3, 4}, {9, 8, 1}});
    const QImage image = shown.grabSurface();
    QCOMPARE(image.size(), DesignSize * 2);

    const QSize logicalCell(DesignWidth / GardenSize, DesignHeight / GardenSize);
    const QSize physicalCell = logicalCell * 2;
    const QRect centre(
        QPoint(physicalCell.width() / 4, physicalCell.height() / 4), physicalCell / 2);
    for (const Flower &flower : flowersOf(shown.cells())) {
        const QPoint origin(
            (flower.x - 1) * physicalCell.width(), (flower.y - 1) * physicalCell.height());
        const int sharp
            = maxDifference(image, origin, areaAverage(source(flower.kind), physicalCell), centre);
        // What drawing the logical-size picture enlarged would look like.
        const QImage blurred
            = areaAverage(source(flower.kind), logicalCell)
                  .scaled(physicalCell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const int soft = maxDifference(image, origin, blurred, centre);
        QVERIFY2(sharp <= 4, qPrintable(QString::number(sharp)));
        QVERIFY2(soft > sharp, qPrintable(QStringLiteral("%1 vs %2").arg(soft).arg(sharp)));
    }
    const QRgb background = shown.box()->palette().window().color().rgb();
    QVERIFY(allPixelsAre(image, QRect(QPoint(0, 0), physicalCell), background));
    const int board = physicalCell.width() * GardenSize;
    QVERIFY(
        allPixelsAre(image, QRect(board, 0, image.width() - board, image.height()), background));
}

void TMainWindowTest::startsWithinTheScreen()
{
    // However large the scale or the geometry asked for, and wherever, the
    // window starts on its screen at a size it holds, frame and all.
    TShownWindow shown;
    const QRect area = shown.window.screen()->availableGeometry();
    const QRect framed = shown.window.frameGeometry();
    QVERIFY2(area.contains(framed),
        qPrintable(QStringLiteral("%1x%2+%3+%4 on %5x%6+%7+%8")
                       .arg(framed.width())
                       .arg(framed.height())
                       .arg(framed.x())
                       .arg(framed.y())
                       .arg(area.width())
                       .arg(area.height())
                       .arg(area.x())
                       .arg(area.y())));
}

void TMainWindowTest::growsNoLargerThanTheScreens()
{
    // Every pixel of the window is memory and time for each step drawn.
    TShownWindow shown;
    const QSize screens = shown.window.screen()->availableVirtualGeometry().size();
    shown.window.resize(32767, 32767);
    QVERIFY(shown.window.width() <= screens.width());
    QVERIFY(shown.window.height() <= screens.height());
}

void TMainWindowTest::exitEndsTheProgramWithZero()
{
    // Salir closes the window without a question, and the program ends with 0.
    TShownWindow shown;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, shown.action(QStringLiteral("S&alir")), &QAction::trigger);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!shown.window.isVisible());
}

void TMainWindowTest::closingTheWindowWithAMenuOpenEndsTheProgram()
{
    // The window closed while a menu is open, and About picked from it in
    // the same batch of events: no About opens over the closed window, and
    // the program ends with 0, as after Salir.
    TShownWindow shown;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    QMenu *program = shown.window.menuBar()->actions().constFirst()->menu();
    bool aboutShown = false;
    QTimer::singleShot(0, &shown.window, [&] {
        program->popup(shown.window.mapToGlobal(QPoint(0, 0)));
        shown.window.close();
        // Runs in About's own event loop, should it open.
        QTimer::singleShot(0, &shown.window, [&] {
            if (auto *dialog = shown.window.findChild<TDialogAbout *>()) {
                aboutShown = dialog->isVisible();
                dialog->close();
            }
        });
        shown.action(QStringLiteral("About..."))->trigger();
    });
    QCOMPARE(QApplication::exec(), 0);
    program->hide();
    QVERIFY(!aboutShown);
    QVERIFY(!shown.window.isVisible());
}

void TMainWindowTest::gardenHasTheKeyboardFromTheStart()
{
    // The garden has the keyboard when the window opens, and Tab brings it back.
    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QVERIFY(shown.box()->hasFocus());
    QCOMPARE(shown.box()->focusPolicy(), Qt::StrongFocus);
    shown.box()->clearFocus();
    QVERIFY(!shown.box()->hasFocus());
    QTest::keyClick(&shown.window, Qt::Key_Tab);
    QVERIFY(shown.box()->hasFocus());
}

void TMainWindowTest::escapeFromAMenuGivesTheGardenTheKeyboard_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("Program, by the mouse") << 0 << true;
    QTest::newRow("Game, by the mouse") << 1 << true;
    QTest::newRow("Game, from the keyboard") << 1 << false;
}

void TMainWindowTest::escapeFromAMenuGivesTheGardenTheKeyboard()
{
    // However a menu was opened, one Escape closes it and the next arrow plays the garden.
    QFETCH(int, menu);
    QFETCH(bool, byMouse);
    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QMenuBar *bar = shown.window.menuBar();
    QAction *title = bar->actions().at(menu);
    if (byMouse) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
    } else {
        bar->setActiveAction(bar->actions().at(0));
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Down);
    }
    QTRY_VERIFY(title->menu()->isVisible());
    QTest::keyClick(title->menu(), Qt::Key_Escape);
    QTRY_COMPARE(shown.window.focusWidget(), static_cast<QWidget *>(shown.box()));
    QVERIFY(!title->menu()->isVisible());
    QVERIFY(!bar->activeAction());
    // The offscreen platform activates no window once a popup goes.
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(shown.box()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(shown.window.currentCell(), QPoint(2, 1));
    QVERIFY(!QApplication::activePopupWidget());
}

void TMainWindowTest::arrowsMoveAndWrap_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("cell");

    QTest::newRow("start") << "" << QPoint(1, 1);
    QTest::newRow("right") << "R" << QPoint(2, 1);
    QTest::newRow("down") << "D" << QPoint(1, 2);
    QTest::newRow("left wraps") << "L" << QPoint(GardenSize, 1);
    QTest::newRow("up wraps") << "U" << QPoint(1, GardenSize);
    QTest::newRow("round the row") << QString(GardenSize, QLatin1Char('R')) << QPoint(1, 1);
    QTest::newRow("round the column")
        << QString(GardenSize, QLatin1Char('U')) + "D" << QPoint(1, 2);
    QTest::newRow("corner to corner") << "LU" << QPoint(GardenSize, GardenSize);
    QTest::newRow("there and back") << "DDRRRLU" << QPoint(3, 2);
    QTest::newRow("keypad arrows") << "kRkD" << QPoint(2, 2);
    QTest::newRow("with Ctrl, nothing") << "cRcD" << QPoint(1, 1);
}

void TMainWindowTest::arrowsMoveAndWrap()
{
    // Arrows move the current cell one cell, wrapping at the edges as the
    // garden does; Space then plants exactly there. k marks a keypad arrow,
    // c one with Ctrl.
    QFETCH(QString, keys);
    QFETCH(QPoint, cell);

    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    for (const QChar key : keys) {
        const char c = key.toLatin1();
        if (c == 'k' || c == 'c') {
            modifiers = c == 'k' ? Qt::KeypadModifier : Qt::ControlModifier;
            continue;
        }
        const Qt::Key arrow = c == 'R' ? Qt::Key_Right
            : c == 'L'                 ? Qt::Key_Left
            : c == 'U'                 ? Qt::Key_Up
                                       : Qt::Key_Down;
        QTest::keyClick(shown.box(), arrow, modifiers);
        modifiers = Qt::NoModifier;
    }
    QCOMPARE(shown.window.currentCell(), cell);
    RestartRandomForTests();
    const int kind = nextKind();
    RestartRandomForTests();
    QTest::keyClick(shown.box(), Qt::Key_Space);
    QCOMPARE(shown.cells(), gridOf({{cell.x(), cell.y(), kind}}));
}

void TMainWindowTest::keysToggleAsAClickDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kind");

    QTest::newRow("Space plants") << int(Qt::Key_Space) << 0;
    QTest::newRow("Return plants") << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter plants") << int(Qt::Key_Enter) << 0;
    QTest::newRow("Space removes") << int(Qt::Key_Space) << 4;
    QTest::newRow("Return removes") << int(Qt::Key_Return) << 6;
}

void TMainWindowTest::keysToggleAsAClickDoes()
{
    // Space and Enter change the current cell exactly as a click on it does,
    // drawing as much from the generator, and only ask for a repaint; a held
    // key's repeats change nothing more.
    QFETCH(int, key);
    QFETCH(int, kind);

    const TGardenGrid start = gridOf({{3, 2, kind}, {7, 7, 1}});
    TGardenGrid clicked;
    int drawAfterClick = 0;
    {
        TShownWindow mouse;
        mouse.cells() = start;
        RestartRandomForTests();
        QTest::mouseClick(mouse.box(), Qt::LeftButton, Qt::NoModifier, centreOf(3, 2));
        clicked = mouse.cells();
        drawAfterClick = nextKind();
        QVERIFY(clicked != start);
    }

    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    shown.cells() = start;
    for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(shown.box(), arrow);
    RestartRandomForTests();
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    QTest::keyPress(shown.box(), Qt::Key(key));
    QCOMPARE(shown.cells(), clicked);
    QCOMPARE(painted.count(), 0);
    QTRY_VERIFY(painted.count() > 0);
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(shown.box(), &repeat);
    QTest::keyRelease(shown.box(), Qt::Key(key));
    QCOMPARE(shown.cells(), clicked);
    QCOMPARE(nextKind(), drawAfterClick);
}

void TMainWindowTest::focusRingOnlyAfterKeys()
{
    // A mouse player sees every pixel as without a keyboard: clicks show no
    // ring. An arrow shows it on the current cell only, and changes no other
    // pixel; a click hides it again; it shows only while the garden has the focus.
    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    // The offscreen screen holds less than the design size at a large ratio.
    shown.setSurfaceSize(DesignSize);
    shown.cells() = gridOf(
        {{1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 4, 4}, {7, 9, 5}, {GardenSize, GardenSize, 6}});
    const QImage untouched = shown.grabSurface();

    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(6, 7));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(6, 7));
    QCOMPARE(shown.grabSurface(), untouched);

    // The clicks made cell (6, 7) current; the arrow goes on from there.
    QTest::keyClick(shown.box(), Qt::Key_Right);
    const QImage ringed = shown.grabSurface();
    const qreal ratio = shown.box()->devicePixelRatioF();
    const QRect cell = QRectF(QPointF(6 * DesignCell.width(), 6 * DesignCell.height()) * ratio,
        QSizeF(DesignCell) * ratio)
                           .toAlignedRect();
    QCOMPARE(pixelsDifferingOutside(ringed, untouched, cell), 0);
    QVERIFY(ringed.copy(cell) != untouched.copy(cell));

    shown.box()->clearFocus();
    QCOMPARE(shown.grabSurface(), untouched);
    shown.box()->setFocus();
    QCOMPARE(shown.grabSurface(), ringed);

    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(9, 10));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, centreOf(9, 10));
    QCOMPARE(shown.grabSurface(), untouched);
    // A click in the strip at the right hides it too, toggling nothing.
    QTest::keyClick(shown.box(), Qt::Key_Left);
    QVERIFY(shown.grabSurface() != untouched);
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, QPoint(DesignWidth - 1, 10));
    QCOMPARE(shown.grabSurface(), untouched);
}

void TMainWindowTest::focusRingShowsOnEveryKind_data()
{
    QTest::addColumn<int>("kind");

    QTest::newRow("background") << 0;
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
}

void TMainWindowTest::focusRingShowsOnEveryKind()
{
    // On every flower and on the background, at the screen's pixel ratio
    // (QT_SCALE_FACTOR), the ring is a black band at the cell's edge and a
    // white one inside it, each at least a device pixel wide all round, and
    // the middle of the cell shows the flower as before.
    QFETCH(int, kind);

    TShownWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    const qreal ratio = shown.box()->devicePixelRatioF();
    shown.setSurfaceSize(DesignSize);
    shown.cells() = gridOf({{2, 2, kind}});
    shown.box()->clearFocus();
    const QImage plain = shown.grabSurface();
    shown.box()->setFocus();
    QTest::keyClick(shown.box(), Qt::Key_Right);
    QTest::keyClick(shown.box(), Qt::Key_Down);
    const QImage ringed = shown.grabSurface();

    const QSizeF cell(DesignWidth / GardenSize, DesignHeight / GardenSize);
    const QRectF logical(QPointF(cell.width(), cell.height()), cell);
    const QRect physical(QRectF(logical.topLeft() * ratio, logical.size() * ratio).toRect());
    for (const TBands &band : ringBands(ringed, physical)) {
        QVERIFY2(band.black >= 1 && band.white >= 1,
            qPrintable(QStringLiteral("black %1, white %2").arg(band.black).arg(band.white)));
        QVERIFY(band.black + band.white <= qCeil(4 * ratio) + 1);
    }
    const QRect middle = physical.adjusted(
        physical.width() / 4, physical.height() / 4, -physical.width() / 4, -physical.height() / 4);
    QCOMPARE(ringed.copy(middle), plain.copy(middle));
}

QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
