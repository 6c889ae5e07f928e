// SPDX-License-Identifier: MIT
#include "dlgAbout.h"

#include "MenuEntryAccessible.h"
#include "ui_dlgAbout.h"

#include <QStyle>
#include <QTextBlock>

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
    // Heard as the box opens: its title without "dot dot dot", and the whole
    // first paragraph, where the text itself is read by its first line on
    // the screen.
    setAccessibleName(spokenName(windowTitle()));
    setAccessibleDescription(ui->Memo1->document()->firstBlock().text());
}

TDialogAbout::~TDialogAbout() = default;
