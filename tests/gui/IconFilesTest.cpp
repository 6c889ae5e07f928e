// SPDX-License-Identifier: MIT
// The window icon: one compiled-in file per size, each drawn from the file
// that suits the size asked for.
#include "IconFiles.h"
#include "AppFacts.h"
#include "ImageDifference.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

QIcon appIcon()
{
    return QIcon(new TIconFiles(QStringLiteral(":/icons/%1.png"),
        QVector<int>(std::begin(IconSizes), std::end(IconSizes))));
}

QImage iconFile(int size, int drawn)
{
    return QImage(QStringLiteral(":/icons/%1.png").arg(size))
        .scaled(drawn, drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class IconFilesTest : public QObject {
    Q_OBJECT

private slots:
    void offersEverySize();
    void drawsFromTheFileThatSuits_data();
    void drawsFromTheFileThatSuits();
    void noSizesIsNull();
};

void IconFilesTest::offersEverySize()
{
    // The platform is offered every size there is a file for, so it can pick.
    QList<QSize> expected;
    for (const int size : IconSizes)
        expected.append(QSize(size, size));
    std::sort(
        expected.begin(), expected.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    const QIcon icon = appIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), expected);
}

void IconFilesTest::drawsFromTheFileThatSuits_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("other"); // the file a careless choice would take; 0: none

    // A size there is a file for is that file, unscaled.
    for (const int size : IconSizes)
        QTest::addRow("%d exactly", size) << size << size << size << 0;
    // Between sizes, the next file up shrunk to fit: never a small one blown up.
    QTest::newRow("22, the title bar's") << 22 << 32 << 22 << 16;
    QTest::newRow("100") << 100 << 128 << 100 << 64;
    // Beyond the largest, the largest as it is.
    QTest::newRow("512") << 512 << 256 << 256 << 0;
}

void IconFilesTest::drawsFromTheFileThatSuits()
{
    QFETCH(int, asked);
    QFETCH(int, file);
    QFETCH(int, drawn);
    QFETCH(int, other);

    const QImage pixmap = appIcon().pixmap(QSize(asked, asked)).toImage();
    QCOMPARE(pixmap.size(), QSize(drawn, drawn));
    const double fromFile = meanAbsoluteDifference(pixmap, iconFile(file, drawn));
    if (other == 0) {
        QCOMPARE(fromFile, 0.0);
        return;
    }
    const double fromOther = meanAbsoluteDifference(pixmap, iconFile(other, drawn));
    QVERIFY2(fromFile < fromOther / 2,
        qPrintable(QStringLiteral("%1 from the %2 file, %3 from the %4 one")
                       .arg(fromFile)
                       .arg(file)
                       .arg(fromOther)
                       .arg(other)));
}

void IconFilesTest::noSizesIsNull()
{
    // An icon without files is null, so Qt falls back to its own.
    const QIcon icon(new TIconFiles(QStringLiteral(":/icons/%1.png"), {}));
    QVERIFY(icon.isNull());
    QVERIFY(icon.pixmap(QSize(32, 32)).isNull());
}

QTEST_MAIN(IconFilesTest)
#include "IconFilesTest.moc"
