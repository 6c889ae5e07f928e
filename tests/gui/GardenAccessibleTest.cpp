// SPDX-License-Identifier: MIT
#include "AppFacts.h"
#include "GardenAccessible.h"
#include "GardenPhrases.h"
#include "GardenTestSupport.h"
#include "MainWindow.h"
#include "PaintBox.h"
#include "Random.h"
#include "ShownWindow.h"

#include <QAccessible>
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <tuple>
#include <vector>

Q_DECLARE_METATYPE(TGardenGrid)

namespace {

// One of each kind, the rest empty.
const TGardenGrid KnownGarden
    = gridOf({{1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 4, 4}, {7, 9, 5}, {GardenSize, GardenSize, 6}});

// What a screen reader says for cell (x, y) with a flower of kind, 0 for none.
QString cellName(int x, int y, int kind)
{
    return QString::fromStdString(GardenPhrases::cell(x, y, kind));
}

// The table's name for a garden of count flowers.
QString summary(int count, bool playing)
{
    return QString::fromStdString(GardenPhrases::summary(count, playing));
}

// What Qt would be told, one entry per event: the cell (x, y), or (0, 0) for
// the table itself.
struct TSeenEvent {
    QAccessible::Event type;
    int x;
    int y;
    // Readable in a failure message: "NameChanged 3,4".
    QString toString() const
    {
        const char *name = type == QAccessible::NameChanged ? "NameChanged"
            : type == QAccessible::StateChanged             ? "CheckedChanged"
            : type == QAccessible::Focus                    ? "Focus"
                                                            : "Other";
        return QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(x).arg(y);
    }
};

QStringList listed(const std::vector<TSeenEvent> &events)
{
    QStringList list;
    for (const TSeenEvent &event : events)
        list.append(event.toString());
    return list;
}

std::vector<TSeenEvent> &seenEvents()
{
    static std::vector<TSeenEvent> events;
    return events;
}

QAccessibleInterface *&watchedTable()
{
    static QAccessibleInterface *table = nullptr;
    return table;
}

int &eventsSent()
{
    static int count = 0;
    return count;
}

// Counts what Qt would pass on, from any object.
void countEvent(QAccessibleEvent *)
{
    ++eventsSent();
}

void recordEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || !watchedTable())
        return;
    QAccessible::Event type = event->type();
    // A state change counts only as the checked change the cells send.
    if (type == QAccessible::StateChanged
        && !static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().checked)
        return;
    if (iface == watchedTable()) {
        seenEvents().push_back({type, 0, 0});
    } else if (iface->parent() == watchedTable()) {
        const int index = watchedTable()->indexOfChild(iface);
        seenEvents().push_back({type, index % GardenSize + 1, index / GardenSize + 1});
    }
}

// What assistive technology would hear if it were listening; the platform is
// told it is, which offscreen nobody else does.
void setListening(bool listening)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
    QCOMPARE(QAccessible::isActive(), listening);
}

QRgb backgroundOf(const QWidget *widget)
{
    return widget->palette().window().color().rgb() & 0xffffff;
}

int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == colour)
                ++count;
    return count;
}

// The pixels in a one-pixel ring around area, inside the image, that are not colour.
int ringPixelsNotOf(const QImage &image, const QRect &area, QRgb colour)
{
    const QRect around = area.adjusted(-1, -1, 1, 1) & image.rect();
    int count = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!area.contains(x, y) && (image.pixel(x, y) & 0xffffff) != colour)
                ++count;
    return count;
}

// The window with the garden's accessible table, as a screen reader finds it.
class TShownGarden : public TShownWindow {
public:
    TShownGarden()
        : table(QAccessible::queryAccessibleInterface(box()))
    { }

    QAction *actionNamed(const char *name)
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    QAccessibleInterface *cell(int x, int y)
    {
        return table->child((y - 1) * GardenSize + (x - 1));
    }

    QAccessibleInterface *table = nullptr;
};

} // namespace

class TGardenAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void boardIsAListNamedGarden();
    void cellNamesAndStates_data();
    void cellNamesAndStates();
    void cellsNeverTakeAFreedId();
    void extentsAreThePaintedCells_data();
    void extentsAreThePaintedCells();
    void toggleDoesWhatAClickDoes_data();
    void toggleDoesWhatAClickDoes();
    void changedCellsAreAnnounced_data();
    void changedCellsAreAnnounced();
    void playingIsAnnouncedOnce();
    void arrowsMoveTheAccessibleFocus();
    void noFocusReachesADestroyedWindow();
};

