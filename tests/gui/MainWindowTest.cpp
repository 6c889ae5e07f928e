// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "GardenTestSupport.h"
#include "PaintBox.h"
#include "Random.h"
#include "dlgAbout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TGardenGrid)

namespace {

const QSize DesignSize(553, 330);

// The next kind the generator will hand to a planted cell.
int nextKind()
{
    return Random(FlowerKindCount) + 1;
}

QImage picture(int kind, QSize physical)
{
    return QImage(QStringLiteral(":/flowers/%1.png").arg(kind))
        .convertToFormat(QImage::Format_RGB32)
        .scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

class TShownWindow {
public:
    TShownWindow()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QAction *action(const char *name) { return window.findChild<QAction *>(QLatin1String(name)); }
    QTimer *timer() { return window.findChild<QTimer *>(QStringLiteral("Timer")); }
    TPaintBox *box() { return window.findChild<TPaintBox *>(QStringLiteral("PaintBox")); }
    TGardenGrid &cells() { return window.garden().Cells; }

    // Grows or shrinks the window until the garden surface has this size.
    void setSurfaceSize(QSize size)
    {
        for (int attempt = 0; attempt < 3 && box()->size() != size; ++attempt) {
            window.resize(window.size() + size - box()->size());
            QTest::qWait(20);
        }
    }

    QImage grabSurface() { return box()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TGameWindow window;
};

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuEntries_data();
    void menuEntries();
    void noShortcutsAndNothingDisabled();
    void exitActionDetails();
    void startsAtDesignSizeCentred();
    void actionChangesGardenAndRepaintsLater_data();
    void actionChangesGardenAndRepaintsLater();
    void click_data();
    void click();
    void twoClicksPlantThenRemove();
    void clickUsesPressPositionNotCursor();
    void timerStartsStoppedAndStartStartStopStops();
    void tickStepsGarden();
    void secondStartKeepsTheNextTick();
    void timerTicksWhileAboutIsOpen();
    void aboutIsOwnedModalAndFreed();
    void aboutTextIsFreshAfterEdit();
    void render_data();
    void render();
    void renderAtDoubleRatio();
    void exitEndsTheProgramWithZero();
};

void TMainWindowTest::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");

    QTest::newRow("Program 1") << "MenuItemProgram" << 0 << "MenuItemAbout"
                               << "About...";
    QTest::newRow("Program 2") << "MenuItemProgram" << 1 << "FileExit"
                               << "S&alir";
    QTest::newRow("Game 1") << "MenuItemGame" << 0 << "ActionClear"
                            << "Clear";
    QTest::newRow("Game 2") << "MenuItemGame" << 1 << "ActionRandomize"
                            << "Randomize";
    QTest::newRow("Game 3") << "MenuItemGame" << 2 << "ActionDoStep"
                            << "Step";
    QTest::newRow("Game 4") << "MenuItemGame" << 3 << "ActionStartPlay"
                            << "Start";
    QTest::newRow("Game 5") << "MenuItemGame" << 4 << "ActionStopPlay"
                            << "Stop";
}

void TMainWindowTest::menuEntries()
{
    // The menu bar holds Program then Game, each with its entries in order.
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, action);
    QFETCH(QString, text);

    TGameWindow window;
    auto *bar = window.findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    QVERIFY(bar);
    QCOMPARE(window.menuBar(), bar);
    const QList<QAction *> top = bar->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->text(), QStringLiteral("Program"));
    QCOMPARE(top[0]->menu()->objectName(), QStringLiteral("MenuItemProgram"));
    QCOMPARE(top[1]->text(), QStringLiteral("Game"));
    QCOMPARE(top[1]->menu()->objectName(), QStringLiteral("MenuItemGame"));

    auto *owner = window.findChild<QMenu *>(menu);
    QVERIFY(owner);
    const QList<QAction *> entries = owner->actions();
    QCOMPARE(entries.size(), menu == QLatin1String("MenuItemGame") ? 5 : 2);
    QCOMPARE(entries[index]->objectName(), action);
    QCOMPARE(entries[index]->text(), text);
}

