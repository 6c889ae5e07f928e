// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "AppFacts.h"
#include "GardenAccessible.h"
#include "GardenAnnouncer.h"
#include "MenuEntryAccessible.h"
#include "dlgAbout.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The work area of the window's screen; without a screen, SIZE at the origin.
QRect workArea(const QWidget &window, QSize size)
{
    const QScreen *target = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return target ? target->availableGeometry() : QRect(QPoint(), size);
}

// Placed by hand: without a window manager nobody else centres it. A size
// too large for the screen shrinks to what it holds, frame and all.
void centreOnScreen(QWidget &window, QSize size)
{
    const QRect area = workArea(window, size);
    // The frame, where the platform already knows it, needs room too.
    const QSize client = size.boundedTo(area.size() - (window.frameSize() - window.size()));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, area));
}

} // namespace

TGameWindow::TGameWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TGameWindow>())
{
    // Before setupUi: Qt keeps the first accessible view made for the surface.
    installGardenAccessibility(TPaintBox::staticMetaObject);
    installMenuEntryAccessibility();
    ui->setupUi(this);
    setGardenBoard(ui->PaintBox, this);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(PlayIntervalMs);
    connect(Timer, &QTimer::timeout, this, &TGameWindow::UpdateGarden);

    // Render covers every pixel, so Qt need not clear the surface first.
    ui->PaintBox->setAttribute(Qt::WA_OpaquePaintEvent);

    // Escape in a menu leaves Qt's menu bar holding the keyboard, unseen
    // where the mouse opened the menu: the next arrow would open a menu.
    for (QMenu *menu : {ui->MenuItemProgram, ui->MenuItemGame})
        menu->installEventFilter(this);

    FormCreate();
    placeAtStart();
    // The garden is what the player plays: the keyboard starts there.
    ui->PaintBox->setFocus();
}

TGameWindow::~TGameWindow()
{
    // The surface outlives this body; focus moving as the widgets go must
    // not reach a window whose garden is gone.
    ui->PaintBox->disconnect(this);
    setGardenBoard(ui->PaintBox, nullptr);
    Timer->stop();
    FormDestroy();
}

TGarden &TGameWindow::garden()
{
    return *Garden;
}

const TGardenGrid &TGameWindow::cells() const
{
    return Garden->Cells;
}

bool TGameWindow::isPlaying() const
{
    return Timer->isActive();
}

QPoint TGameWindow::currentCell() const
{
    return CurrentCell;
}

void TGameWindow::placeAtStart()
{
    // The garden's design size below the menu bar, in logical pixels, so
    // high-DPI scaling grows it with the screen.
    const QSize client = ui->PaintBox->sizeHint();
    const int menuHeight = ui->MainMenu->heightForWidth(client.width());
    const QSize size(client.width(),
        client.height() + (menuHeight > 0 ? menuHeight : ui->MainMenu->sizeHint().height()));
    centreOnScreen(*this, size);
}

bool TGameWindow::eventFilter(QObject *watched, QEvent *event)
{
    // As in GTK's menus, which a desktop's keyboard players know: Escape
    // closes the menu and the keyboard is back where it was, the garden.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier)
        QTimer::singleShot(0, this, [this] {
            // The window's own focus: it need not be the active one by now.
            if (focusWidget() != ui->MainMenu)
                return;
            // The menu bar's own way out, which leaves its keyboard mode;
            // it knows no place to give the focus back to after a popup.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(ui->MainMenu, &escape);
            ui->PaintBox->setFocus(Qt::OtherFocusReason);
        });
    return QMainWindow::eventFilter(watched, event);
}

void TGameWindow::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Qt applies -geometry to the native window as it is shown, before the
    // widget hears of it; one the screen cannot hold, or one off the
    // screens, is fitted to the screen before anything is drawn.
    const QWindow *native = windowHandle();
    if (!visible || !native)
        return;
    const QRect shown = native->geometry();
    const QRect framed(
        shown.topLeft() - (geometry().topLeft() - pos()), shown.size() + frameSize() - size());
    const QRect room = workArea(*this, framed.size());
    const QScreen *target = native->screen();
    const QRect screens = target ? target->availableVirtualGeometry() : room;
    if (framed.width() > room.width() || framed.height() > room.height()
        || !screens.contains(framed)) {
        // The widget still holds the place it had before -geometry: moving
        // there again would move nothing.
        setGeometry(shown);
        centreOnScreen(*this, shown.size());
    }
    // Nor does it grow past the screens later: each pixel of it is memory,
    // and time for every step drawn.
    setMaximumSize(screens.size());
}

void TGameWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // With no window manager nothing holds the window to its maximum size:
    // sized back before anything is drawn at the size asked for.
    const QSize bounded = size().boundedTo(maximumSize());
    if (bounded != size())
        resize(bounded);
}

QSize TGameWindow::cellSize() const
{
    // Integer division: QSize's operator/ would round, and a cell may not
    // reach into the leftover strips.
    return QSize(ui->PaintBox->width() / GardenSize, ui->PaintBox->height() / GardenSize);
}

QRect TGameWindow::cellRect(QSize cellPixels, int x, int y)
{
    return QRect(QPoint(cellPixels.width() * (x - 1), cellPixels.height() * (y - 1)), cellPixels);
}

QRect TGameWindow::cellRect(int x, int y) const
{
    return cellRect(cellSize(), x, y);
}