void TGardenAccessibleTest::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    watchedTable() = nullptr;
    seenEvents().clear();
    setListening(false);
}

void TGardenAccessibleTest::boardIsAListNamedGarden()
{
    // The surface is a square grid of the garden's cells whose name sums the garden up: how many
    // flowers grow and whether the game plays.
    TShownGarden shown;
    QAccessibleInterface *table = shown.table;
    QVERIFY(table && table->isValid());
    // A list of cells: a table Orca reads a whole row of on every Up and
    // Down, a table with no table interface it takes for layout and never
    // names, and a panel's labels it seeks through every cell.
    QCOMPARE(table->role(), QAccessible::List);
    QCOMPARE(table->childCount(), GardenSize * GardenSize);
    QVERIFY(!table->tableInterface());
    QCOMPARE(table->text(QAccessible::Name), summary(0, false));
    QVERIFY(table->text(QAccessible::Description).isEmpty());

    shown.cells() = KnownGarden;
    shown.actionNamed("ActionStartPlay")->trigger();
    QCOMPARE(table->text(QAccessible::Name), summary(6, true));
    shown.actionNamed("ActionStopPlay")->trigger();
    shown.cells() = gridOf({{5, 5, 2}});
    QCOMPARE(table->text(QAccessible::Name), summary(1, false));

    // The window is the table's parent, and the menus are still there beside it.
    QAccessibleInterface *window = table->parent();
    QVERIFY(window);
    QVERIFY(window->indexOfChild(table) >= 0);
}

void TGardenAccessibleTest::cellNamesAndStates_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("name");

    const int last = GardenSize;
    QTest::newRow("kind 1") << 1 << 1 << cellName(1, 1, 1);
    QTest::newRow("kind 2") << 2 << 1 << cellName(2, 1, 2);
    QTest::newRow("kind 3") << 3 << 2 << cellName(3, 2, 3);
    QTest::newRow("kind 4") << 4 << 4 << cellName(4, 4, 4);
    QTest::newRow("kind 5, row and column differ") << 7 << 9 << cellName(7, 9, 5);
    QTest::newRow("kind 6, last cell") << last << last << cellName(last, last, 6);
    QTest::newRow("empty, first row") << 3 << 1 << cellName(3, 1, 0);
    QTest::newRow("empty, transposed flower") << 9 << 7 << cellName(9, 7, 0);
    QTest::newRow("empty, last column") << last << 1 << cellName(last, 1, 0);
}

void TGardenAccessibleTest::cellNamesAndStates()
{
    // Each cell is a checkable table cell, named after its place and flower and
    // checked while a flower grows there; its index follows its place.
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, name);

    TShownGarden shown;
    shown.cells() = KnownGarden;
    QAccessibleInterface *cell = shown.cell(x, y);
    QVERIFY(cell && cell->isValid());
    const int index = (y - 1) * GardenSize + (x - 1);
    QCOMPARE(shown.table->child(index), cell);
    QCOMPARE(shown.table->indexOfChild(cell), index);
    QCOMPARE(cell->parent(), shown.table);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QVERIFY(cell->state().checkable);
    QVERIFY(cell->state().focusable);
    QCOMPARE(bool(cell->state().focused), x == 1 && y == 1);
    QCOMPARE(bool(cell->state().checked), KnownGarden(x, y) != 0);
    QVERIFY(cell->actionInterface());
    QCOMPARE(cell->actionInterface()->actionNames(),
        QStringList({QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::toggleAction()}));

    // The name follows the garden, with no stale copy in between.
    shown.cells()(x, y) = KnownGarden(x, y) == 0 ? 6 : 0;
    QVERIFY(cell->text(QAccessible::Name) != name);
    QCOMPARE(bool(cell->state().checked), KnownGarden(x, y) == 0);
}

