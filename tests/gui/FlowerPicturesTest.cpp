// SPDX-License-Identifier: MIT
// The compiled-in flower pictures and the application icons, checked as the
// game and the desktop will read them.

#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <cmath>

namespace {

QImage flower(int kind)
{
    return QImage(QString(":/flowers/%1.png").arg(kind));
}

// The hue (in degrees) most of the saturated colour in the petal ring has;
// background leaves between the petals are outvoted by the bloom.
int dominantBloomHue(const QImage &image)
{
    double bins[36] = {};
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) / image.width();
            if (d < 0.15 || d > 0.4)
                continue;
            const QColor c = image.pixelColor(x, y);
            if (c.hsvHue() >= 0)
                bins[c.hsvHue() / 10] += c.hsvSaturationF() * c.valueF();
        }
    return int(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins)) * 10 + 5;
}

bool hueWithin(int hue, int from, int to)
{
    return from <= to ? hue >= from && hue <= to : hue >= from || hue <= to;
}

double meanAbsoluteDifference(const QImage &a, const QImage &b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

struct IconEntry {
    int width;
    int height;
    int bitCount;
    quint32 size;
    quint32 offset;
};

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
    for (int kind = 1; kind <= 6; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

void FlowerPicturesTest::picturesAreOpaqueSquares()
{
    QFETCH(int, kind);
    const QImage image = flower(kind);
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
    for (int a = 1; a <= 6; ++a)
        for (int b = a + 1; b <= 6; ++b) {
            const double difference = meanAbsoluteDifference(flower(a), flower(b));
            QVERIFY2(difference > 20.0,
                qPrintable(
                    QString("kinds %1 and %2 differ by only %3").arg(a).arg(b).arg(difference)));
        }
}

void FlowerPicturesTest::iconPngsLoadAtTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void FlowerPicturesTest::iconPngsLoadAtTheirSizes()
{
    QFETCH(int, size);
    const QImage icon
        = QImage(QString(":/icons/%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    // One bloom cut out: solid in the middle, see-through in the corners.
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, size - 1)), 0);
}

void FlowerPicturesTest::icoHoldsEverySizeAt32Bits()
{
    QFile file(VERDANIA_ICO);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved = 1, type = 0, count = 0;
    in >> reserved >> type >> count;
    QCOMPARE(reserved, quint16(0));
    QCOMPARE(type, quint16(1));
    QCOMPARE(count, quint16(6));

    QList<IconEntry> entries;
    for (int i = 0; i < count; ++i) {
        quint8 width, height, colours, zero;
        quint16 planes, bitCount;
        quint32 size, offset;
        in >> width >> height >> colours >> zero >> planes >> bitCount >> size >> offset;
        entries.append(
            {width == 0 ? 256 : width, height == 0 ? 256 : height, bitCount, size, offset});
    }
    QCOMPARE(in.status(), QDataStream::Ok);

    QSet<int> sizes;
    for (const IconEntry &e : entries) {
        QCOMPARE(e.width, e.height);
        QCOMPARE(e.bitCount, 32);
        QVERIFY(qint64(e.offset) + e.size <= bytes.size());
        sizes.insert(e.width);
        const QByteArray data = bytes.mid(int(e.offset), int(e.size));
        if (e.width == 256) {
            QVERIFY(data.startsWith("\x89PNG\r\n\x1a\n"));
            QCOMPARE(QImage::fromData(data, "PNG").size(), QSize(256, 256));
            continue;
        }
        // A bitmap: its header, the colour rows, then a one-bit mask.
        QDataStream dib(data);
        dib.setByteOrder(QDataStream::LittleEndian);
        quint32 headerSize;
        qint32 width, height;
        quint16 planes, bitCount;
        dib >> headerSize >> width >> height >> planes >> bitCount;
        QCOMPARE(headerSize, quint32(40));
        QCOMPARE(width, e.width);
        QCOMPARE(height, 2 * e.width);
        QCOMPARE(bitCount, quint16(32));
        const int maskStride = ((e.width + 31) / 32) * 4;
        QCOMPARE(int(e.size), 40 + e.width * e.width * 4 + maskStride * e.width);
    }
    QCOMPARE(sizes, (QSet<int>{256, 128, 64, 48, 32, 16}));
}

QTEST_GUILESS_MAIN(FlowerPicturesTest)
#include "FlowerPicturesTest.moc"
