// SPDX-License-Identifier: MIT
#include "AboutText.h"
#include "dlgAbout.h"
#include "AppFacts.h"
#include "MainWindow.h"
#include "ShownWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

namespace {

QPlainTextEdit *memoOf(const QWidget *dialog)
{
    return dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
}

// The text as the form describes it: what a dialog nobody has touched shows.
QString storedText()
{
    const TDialogAbout fresh;
    return memoOf(&fresh)->toPlainText();
}

} // namespace

class TDialogAboutTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFormsTextFromItsTop();
    void textNamesWhatTheWindowHas();
    void storedTextAtEveryOpening();
    void windowPlaceAndSize();
    void readAloudWithoutTheEllipsis();
    void memoFillsTheDialog();
    void memoIsEditableWrappingAndFirstInTabOrder();
    void tabMovesOnAsInAForm();
    void pasteTakesTextOrNothing_data();
    void pasteTakesTextOrNothing();
    void middleClickWithNoSelection();
    void longTextIsBounded();
};

namespace {

// Clipboard or drop contents, each made fresh: a QMimeData is owned by whoever takes it.
QMimeData *mimeOf(const QString &kind)
{
    auto *data = new QMimeData;
    if (kind == QLatin1String("text"))
        data->setText(QStringLiteral("pasted "));
    else if (kind == QLatin1String("picture"))
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    else if (kind == QLatin1String("bytes"))
        data->setData(QStringLiteral("application/octet-stream"), QByteArray(64, '\0'));
    else if (kind == QLatin1String("links"))
        data->setUrls({QUrl(QStringLiteral("file:///nowhere"))});
    else if (kind == QLatin1String("html"))
        data->setHtml(QStringLiteral("<b>bold</b>"));
    return data;
}

void drop(QPlainTextEdit *memo, QMimeData *data)
{
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &dropped);
}

} // namespace

void TDialogAboutTest::showsTheFormsTextFromItsTop()
{
    // Shown, the box holds the form's text as plain text, a paragraph for
    // every line and blank line as written, scrolled to its first line with
    // nothing selected: what the player reads first is the text's beginning.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPlainTextEdit *memo = memoOf(&dialog);
    const QStringList lines = QString::fromUtf8(AboutText).split(QLatin1Char('\n'));
    QCOMPARE(memo->document()->blockCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(memo->document()->findBlockByNumber(i).text(), lines[i]);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->textCursor().position(), 0);
}

void TDialogAboutTest::textNamesWhatTheWindowHas()
{
    // Each menu the help names ("the Game menu") is one the window has, and
    // each address in it is a well-formed https link.
    const QString text = storedText();
    TGameWindow window;
    QStringList titles;
    for (const QAction *top : window.menuBar()->actions())
        titles << top->text();
    int menusNamed = 0;
    auto menus = QRegularExpression(QStringLiteral("\\b(\\w+) menu\\b")).globalMatch(text);
    while (menus.hasNext()) {
        const QString title = menus.next().captured(1);
        QVERIFY2(titles.contains(title), qPrintable(title));
        ++menusNamed;
    }
    QVERIFY2(menusNamed > 0, "the help names no menu to play from");
    auto links = QRegularExpression(QStringLiteral("\\bhttps?:\\S+")).globalMatch(text);
    while (links.hasNext()) {
        const QUrl link(links.next().captured(), QUrl::StrictMode);
        QVERIFY2(link.isValid(), qPrintable(link.toString()));
        QCOMPARE(link.scheme(), QStringLiteral("https"));
        QVERIFY2(!link.host().isEmpty(), qPrintable(link.toString()));
    }
}

void TDialogAboutTest::storedTextAtEveryOpening()
{
    // Every opening of About shows the stored text, whatever the player typed the time before.
    const QString stored = storedText();
    TGameWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *about = menuEntry(window, QStringLiteral("About..."));
    QVERIFY(about);
    for (int opening = 1; opening <= 3; ++opening) {
        QString shown;
        QString edited;
        QTimer::singleShot(0, &window, [&] {
            auto *dialog = window.findChild<TDialogAbout *>();
            if (!dialog)
                return;
            QPlainTextEdit *memo = memoOf(dialog);
            shown = memo->toPlainText();
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, QStringLiteral(" scribble %1").arg(opening));
            edited = memo->toPlainText();
            dialog->close();
        });
        about->trigger();
        QCOMPARE(shown, stored);
        QCOMPARE(edited, stored + QStringLiteral(" scribble %1").arg(opening));
    }
}

