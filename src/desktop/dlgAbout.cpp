// SPDX-License-Identifier: MIT
#include "dlgAbout.h"

#include "ui_dlgAbout.h"

TDialogAbout::TDialogAbout(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDialogAbout>())
{
    ui->setupUi(this);
    // A fixed place on the screen rather than centred over the game.
    move(318, 126);
}

TDialogAbout::~TDialogAbout() = default;