void TMainWindowTest::noShortcutsAndNothingDisabled()
{
    // No action has a keyboard shortcut, and none is ever disabled, playing or not.
    TShownWindow shown;
    const QList<QAction *> actions = shown.window.findChildren<QAction *>();
    QVERIFY(actions.size() >= 9);
    for (const char *step :
        {"", "ActionStartPlay", "ActionStopPlay", "ActionRandomize", "ActionClear"}) {
        if (*step)
            shown.action(step)->trigger();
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
    auto *exit = window.findChild<QAction *>(QStringLiteral("FileExit"));
    QVERIFY(exit);
    QCOMPARE(exit->toolTip(), QStringLiteral("Salir"));
    QCOMPARE(exit->statusTip(), QStringLiteral("Salir"));
    QCOMPARE(exit->property("category").toString(), QStringLiteral("File"));
}

void TMainWindowTest::startsAtDesignSizeCentred()
{
    // At creation the garden fills a 553 x 330 client area, centred on the work area.
    TShownWindow shown;
    QCOMPARE(shown.window.windowTitle(), QStringLiteral("Verdania"));
    QCOMPARE(shown.window.centralWidget(), shown.box());
    QCOMPARE(shown.box()->size(), DesignSize);
    QCOMPARE(shown.box()->sizeHint(), DesignSize);
    QVERIFY(shown.window.minimumSize() != shown.window.maximumSize());
    const QRect area = shown.window.screen()->availableGeometry();
    const QPoint offset = shown.window.frameGeometry().center() - area.center();
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
}

void TMainWindowTest::actionChangesGardenAndRepaintsLater_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<TGardenGrid>("expected");

    const TGardenGrid blinker = gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
    QTest::newRow("Clear") << "ActionClear" << TGardenGrid{};

    RestartRandomForTests();
    const int above = nextKind();
    const int below = nextKind();
    QTest::newRow("Step") << "ActionDoStep" << gridOf({{5, 4, above}, {5, 5, 2}, {5, 6, below}});

    // The model's own Randomize is the reference: the action must use it on the live garden.
    TGarden reference;
    reference.Cells = blinker;
    RestartRandomForTests();
    reference.Randomize();
    QTest::newRow("Randomize") << "ActionRandomize" << reference.Cells;
}

void TMainWindowTest::actionChangesGardenAndRepaintsLater()
{
    // Each game action changes the garden at once and asks for a repaint, never painting itself.
    QFETCH(QString, action);
    QFETCH(TGardenGrid, expected);

    TShownWindow shown;
    shown.cells() = gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    RestartRandomForTests();
    shown.window.findChild<QAction *>(action)->trigger();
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

    QTest::newRow("top-left corner") << DesignSize << QPoint(0, 0) << 1 << 1;
    QTest::newRow("last pixel of first cell") << DesignSize << QPoint(54, 32) << 1 << 1;
    QTest::newRow("first pixel of second cell") << DesignSize << QPoint(55, 33) << 2 << 2;
    QTest::newRow("last cell") << DesignSize << QPoint(549, 329) << 10 << 10;
    QTest::newRow("right strip left edge") << DesignSize << QPoint(550, 10) << 0 << 0;
    QTest::newRow("right strip right edge") << DesignSize << QPoint(552, 329) << 0 << 0;
    QTest::newRow("below the surface") << DesignSize << QPoint(10, 330) << 0 << 0;
    QTest::newRow("far below") << DesignSize << QPoint(10, 400) << 0 << 0;
    QTest::newRow("left of the surface") << DesignSize << QPoint(-1, 10) << 0 << 0;
    QTest::newRow("above the surface") << DesignSize << QPoint(10, -1) << 0 << 0;
    QTest::newRow("bottom strip") << QSize(557, 335) << QPoint(10, 331) << 0 << 0;
    QTest::newRow("above bottom strip") << QSize(557, 335) << QPoint(556, 329) << 0 << 0;
    QTest::newRow("last cell of grown surface") << QSize(557, 335) << QPoint(549, 329) << 10 << 10;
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
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QCOMPARE(shown.cells(), gridOf({{6, 7, kind}}));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QCOMPARE(shown.cells(), TGardenGrid{});
}