void TDialogAboutTest::windowPlaceAndSize()
{
    // The box is titled exactly About..., 320 x 240 inside at 96 dpi, at (318, 126) and resizable.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Unscaled, so a logical pixel is a pixel of a 96 dpi screen.
    QCOMPARE(dialog.devicePixelRatioF(), 1.0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About..."));
    QCOMPARE(dialog.size(), QSize(320, 240));
    QCOMPARE(dialog.pos(), QPoint(318, 126));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    dialog.resize(400, 300);
    QTRY_COMPARE(dialog.size(), QSize(400, 300));
}

void TDialogAboutTest::readAloudWithoutTheEllipsis()
{
    // The screen shows "About...", which a screen reader would read as
    // "About dot dot dot": the menu entry and the box are named "About", and
    // the box is described by the text's whole first paragraph, which the
    // text itself gives only up to the end of its first line on the screen.
    TGameWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *program = window.findChild<QMenu *>(QStringLiteral("MenuItemProgram"));
    QVERIFY(program);
    QAction *about = menuEntry(window, QStringLiteral("About..."));
    QVERIFY(about);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(program);
    QVERIFY(menu);
    const int index = program->actions().indexOf(about);
    QAccessibleInterface *entry = menu->child(index);
    QVERIFY(entry && entry->isValid());
    QCOMPARE(entry->role(), QAccessible::MenuItem);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("About"));
    QCOMPARE(entry->parent(), menu);
    QCOMPARE(menu->indexOfChild(entry), index);
    QVERIFY(entry->actionInterface());
    // The other entries keep Qt's own views and names.
    QAccessibleInterface *salir = menu->child(program->actions().indexOf(menuEntry(window, QStringLiteral("S&alir"))));
    QVERIFY(salir);
    QCOMPARE(salir->text(QAccessible::Name), QStringLiteral("Salir"));

    TDialogAbout dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About..."));
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(&dialog);
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("About"));
    const QString first = storedText().section(QLatin1Char('\n'), 0, 0);
    QVERIFY(first.endsWith(QLatin1Char('.')));
    QCOMPARE(box->text(QAccessible::Description), first);
}

void TDialogAboutTest::memoFillsTheDialog()
{
    // The memo covers the client area above the Close button, also after a resize.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    for (const QSize size : {QSize(320, 240), QSize(451, 333)}) {
        dialog.resize(size);
        QTRY_COMPARE(dialog.size(), size);
        QTRY_COMPARE(memo->geometry(), QRect(0, 0, size.width(), buttons->y()));
        QCOMPARE(buttons->geometry().bottom(), dialog.rect().bottom());
        QVERIFY(buttons->height() < size.height() / 4);
    }
}

