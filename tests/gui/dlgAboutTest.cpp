// SPDX-License-Identifier: MIT
#include "dlgAbout.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

class TDialogAboutTest : public QObject {
    Q_OBJECT

private slots:
    void textLines_data();
    void textLines();
    void windowPlaceAndSize();
    void memoFillsTheDialog();
    void memoIsEditableWrappingAndFirstInTabOrder();
};

void TDialogAboutTest::textLines_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    const QStringList lines = {
        "My engine is broken so I wasn't able to finish my game.",
        "",
        "Instead, here you have an alternative I made with Lazarus:  The Game of Life with flowers "
        "and with Real Color High Definition Graphics much better that these old versions with "
        "dated 1bit colors.",
        "",
        "Use the Game menu to start or stop.",
        "",
        "Click flowers to change the state.  Response isn't very good (I made this in two and a "
        "half hours!) so be patient.",
        "",
        "To know more about Game of Life:",
        "https://en.wikipedia.org/wiki/Conway%27s_Game_of_Life",
        "",
        "Enjoy!",
    };
    for (int i = 0; i < lines.size(); ++i)
        QTest::addRow("line %d", i + 1) << i << lines[i];
}

void TDialogAboutTest::textLines()
{
    // The memo holds the twelve lines exactly, and nothing more.
    QFETCH(int, line);
    QFETCH(QString, text);

    TDialogAbout dialog;
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[line], text);
}

void TDialogAboutTest::windowPlaceAndSize()
{
    // The box is titled About..., 320 x 240 inside, at (318, 126) and resizable.
    TDialogAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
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
    // The long third line wraps at 320 wide, so the text needs more rows than it has lines.
    QVERIFY(memo->document()->documentLayout()->documentSize().height() > 12);
    QTest::keyClicks(memo, QStringLiteral("Hi "));
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Hi My engine")));
}

QTEST_MAIN(TDialogAboutTest)
#include "dlgAboutTest.moc"