void TMainWindowTest::clickUsesPressPositionNotCursor()
{
    // The cell is the one under the click event, wherever the cursor is when it is handled;
    // other buttons, or a release without a press inside, toggle nothing.
    TShownWindow shown;
    QCursor::setPos(shown.box()->mapToGlobal(QPoint(500, 300)));
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(shown.cells()(1, 1) != 0);
    QCOMPARE(shown.cells()(10, 10), 0);

    ClearGrid(shown.cells());
    QTest::mouseClick(shown.box(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(shown.box(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(shown.cells(), TGardenGrid{});
}

void TMainWindowTest::timerStartsStoppedAndStartStartStopStops()
{
    // The play timer belongs to the window, beats once a second and only runs between Start and
    // Stop.
    TGameWindow window;
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QCOMPARE(timer->parent(), &window);
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isActive());
    window.findChild<QAction *>(QStringLiteral("ActionStopPlay"))->trigger();
    QVERIFY(!timer->isActive());
    window.findChild<QAction *>(QStringLiteral("ActionStartPlay"))->trigger();
    QVERIFY(timer->isActive());
    window.findChild<QAction *>(QStringLiteral("ActionStartPlay"))->trigger();
    QVERIFY(timer->isActive());
    window.findChild<QAction *>(QStringLiteral("ActionStopPlay"))->trigger();
    QVERIFY(!timer->isActive());
}

void TMainWindowTest::tickStepsGarden()
{
    // Every tick of the play timer is one generation, repainted.
    TShownWindow shown;
    shown.cells() = gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
    RestartRandomForTests();
    const int above = nextKind();
    const int below = nextKind();
    RestartRandomForTests();
    QSignalSpy ticks(shown.timer(), &QTimer::timeout);
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    shown.action("ActionStartPlay")->trigger();
    QVERIFY(ticks.wait(2000));
    shown.action("ActionStopPlay")->trigger();
    QCOMPARE(shown.cells(), gridOf({{5, 4, above}, {5, 5, 2}, {5, 6, below}}));
    QTRY_VERIFY(painted.count() > 0);
}

void TMainWindowTest::secondStartKeepsTheNextTick()
{
    // Start while playing keeps the running beat instead of beginning a new second.
    TGameWindow window;
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer"));
    QAction *start = window.findChild<QAction *>(QStringLiteral("ActionStartPlay"));
    start->trigger();
    QTest::qWait(400);
    start->trigger();
    QVERIFY(timer->isActive());
    QVERIFY2(timer->remainingTime() <= 700, qPrintable(QString::number(timer->remainingTime())));
}

void TMainWindowTest::timerTicksWhileAboutIsOpen()
{
    // The game keeps playing behind the modal About box.
    TShownWindow shown;
    shown.cells() = gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
    int ticksWithAboutOpen = 0;
    connect(shown.timer(), &QTimer::timeout, &shown.window, [&] {
        if (shown.window.findChild<TDialogAbout *>())
            ++ticksWithAboutOpen;
    });
    shown.action("ActionStartPlay")->trigger();
    QTimer::singleShot(1500, &shown.window, [&] {
        if (auto *dialog = shown.window.findChild<TDialogAbout *>())
            dialog->reject();
    });
    shown.action("MenuItemAbout")->trigger();
    shown.action("ActionStopPlay")->trigger();
    QVERIFY(ticksWithAboutOpen >= 1);
    QVERIFY(shown.cells()(5, 4) != 0);
    QCOMPARE(shown.cells()(4, 5), 0);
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
    shown.action("MenuItemAbout")->trigger();
    QVERIFY(seen);
    QVERIFY(visible);
    QVERIFY(modal);
    QVERIFY(active);
    QVERIFY(!shown.window.findChild<TDialogAbout *>());
}

void TMainWindowTest::aboutTextIsFreshAfterEdit()
{
    // The About text may be edited, and opening About again shows the text as written.
    TShownWindow shown;
    QString original;
    QString edited;
    QTimer::singleShot(0, &shown.window, [&] {
        auto *memo = shown.window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        original = memo->toPlainText();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("scribble"));
        edited = memo->toPlainText();
        memo->window()->close();
    });
    shown.action("MenuItemAbout")->trigger();
    QVERIFY(edited.contains(QStringLiteral("scribble")));
    QVERIFY(edited != original);

    QString reopened;
    QTimer::singleShot(0, &shown.window, [&] {
        auto *memo = shown.window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        reopened = memo->toPlainText();
        memo->window()->close();
    });
    shown.action("MenuItemAbout")->trigger();
    QCOMPARE(reopened, original);
    QVERIFY(reopened.startsWith(QStringLiteral("My engine is broken")));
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
    // Each flower is its kind's picture stretched over its cell from the top-left;
    // empty cells and the leftover strips show the window colour.
    QFETCH(QSize, surface);

    TShownWindow shown;
    shown.setSurfaceSize(surface);
    QCOMPARE(shown.box()->size(), surface);
    // Each kind once, plus kind 1 again far away, so the order of cells shows.
    shown.cells()
        = gridOf({{1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 4, 4}, {7, 9, 5}, {10, 10, 6}, {10, 1, 1}});
    const QImage image = shown.grabSurface();
    QCOMPARE(image.size(), surface);

    const int cw = surface.width() / GardenSize;
    const int ch = surface.height() / GardenSize;
    const QRgb background = shown.box()->palette().window().color().rgb();
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            const QRect cell(cw * (x - 1), ch * (y - 1), cw, ch);
            const int kind = shown.cells()(x, y);
            if (kind == 0) {
                QVERIFY2(allPixelsAre(image, cell, background),
                    qPrintable(QStringLiteral("empty %1,%2").arg(x).arg(y)));
            } else {
                const int difference = maxDifference(image, cell.topLeft(),
                    picture(kind, cell.size()), QRect(QPoint(), cell.size()));
                QVERIFY2(difference <= 8,
                    qPrintable(
                        QStringLiteral("cell %1,%2 differs by %3").arg(x).arg(y).arg(difference)));
            }
        }
    }
    const QRect board(0, 0, cw * GardenSize, ch * GardenSize);
    if (board.width() < surface.width())
        QVERIFY(allPixelsAre(image,
            QRect(board.width(), 0, surface.width() - board.width(), surface.height()),
            background));
    if (board.height() < surface.height())
        QVERIFY(allPixelsAre(image,
            QRect(0, board.height(), surface.width(), surface.height() - board.height()),
            background));
}

