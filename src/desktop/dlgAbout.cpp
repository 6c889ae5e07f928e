// SPDX-License-Identifier: MIT
#include "dlgAbout.h"

#include "ui_dlgAbout.h"

#include <QStyle>

TDialogAbout::TDialogAbout(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDialogAbout>())
{
    ui->setupUi(this);
    // The text reaches the edges; the button keeps a little room from them.
    const int gap = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    ui->Buttons->setContentsMargins(gap, gap, gap, gap);
    // A fixed place on the screen rather than centred over the game.
    move(318, 126);
}

TDialogAbout::~TDialogAbout() = default;