void TDialogAboutTest::memoIsEditableWrappingAndFirstInTabOrder()
{
    // The memo wraps at its width, scrolls only as needed, accepts typing and has the focus first.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(dialog.focusWidget(), memo);
    QTest::keyClicks(memo, QStringLiteral("Hi "));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Hi ") + storedText());
    // A line far wider than the box wraps into rows that fit the width, as
    // every stored line does, so nothing scrolls sideways.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral(" and a long line").repeated(20));
    const QTextDocument *document = memo->document();
    QVERIFY(document->lastBlock().layout()->lineCount() > 1);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int row = 0; row < layout->lineCount(); ++row)
            QVERIFY(layout->lineAt(row).naturalTextWidth() <= memo->viewport()->width());
    }
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void TDialogAboutTest::tabMovesOnAsInAForm()
{
    // Tab leaves the text for the Close button and adds no tab; Shift+Tab comes back; Close closes.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QPlainTextEdit *memo = memoOf(&dialog);
    const QString stored = memo->toPlainText();
    QPushButton *close = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close);
    QVERIFY(close);
    QCOMPARE(dialog.focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), close);
    QCOMPARE(memo->toPlainText(), stored);
    QTest::keyClick(close, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(dialog.focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(dialog.focusWidget(), close);
    QCOMPARE(memo->toPlainText(), stored);
    QTest::keyClick(close, Qt::Key_Space);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TDialogAboutTest::pasteTakesTextOrNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("added");
    QTest::newRow("empty") << "empty" << "";
    QTest::newRow("a picture only") << "picture" << "";
    QTest::newRow("bytes of no known kind") << "bytes" << "";
    QTest::newRow("links, as their addresses") << "links" << "file:///nowhere";
    QTest::newRow("rich text alone") << "html" << "";
    QTest::newRow("text") << "text" << "pasted ";
}

void TDialogAboutTest::pasteTakesTextOrNothing()
{
    // A paste or a drop of any contents adds their plain text at the cursor, or nothing.
    QFETCH(QString, kind);
    QFETCH(QString, added);
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit *memo = memoOf(&dialog);
    const QString stored = memo->toPlainText();

    QGuiApplication::clipboard()->setMimeData(mimeOf(kind));
    memo->paste();
    QCOMPARE(memo->toPlainText(), added + stored);

    memo->setPlainText(stored);
    std::unique_ptr<QMimeData> dropped(mimeOf(kind));
    drop(memo, dropped.get());
    QCOMPARE(memo->toPlainText(), added + stored);
}

void TDialogAboutTest::middleClickWithNoSelection()
{
    // A middle click where nobody owns the selection pastes nothing and the dialog lives on.
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    QGuiApplication::clipboard()->clear();
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit *memo = memoOf(&dialog);
    const QString stored = memo->toPlainText();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(memo->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(20, 20 + 10 * i));
    memo->selectAll();
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(memo->toPlainText(), stored);
    memo->paste();
    QCOMPARE(memo->toPlainText(), stored);
    QVERIFY(dialog.isVisible());
}

void TDialogAboutTest::longTextIsBounded()
{
    // A 10 MB line pasted or dropped fills the text up to its bound; typing then adds nothing,
    // while deleting and replacing a selection work as ever.
    const int max = TAboutText::MaxLength;
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QPlainTextEdit *memo = memoOf(&dialog);
    const QString stored = memo->toPlainText();
    QVERIFY(stored.size() < max / 4);
    const QString line(10 * 1024 * 1024, QLatin1Char('x'));
    auto *data = new QMimeData;
    data->setText(line);
    QGuiApplication::clipboard()->setMimeData(data);
    memo->paste();
    QCOMPARE(memo->toPlainText().size(), max);
    QVERIFY(memo->toPlainText().endsWith(stored));
    QTest::keyClicks(memo, QStringLiteral("abc"));
    QCOMPARE(memo->toPlainText().size(), max);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText().size(), max);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(memo->toPlainText().size(), max - 1);
    QTest::keyClicks(memo, QStringLiteral("yz"));
    QCOMPARE(memo->toPlainText().size(), max);
    QVERIFY(memo->toPlainText().startsWith(line.left(max - stored.size() - 1) + QLatin1Char('y')));
    // Dropped onto a full text: nothing comes in.
    std::unique_ptr<QMimeData> dropped(mimeOf(QStringLiteral("text")));
    drop(memo, dropped.get());
    QCOMPARE(memo->toPlainText().size(), max);
    // A selection makes room for what replaces it, and no more.
    memo->selectAll();
    memo->paste();
    QCOMPARE(memo->toPlainText(), line.left(max));
    // A surrogate pair is never cut in half at the bound.
    memo->setPlainText(QString(max - 1, QLatin1Char('a')));
    memo->moveCursor(QTextCursor::End);
    auto *flowers = new QMimeData;
    flowers->setText(QStringLiteral("\U0001F33C\U0001F33C"));
    QGuiApplication::clipboard()->setMimeData(flowers);
    memo->paste();
    QCOMPARE(memo->toPlainText().size(), max - 1);
}

QTEST_MAIN(TDialogAboutTest)
#include "dlgAboutTest.moc"
