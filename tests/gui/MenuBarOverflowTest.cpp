// SPDX-License-Identifier: MIT
// The menu bar of a window too narrow for both menus: its "»" button, which
// opens the menus left out, shows the style's arrow. On Windows the arrow
// is one of the few images of Qt's own that the game still draws.
#include "ShownWindow.h"

#include <QIcon>
#include <QToolButton>

class TMenuBarOverflowTest : public QObject {
    Q_OBJECT

private slots:
    void narrowWindowShowsTheArrow();
};

void TMenuBarOverflowTest::narrowWindowShowsTheArrow()
{
    TShownWindow shown;
    QMenuBar *bar = shown.window.menuBar();
    auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(more);
    QVERIFY(!more->isVisible());

    // Room for the first menu, not for the second.
    const QList<QAction *> menus = bar->actions();
    QCOMPARE(int(menus.size()), 2);
    const QRect second = bar->actionGeometry(menus.at(1));
    shown.window.resize(second.left() + second.width() / 2, shown.window.height());
    QTRY_VERIFY(more->isVisible());

    const QImage arrow
        = more->icon().pixmap(more->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!arrow.isNull());
    int drawn = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            drawn += qAlpha(arrow.pixel(x, y)) > 0;
    QVERIFY2(drawn > 0, "the arrow is blank");
}

QTEST_MAIN(TMenuBarOverflowTest)
#include "MenuBarOverflowTest.moc"