void TGardenAccessibleTest::cellsNeverTakeAFreedId()
{
    // A screen reader knows an object by its id and keeps its role: a cell
    // made, or made anew by a toggle, after About's views were freed must
    // not take one of their ids, which Qt 5 hands out again.
    TShownGarden shown;
    auto *table = dynamic_cast<TGardenAccessible *>(shown.table);
    QVERIFY(table);
    QVERIFY(table->cell(4, 4));
    for (const bool renewed : {false, true}) {
        auto *gone = new QWidget;
        const QAccessible::Id freed = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(gone));
        delete gone;
        QAccessibleInterface *cell = renewed ? table->renewCell(4, 4) : table->cell(3, 3);
        QVERIFY(cell);
        QVERIFY(QAccessible::uniqueId(cell) != freed);
    }
}

void TGardenAccessibleTest::extentsAreThePaintedCells_data()
{
    QTest::addColumn<QSize>("surface");

    QTest::newRow("design size") << QSize(DesignWidth, DesignHeight);
    QTest::newRow("grown, with both strips") << QSize(617, 404);
    QTest::newRow("shrunk") << QSize(301, 207);
}

void TGardenAccessibleTest::extentsAreThePaintedCells()
{
    // A cell's extents are where it is painted, on screen, at any size and
    // device pixel ratio (the ratio set by QT_SCALE_FACTOR); a point hits the
    // cell under it, and nothing in the leftover strips.
    QFETCH(QSize, surface);

    TShownGarden shown;
    const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    QCOMPARE(shown.box()->devicePixelRatioF(), ratio);
    shown.setSurfaceSize(surface);
    QCOMPARE(shown.box()->size(), surface);
    shown.cells() = gridOf({{1, 1, 1}, {4, 6, 4}, {GardenSize, GardenSize, 6}});

    const int cw = surface.width() / GardenSize;
    const int ch = surface.height() / GardenSize;
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            const QRect painted(cw * (x - 1), ch * (y - 1), cw, ch);
            const QRect onScreen(shown.box()->mapToGlobal(painted.topLeft()), painted.size());
            QAccessibleInterface *cell = shown.cell(x, y);
            QCOMPARE(cell->rect(), onScreen);
            QCOMPARE(shown.table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
            QCOMPARE(shown.table->childAt(onScreen.left(), onScreen.top()), cell);
            QCOMPARE(shown.table->childAt(onScreen.right(), onScreen.bottom()), cell);
        }
    }
    const QPoint board = shown.box()->mapToGlobal(QPoint(cw * GardenSize, ch * GardenSize));
    const QPoint corner
        = shown.box()->mapToGlobal(QPoint(surface.width() - 1, surface.height() - 1));
    const QPoint origin = shown.box()->mapToGlobal(QPoint(0, 0));
    if (board.x() <= corner.x())
        QCOMPARE(shown.table->childAt(board.x(), origin.y()), nullptr);
    if (board.y() <= corner.y())
        QCOMPARE(shown.table->childAt(origin.x(), board.y()), nullptr);
    QCOMPARE(shown.table->childAt(origin.x() - 1, origin.y()), nullptr);

    // In the physical pixels painted, a flower covers its extents and stops at
    // their edge: no background inside, only background one pixel outside.
    const QImage image = shown.box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), surface * ratio);
    const QRgb background = backgroundOf(shown.box());
    for (const Flower &flower : flowersOf(shown.cells())) {
        const QRect extents = shown.cell(flower.x, flower.y)->rect();
        const QRectF local(shown.box()->mapFromGlobal(extents.topLeft()), extents.size());
        const QRectF physical(local.topLeft() * ratio, local.size() * ratio);
        // Where an edge falls between pixels, that pixel may go either way.
        QCOMPARE(
            countPixels(image, physical.toAlignedRect().adjusted(1, 1, -1, -1), background), 0);
        QCOMPARE(ringPixelsNotOf(image, physical.toAlignedRect(), background), 0);
    }
}

void TGardenAccessibleTest::toggleDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");

    QTest::newRow("Toggle plants") << QAccessibleActionInterface::toggleAction() << 0;
    QTest::newRow("Press plants") << QAccessibleActionInterface::pressAction() << 0;
    QTest::newRow("Toggle removes") << QAccessibleActionInterface::toggleAction() << 3;
    QTest::newRow("Press removes") << QAccessibleActionInterface::pressAction() << 5;
}