template<typename Operation>
void TGameWindow::changeGarden(Operation operation)
{
    operation(*Garden);
    ui->PaintBox->update();
    announceGardenSummary(ui->PaintBox);
}

QPoint TGameWindow::cellAt(QPoint pos) const
{
    const QSize cellPixels = cellSize();
    if (cellPixels.isEmpty() || pos.x() < 0 || pos.y() < 0)
        return {};
    const int x = pos.x() / cellPixels.width() + 1;
    const int y = pos.y() / cellPixels.height() + 1;
    // The leftover strips at the right and bottom belong to no cell.
    if (x > GardenSize || y > GardenSize)
        return {};
    return {x, y};
}

void TGameWindow::toggleCell(int x, int y)
{
    CurrentCell = QPoint(x, y);
    changeGarden([x, y](TGarden &garden) { garden.Toggle(x, y); });
    announceToggledCell(ui->PaintBox, CurrentCell);
}

void TGameWindow::FormCreate()
{
    Garden = std::make_unique<TGarden>();
    ClearGrid(Garden->Cells);
}

void TGameWindow::FormDestroy()
{
    Garden.reset();
}

void TGameWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // Qt quits only once no window is left, and a menu still open or an
    // About that arrives with the close would keep it waiting, windowless.
    // Every event loop ends, About's too.
    QCoreApplication::exit(0);
}

void TGameWindow::MenuItemAboutClick()
{
    // A pick that came in one batch with the window's close opens nothing.
    if (!isVisible())
        return;
    // On the stack, so it is freed however exec() ends.
    TDialogAbout dialog(this);
    dialog.exec();
}

void TGameWindow::Render()
{
    TPaintBox *box = ui->PaintBox;
    QPainter painter(box);
    const QSize cellPixels = cellSize();

    // The background goes only where no flower will cover it, so a full board
    // writes each pixel once instead of twice.
    QRegion background(box->rect());
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            if (Garden->Cells(x, y) != 0)
                background -= cellRect(cellPixels, x, y); // empty when cells have no size
    for (const QRect &area : background)
        painter.fillRect(area, box->palette().window());

    if (cellPixels.isEmpty())
        return;
    TFlowerImages::TPaintPass flowers(FlowerImages);
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            const int kind = Garden->Cells(x, y);
            if (kind != 0)
                flowers.Draw(painter, cellRect(cellPixels, x, y), kind);
        }
    }
    if (ShowFocusRing && box->hasFocus())
        drawFocusRing(painter, cellRect(cellPixels, CurrentCell.x(), CurrentCell.y()));
}

void TGameWindow::drawFocusRing(QPainter &painter, const QRect &cell)
{
    // Bands of whole logical pixels, so they cover whole device pixels at
    // any ratio; thinner in a tiny cell, so some flower stays visible.
    const int band = std::max(1, std::min({2, cell.width() / 8, cell.height() / 8}));
    const auto frame = [&painter](const QRect &outer, int width, const QColor &colour) {
        const QRect inner = outer.adjusted(width, width, -width, -width);
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
        painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), width), colour);
        painter.fillRect(QRect(outer.left(), inner.top(), width, inner.height()), colour);
        painter.fillRect(QRect(inner.right() + 1, inner.top(), width, inner.height()), colour);
    };
    frame(cell, band, Qt::black);
    frame(cell.adjusted(band, band, -band, -band), band, Qt::white);
}

void TGameWindow::ActionRandomizeExecute()
{
    changeGarden([](TGarden &garden) { garden.Randomize(); });
}

void TGameWindow::ActionClearExecute()
{
    changeGarden([](TGarden &garden) { ClearGrid(garden.Cells); });
}

void TGameWindow::StartPlay()
{
    // QTimer::start() on a running timer would restart the interval.
    if (Timer->isActive())
        return;
    Timer->start();
    announceGardenSummary(ui->PaintBox);
}

void TGameWindow::StopPlay()
{
    if (!Timer->isActive())
        return;
    Timer->stop();
    announceGardenSummary(ui->PaintBox);
}

void TGameWindow::UpdateGarden()
{
    changeGarden([](TGarden &garden) { garden.Step(); });
}

void TGameWindow::PaintBoxClick(QPoint pos)
{
    // A mouse player sees the garden as ever: no ring.
    const bool ringShown = std::exchange(ShowFocusRing, false);
    const QPoint cell = cellAt(pos);
    if (!cell.isNull())
        toggleCell(cell.x(), cell.y());
    else if (ringShown)
        ui->PaintBox->update();
}

void TGameWindow::PaintBoxArrow(int dx, int dy)
{
    // Around the edges, as the garden itself wraps.
    const auto wrap = [](int at, int by) {
        return (at - 1 + by + GardenSize) % GardenSize + 1;
    };
    CurrentCell = QPoint(wrap(CurrentCell.x(), dx), wrap(CurrentCell.y(), dy));
    ShowFocusRing = true;
    ui->PaintBox->update();
    announceCurrentCell(ui->PaintBox, CurrentCell);
}

void TGameWindow::PaintBoxActivate()
{
    ShowFocusRing = true;
    toggleCell(CurrentCell.x(), CurrentCell.y());
}

void TGameWindow::PaintBoxFocused()
{
    announceCurrentCell(ui->PaintBox, CurrentCell);
}