void TMainWindowTest::renderAtDoubleRatio()
{
    // At device pixel ratio 2 each flower is scaled from its source straight to physical pixels.
    TShownWindow shown;
    if (shown.box()->devicePixelRatioF() != 2.0)
        QSKIP("needs QT_SCALE_FACTOR=2");
    shown.cells() = gridOf({{2, 3, 4}, {9, 8, 1}});
    const QImage image = shown.grabSurface();
    QCOMPARE(image.size(), DesignSize * 2);

    const QSize physicalCell(110, 66);
    const QRect centre(
        QPoint(physicalCell.width() / 4, physicalCell.height() / 4), physicalCell / 2);
    for (const Flower &flower : flowersOf(shown.cells())) {
        const QPoint origin(
            (flower.x - 1) * physicalCell.width(), (flower.y - 1) * physicalCell.height());
        const int sharp = maxDifference(image, origin, picture(flower.kind, physicalCell), centre);
        const QImage blurred = picture(flower.kind, physicalCell / 2).scaled(physicalCell);
        const int soft = maxDifference(image, origin, blurred, centre);
        QVERIFY2(sharp <= 8, qPrintable(QString::number(sharp)));
        QVERIFY2(soft > sharp, qPrintable(QStringLiteral("%1 vs %2").arg(soft).arg(sharp)));
    }
    const QRgb background = shown.box()->palette().window().color().rgb();
    QVERIFY(allPixelsAre(image, QRect(QPoint(0, 0), physicalCell), background));
    QVERIFY(allPixelsAre(image, QRect(1100, 0, 6, 660), background));
}

void TMainWindowTest::exitEndsTheProgramWithZero()
{
    // Salir closes the window without a question, and the program ends with 0.
    TShownWindow shown;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, shown.action("FileExit"), &QAction::trigger);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!shown.window.isVisible());
}

QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
