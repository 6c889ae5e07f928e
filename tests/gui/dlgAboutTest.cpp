// SPDX-License-Identifier: MIT
#include "dlgAbout.h"
#include "MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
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

QAction *menuEntry(const TGameWindow &window, const QString &menu, const QString &caption)
{
    for (const QAction *top : window.menuBar()->actions())
        if (top->text() == menu)
            for (QAction *entry : top->menu()->actions())
                if (entry->text() == caption)
                    return entry;
    return nullptr;
}

} // namespace

class TDialogAboutTest : public QObject {
    Q_OBJECT

private slots:
    void textSaysWhatItShould();
    void storedTextAtEveryOpening();
    void windowPlaceAndSize();
    void memoFillsTheDialog();
    void memoIsEditableWrappingAndFirstInTabOrder();
};

void TDialogAboutTest::textSaysWhatItShould()
{
    // Twelve lines, from the apology to "Enjoy!", with the Game menu and a Game of Life link.
    const QStringList lines = storedText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12);
    QCOMPARE(
        lines.first(), QStringLiteral("My engine is broken so I wasn't able to finish my game."));
    QCOMPARE(lines.last(), QStringLiteral("Enjoy!"));
    for (int blank : {2, 4, 6, 8, 11})
        QVERIFY2(lines[blank - 1].isEmpty(), qPrintable(QString::number(blank)));
    // The help names the menu the window really has.
    TGameWindow window;
    QVERIFY(menuEntry(window, QStringLiteral("Game"), QStringLiteral("Start")));
    QVERIFY(lines[4].contains(QStringLiteral("Game menu")));
    // Line 10 is the encyclopedia's page on the Game of Life, alone on its line.
    const QUrl link(lines[9], QUrl::StrictMode);
    QVERIFY2(link.isValid(), qPrintable(lines[9]));
    QCOMPARE(link.scheme(), QStringLiteral("https"));
    QVERIFY2(link.host().endsWith(QStringLiteral("wikipedia.org")), qPrintable(link.host()));
    QVERIFY2(link.path().contains(QStringLiteral("Game_of_Life")), qPrintable(link.path()));
}

void TDialogAboutTest::storedTextAtEveryOpening()
{
    // Every opening of About shows the stored text, whatever the player typed the time before.
    const QString stored = storedText();
    TGameWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *about = menuEntry(window, QStringLiteral("Program"), QStringLiteral("About..."));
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
    // The long third line wraps into rows that fit the width, so nothing scrolls sideways.
    const QTextLayout *third = memo->document()->findBlockByNumber(2).layout();
    QVERIFY(third->lineCount() > 1);
    for (int row = 0; row < third->lineCount(); ++row)
        QVERIFY(third->lineAt(row).naturalTextWidth() <= memo->viewport()->width());
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    QTest::keyClicks(memo, QStringLiteral("Hi "));
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Hi My engine")));
}

QTEST_MAIN(TDialogAboutTest)
#include "dlgAboutTest.moc"
