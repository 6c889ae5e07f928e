// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "dlgAbout.h"
#include "ui_MainWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTimer>

TGameWindow::TGameWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TGameWindow>())
{
    ui->setupUi(this);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TGameWindow::UpdateGarden);

    // Render covers every pixel, so Qt need not clear the surface first.
    ui->PaintBox->setAttribute(Qt::WA_OpaquePaintEvent);

    FormCreate();
    placeAtStart();
}

TGameWindow::~TGameWindow()
{
    FormDestroy();
}

TGarden &TGameWindow::garden()
{
    return *Garden;
}

void TGameWindow::placeAtStart()
{
    // The garden's design size below the menu bar, in logical pixels, so
    // high-DPI scaling grows it with the screen.
    const QSize client = ui->PaintBox->sizeHint();
    const int menuHeight = ui->MainMenu->heightForWidth(client.width());
    const QSize size(client.width(),
        client.height() + (menuHeight > 0 ? menuHeight : ui->MainMenu->sizeHint().height()));
    // Placed by hand: without a window manager nobody else centres it.
    const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = target ? target->availableGeometry() : QRect(QPoint(), size);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

QSize TGameWindow::cellSize() const
{
    // Integer division: QSize's operator/ would round, and a cell may not
    // reach into the leftover strips.
    return QSize(ui->PaintBox->width() / GardenSize, ui->PaintBox->height() / GardenSize);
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

void TGameWindow::MenuItemAboutClick()
{
    // On the stack, so it is freed however exec() ends.
    TDialogAbout dialog(this);
    dialog.exec();
}

void TGameWindow::Render()
{
    TPaintBox *box = ui->PaintBox;
    QPainter painter(box);
    const QSize cellPixels = cellSize();
    const int cw = cellPixels.width();
    const int ch = cellPixels.height();
    const auto cell = [cw, ch](int x, int y) {
        return QRect(cw * (x - 1), ch * (y - 1), cw, ch);
    };

    // The background goes only where no flower will cover it, so a full board
    // writes each pixel once instead of twice.
    QRegion background(box->rect());
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            if (Garden->Cells(x, y) != 0)
                background -= cell(x, y); // empty when cells have no size
    for (const QRect &area : background)
        painter.fillRect(area, box->palette().window());

    if (cw == 0 || ch == 0)
        return;
    TFlowerImages::TPaintPass flowers(FlowerImages);
    for (int x = 1; x <= GardenSize; ++x) {
        for (int y = 1; y <= GardenSize; ++y) {
            const int kind = Garden->Cells(x, y);
            if (kind != 0)
                flowers.Draw(painter, cell(x, y), kind);
        }
    }
}

void TGameWindow::ActionRandomizeExecute()
{
    Garden->Randomize();
    ui->PaintBox->update();
}

void TGameWindow::ActionClearExecute()
{
    ClearGrid(Garden->Cells);
    ui->PaintBox->update();
}

void TGameWindow::StartPlay()
{
    // QTimer::start() on a running timer would restart the interval.
    if (!Timer->isActive())
        Timer->start();
}

void TGameWindow::StopPlay()
{
    Timer->stop();
}

void TGameWindow::UpdateGarden()
{
    Garden->Step();
    ui->PaintBox->update();
}

void TGameWindow::PaintBoxClick(QPoint pos)
{
    const QSize cellPixels = cellSize();
    const int cw = cellPixels.width();
    const int ch = cellPixels.height();
    // The surface reports only clicks inside it, so pos is never negative.
    if (cw == 0 || ch == 0)
        return;
    const int x = pos.x() / cw + 1;
    const int y = pos.y() / ch + 1;
    // The leftover strips at the right and bottom belong to no cell.
    if (x > GardenSize || y > GardenSize)
        return;
    Garden->Toggle(x, y);
    ui->PaintBox->update();
}
