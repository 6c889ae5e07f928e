// SPDX-License-Identifier: MIT
#include "dlgAbout.h"
#include "AppFacts.h"
#include "MainWindow.h"
#include "ShownWindow.h"

#include <QAction>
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
    void showsTheFormsText();
    void textNamesWhatTheWindowHas();
    void storedTextAtEveryOpening();
    void windowPlaceAndSize();
    void memoFillsTheDialog();
    void memoIsEditableWrappingAndFirstInTabOrder();
};

void TDialogAboutTest::showsTheFormsText()
{
    // The box shows the text its form stores, every line and blank line as written.
    QCOMPARE(storedText(), QString::fromUtf8(AboutText));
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

void TDialogAboutTest::memoFillsTheDialog()
{
    // The memo covers the whole client area, also after a resize.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QCOMPARE(memo->geometry(), dialog.rect());
    dialog.resize(451, 333);
    QTRY_COMPARE(memo->geometry(), QRect(0, 0, 451, 333));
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

QTEST_MAIN(TDialogAboutTest)
#include "dlgAboutTest.moc"