void TGardenAccessibleTest::toggleDoesWhatAClickDoes()
{
    // Toggle and Press change the garden exactly as a click on the cell does,
    // drawing as much from the generator, and only ask for a repaint.
    QFETCH(QString, action);
    QFETCH(int, kind);

    TShownGarden shown;
    const int x = 6;
    const int y = 3;
    const TGardenGrid start = gridOf({{x, y, kind}, {2, 8, 1}});

    shown.cells() = start;
    RestartRandomForTests();
    const QRect cellOnScreen = shown.cell(x, y)->rect();
    QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier,
        shown.box()->mapFromGlobal(cellOnScreen.center()));
    const TGardenGrid clicked = shown.cells();
    const int drawAfterClick = nextKind();
    QVERIFY(clicked != start);

    shown.cells() = start;
    RestartRandomForTests();
    QSignalSpy painted(shown.box(), &TPaintBox::paint);
    shown.cell(x, y)->actionInterface()->doAction(action);
    QCOMPARE(shown.cells(), clicked);
    QCOMPARE(nextKind(), drawAfterClick);
    QCOMPARE(painted.count(), 0);
    QTRY_VERIFY(painted.count() > 0);
}

void TGardenAccessibleTest::changedCellsAreAnnounced_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<TGardenGrid>("start");
    QTest::addColumn<QStringList>("expected");

    const TGardenGrid blinker = gridOf({{4, 5, 1}, {5, 5, 2}, {6, 5, 3}});
    const QStringList summary = {QStringLiteral("NameChanged 0,0")};
    QTest::newRow("Randomize") << "ActionRandomize" << blinker << summary;
    QTest::newRow("Randomize, full garden") << "ActionRandomize" << [] {
        TGardenGrid full;
        for (int x = 1; x <= GardenSize; ++x)
            for (int y = 1; y <= GardenSize; ++y)
                full(x, y) = (x + y) % FlowerKindCount + 1;
        return full;
    }() << summary;
    QTest::newRow("Step") << "ActionDoStep" << blinker << summary;
    QTest::newRow("Step, still life")
        << "ActionDoStep" << gridOf({{2, 2, 1}, {3, 2, 2}, {2, 3, 3}, {3, 3, 4}}) << summary;
    QTest::newRow("Clear") << "ActionClear" << KnownGarden << summary;
    QTest::newRow("Tick") << "Timer" << blinker << summary;
    // Where the keyboard is, the toggled cell comes back as a new focus.
    QTest::newRow("Space") << "Space" << blinker << (summary + QStringList{"Focus 1,1"});
    QTest::newRow("Click") << "Click" << blinker << (summary + QStringList{"Focus 5,5"});
    QTest::newRow("Toggle action") << "Toggle" << blinker << (summary + QStringList{"Focus 5,4"});
    QTest::newRow("Toggle action, focus elsewhere")
        << "Toggle elsewhere" << blinker
        << (summary + QStringList{"NameChanged 5,4", "CheckedChanged 5,4"});
}

