// SPDX-License-Identifier: MIT
#pragma once

#include "AppFacts.h"

#include <QPlainTextEdit>

// About's editable text. Tab moves on as in a form; what reaches it from the
// clipboard, the X11 selection or a drop is plain text or nothing; and the
// whole text holds at most MaxLength characters, since Qt lays out a line
// without spaces in time that grows with the square of its length: a long
// paste would freeze the game behind the dialog.
class TAboutText : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int MaxLength = AboutMaxLength;

    explicit TAboutText(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // How many characters may still come in, where the selection makes way.
    int room() const;
    // TEXT cut to ROOM characters, never between the halves of a surrogate pair.
    static QString fitted(QString text, int room);
};
