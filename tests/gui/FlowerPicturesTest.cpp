// SPDX-License-Identifier: MIT
// The compiled-in flower pictures and the application icons, checked as the
// game and the desktop will read them.

#include "AppFacts.h"
#include "Game.h"
#include "IcoReader.h"
#include "ImageDifference.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <iterator>

namespace {

// Loads flowers and icon PNGs from the resources and an .ico from disk, then checks sizes,
// transparency, colour and how far the flowers differ. The _data slots feed one row at a time to
// the slot of the same name, so a failing kind or size is reported by itself. For colour, a
// picture is reduced to one dominant hue, which is then tested against the range in its row. The
// tests share no state and can run in any order.
QImage flower(int kind)
{
    return QImage(QString(":/flowers/%1.png").arg(kind));
}

// The hue (in degrees) most of the saturated colour in the petal ring has;
// background leaves between the petals are outvoted by the bloom.
int dominantBloomHue(const QImage &image)
{
    // Each bin covers ten degrees and sums saturation times brightness, so vivid pixels outweigh
    // dull ones. The result is the middle of the fullest bin: hue 347 falls in bin 34 and comes
    // back as 345. With no coloured pixel in the ring it is 5.
    double bins[36] = {};
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Distance from the centre as a share of the width, measured from the pixel's middle.
            // At 256 pixels the ring runs from about 38 to 102 pixels out.
            const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) / image.width();
            if (d < 0.15 || d > 0.4)
                continue;
            // Greys have no hue and report -1, which would index before the first bin.
            const QColor c = image.pixelColor(x, y);
            if (c.hsvHue() >= 0)
                bins[c.hsvHue() / 10] += c.hsvSaturationF() * c.valueF();
        }
    return int(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins)) * 10 + 5;
}

bool hueWithin(int hue, int from, int to)
{
    // A range whose start exceeds its end wraps through 0: for 335 to 12, both 345 and 5 pass and
    // 180 fails.
    return from <= to ? hue >= from && hue <= to : hue >= from || hue <= to;
}

QSet<int> iconSizes()
{
    return QSet<int>(std::begin(IconSizes), std::end(IconSizes));
}

} // namespace

class FlowerPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void picturesAreOpaqueSquares_data();
    void picturesAreOpaqueSquares();
    void bloomHasItsKindsColour_data();
    void bloomHasItsKindsColour();
    void kindsAreClearlyDistinct();
    void iconPngsLoadAtTheirSizes_data();
    void iconPngsLoadAtTheirSizes();
    void icoHoldsEverySizeAt32Bits();
};

void FlowerPicturesTest::picturesAreOpaqueSquares_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

void FlowerPicturesTest::picturesAreOpaqueSquares()
{
    QFETCH(int, kind);
    const QImage image = flower(kind);
    // A picture that failed to load has size 0 by 0 and stops here, before any pixel is read.
    QCOMPARE(image.size(), QSize(256, 256));
    QCOMPARE(image.depth(), 32);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                QFAIL(qPrintable(QString("pixel %1,%2 is not opaque").arg(x).arg(y)));
}

void FlowerPicturesTest::bloomHasItsKindsColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fromHue");
    QTest::addColumn<int>("toHue");
    // Hues arrive as bin middles, so this range accepts 335, 345, 355 and 5.
    QTest::newRow("1 crimson") << 1 << 335 << 12;
    QTest::newRow("2 magenta") << 2 << 290 << 340;
    QTest::newRow("3 bright magenta") << 3 << 290 << 340;
    QTest::newRow("4 orange and yellow") << 4 << 18 << 58;
    QTest::newRow("5 deep blue pansy") << 5 << 215 << 260;
    QTest::newRow("6 violet-pink") << 6 << 275 << 335;
}

void FlowerPicturesTest::bloomHasItsKindsColour()
{
    QFETCH(int, kind);
    QFETCH(int, fromHue);
    QFETCH(int, toHue);
    const int hue = dominantBloomHue(flower(kind));
    QVERIFY2(hueWithin(hue, fromHue, toHue), qPrintable(QString("hue %1").arg(hue)));
}

void FlowerPicturesTest::kindsAreClearlyDistinct()
{
    // Starting b after a compares each pair once and never a picture with itself.
    for (int a = 1; a <= FlowerKindCount; ++a)
        for (int b = a + 1; b <= FlowerKindCount; ++b) {
            const double difference = meanAbsoluteDifference(flower(a), flower(b));
            QVERIFY2(difference > 20.0,
                qPrintable(
                    QString("kinds %1 and %2 differ by only %3").arg(a).arg(b).arg(difference)));
        }
}

void FlowerPicturesTest::iconPngsLoadAtTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : IconSizes)
        QTest::addRow("%d", size) << size;
}

void FlowerPicturesTest::iconPngsLoadAtTheirSizes()
{
    QFETCH(int, size);
    const QString name = QString(":/icons/%1.png").arg(size);
#ifdef Q_OS_WIN
    // Windows gives every window the executable's own icon, from the .ico:
    // its images are stored there alone.
    QVERIFY2(!QFile::exists(name), qPrintable(name));
#else
    // The conversion gives every icon an alpha channel to read, whatever format the PNG loaded as.
    const QImage icon = QImage(name).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    // One bloom cut out: solid in the middle, see-through in the corners.
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, size - 1)), 0);
#endif
}

void FlowerPicturesTest::icoHoldsEverySizeAt32Bits()
{
    // The .ico holds each icon size once, square, 32-bit: PNG at 256, masked bitmaps below.
    QFile file(VERDANIA_ICO);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const IcoReader::Directory dir = IcoReader::readDirectory(bytes, IcoReader::Form::File);
    QVERIFY(dir.valid);
    // Together with the set comparison at the end, this rules out duplicates: a repeated size
    // would leave the set one short.
    QCOMPARE(dir.entries.size(), int(std::size(IconSizes)));

    QSet<int> sizes;
    for (const IcoReader::Entry &e : dir.entries) {
        QCOMPARE(e.height, e.width);
        QCOMPARE(e.bitCount, 32);
        sizes.insert(e.width);
        const QByteArray data = IcoReader::imageData(bytes, e);
        QVERIFY2(!data.isEmpty(), "image outside the file");
        const IcoReader::Image image = IcoReader::readImage(data);
        QVERIFY(image.valid);
        QCOMPARE(image.width, e.width);
        QCOMPARE(image.height, e.height);
        QCOMPARE(image.bitCount, 32);
        // PNG from 64 pixels up, where it is smaller than a bitmap.
        QCOMPARE(image.png, e.width >= 64);
        if (image.png)
            QCOMPARE(QImage::fromData(data, "PNG").size(), QSize(e.width, e.height));
        else
            QCOMPARE(int(e.bytes), image.expectedBytes);
    }
    QCOMPARE(sizes, iconSizes());
}

// QImage needs no window system, so these tests run without a display.
QTEST_GUILESS_MAIN(FlowerPicturesTest)
#include "FlowerPicturesTest.moc"
