// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TDialogAbout;
}

class TDialogAbout : public QDialog {
    Q_OBJECT

public:
    explicit TDialogAbout(QWidget *parent = nullptr);
    // Defined in the .cpp, where Ui::TDialogAbout is a complete type, as unique_ptr's deleter
    // requires.
    ~TDialogAbout() override;

private:
    std::unique_ptr<Ui::TDialogAbout> ui;
};