void TGardenAccessibleTest::changedCellsAreAnnounced()
{
    // However many cells an operation changes, it sends one summary change for
    // the whole garden; a toggle adds the cell's new state, as a new focus
    // where the keyboard is on it.
    QFETCH(QString, action);
    QFETCH(TGardenGrid, start);
    QFETCH(QStringList, expected);

    TShownGarden shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QVERIFY(shown.box()->hasFocus());
    shown.cells() = start;
    setListening(true);
    watchedTable() = shown.table;
    // Start and Stop have their own announcement: heard only around the tick.
    QSignalSpy ticks(shown.timer(), &QTimer::timeout);
    if (action == QLatin1String("Timer"))
        shown.actionNamed("ActionStartPlay")->trigger();
    if (action == QLatin1String("Toggle elsewhere")) {
        shown.box()->clearFocus();
        QTest::qWait(10);
    }
    QAccessibleInterface *focusBefore = shown.cell(1, 1);
    const QString nameBefore = focusBefore->text(QAccessible::Name);
    // What the showing still had to say is not the operation's.
    QTest::qWait(10);
    QAccessible::installUpdateHandler(recordEvent);
    RestartRandomForTests();
    if (action == QLatin1String("Timer")) {
        QVERIFY(ticks.wait(2000));
        QAccessible::installUpdateHandler(nullptr);
        shown.actionNamed("ActionStopPlay")->trigger();
    } else if (action.startsWith(QLatin1String("Toggle"))) {
        shown.cell(5, 4)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else if (action == QLatin1String("Click")) {
        QTest::mouseClick(shown.box(), Qt::LeftButton, Qt::NoModifier,
            shown.box()->mapFromGlobal(shown.cell(5, 5)->rect().center()));
    } else if (action == QLatin1String("Space")) {
        QTest::keyClick(shown.box(), Qt::Key_Space);
    } else {
        shown.actionNamed(qPrintable(action))->trigger();
    }
    QAccessible::installUpdateHandler(nullptr);
    QVERIFY(shown.cells() != start || action == QLatin1String("ActionDoStep"));
    QCOMPARE(listed(seenEvents()), expected);

    if (action == QLatin1String("Space")) {
        // The focus is a new view of the same cell, telling its new state.
        QAccessibleInterface *renewed = shown.cell(1, 1);
        QVERIFY(renewed != focusBefore);
        QVERIFY(renewed->text(QAccessible::Name) != nameBefore);
        QVERIFY(renewed->state().focused);
        QCOMPARE(shown.table->indexOfChild(renewed), 0);
        QCOMPARE(shown.table->focusChild(), renewed);
    }
}

void TGardenAccessibleTest::arrowsMoveTheAccessibleFocus()
{
    // Each arrow makes the cell it reaches the one focused cell and says so
    // once; when the focus comes back to the garden, the current cell is
    // announced after the surface, so it is the last focus a reader hears.
    TShownGarden shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    setListening(true);
    watchedTable() = shown.table;
    QTest::qWait(10);
    QAccessible::installUpdateHandler(recordEvent);
    const int last = GardenSize;
    const std::vector<std::tuple<Qt::Key, int, int>> moves
        = {{Qt::Key_Right, 2, 1}, {Qt::Key_Down, 2, 2}, {Qt::Key_Left, 1, 2},
            {Qt::Key_Left, last, 2}, {Qt::Key_Up, last, 1}, {Qt::Key_Up, last, last}};
    for (const auto &[key, x, y] : moves) {
        seenEvents().clear();
        QTest::keyClick(shown.box(), key);
        QCOMPARE(listed(seenEvents()), QStringList{QStringLiteral("Focus %1,%2").arg(x).arg(y)});
        QCOMPARE(shown.table->focusChild(), shown.cell(x, y));
        for (int cx = 1; cx <= GardenSize; ++cx)
            for (int cy = 1; cy <= GardenSize; ++cy)
                QCOMPARE(bool(shown.cell(cx, cy)->state().focused), cx == x && cy == y);
    }

    shown.box()->clearFocus();
    QTest::qWait(10);
    QCOMPARE(shown.table->focusChild(), nullptr);
    QVERIFY(!shown.cell(last, last)->state().focused);
    seenEvents().clear();
    shown.box()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!seenEvents().empty() && seenEvents().back().x != 0);
    QCOMPARE(
        listed(seenEvents()), QStringList({"Focus 0,0", QStringLiteral("Focus %1,%1").arg(last)}));
}

void TGardenAccessibleTest::noFocusReachesADestroyedWindow()
{
    // A window destroyed with the focus just arriving in its garden sends
    // nothing afterwards, and touches nothing freed (the sanitizer build).
    setListening(true);
    auto *shown = new TShownGarden;
    QVERIFY(QTest::qWaitForWindowActive(&shown->window));
    QTest::keyClick(shown->box(), Qt::Key_Right);
    shown->box()->clearFocus();
    shown->box()->setFocus();
    delete shown;
    eventsSent() = 0;
    QAccessible::installUpdateHandler(countEvent);
    QTest::qWait(50);
    QCOMPARE(eventsSent(), 0);
}

void TGardenAccessibleTest::playingIsAnnouncedOnce()
{
    // Start and Stop each change the summary once; a second Start or Stop
    // changes nothing and says nothing.
    TShownGarden shown;
    setListening(true);
    watchedTable() = shown.table;
    QAccessible::installUpdateHandler(recordEvent);
    const std::vector<std::pair<const char *, int>> steps = {{"ActionStartPlay", 1},
        {"ActionStartPlay", 1}, {"ActionStopPlay", 2}, {"ActionStopPlay", 2}};
    for (const auto &[action, events] : steps) {
        shown.actionNamed(action)->trigger();
        QCOMPARE(int(seenEvents().size()), events);
        QCOMPARE(seenEvents().back().type, QAccessible::NameChanged);
        QCOMPARE(seenEvents().back().x, 0);
    }
}

QTEST_MAIN(TGardenAccessibleTest)
#include "GardenAccessibleTest.moc"
