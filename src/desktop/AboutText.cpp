// SPDX-License-Identifier: MIT
#include "AboutText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

TAboutText::TAboutText(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

int TAboutText::room() const
{
    const QTextCursor cursor = textCursor();
    // characterCount() counts the paragraph separator that ends the document.
    const int length = document()->characterCount() - 1;
    return std::max(0, MaxLength - length + (cursor.selectionEnd() - cursor.selectionStart()));
}

QString TAboutText::fitted(QString text, int room)
{
    if (text.size() > room) {
        if (room > 0 && text.at(room - 1).isHighSurrogate())
            --room;
        text.truncate(room);
    }
    return text;
}

bool TAboutText::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && !isReadOnly();
}

void TAboutText::insertFromMimeData(const QMimeData *source)
{
    // Qt 6.4 hands a middle click a null pointer where nobody owns the X11
    // selection, and its own insertion reads through it.
    if (!canInsertFromMimeData(source))
        return;
    const QString text = fitted(source->text(), room());
    if (text.isEmpty())
        return;
    textCursor().insertText(text);
    ensureCursorVisible();
}

void TAboutText::keyPressEvent(QKeyEvent *event)
{
    // A key that would add a character once the text is full adds nothing;
    // deleting, moving and shortcuts work as ever.
    const QString typed = event->text();
    const bool adds = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Return
                                              || event->key() == Qt::Key_Enter);
    if (adds && !(event->modifiers() & Qt::ControlModifier) && room() < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TAboutText::inputMethodEvent(QInputMethodEvent *event)
{
    const int available = room();
    if (event->commitString().size() > available)
        event->setCommitString(fitted(event->commitString(), available),
            event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}
