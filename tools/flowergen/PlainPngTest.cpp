// SPDX-License-Identifier: MIT
// flowergen's stored PNGs: read back exactly, and truly stored, so the
// garden's pictures decode by copying; the committed ones are held to it too.

#include "Game.h"
#include "PlainPng.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

namespace {

quint32 bigEndianAt(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Empty when png holds one 8-bit RGBA or RGB image whose every deflate block
// is stored and every row unfiltered; else why not.
QString whyNotPlain(const QByteArray &png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return "no PNG signature";
    QByteArray idat;
    quint32 width = 0;
    quint32 height = 0;
    int channels = 0;
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(bigEndianAt(png, at));
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR") {
            width = bigEndianAt(png, at + 8);
            height = bigEndianAt(png, at + 12);
            channels = png.at(at + 17) == 6 ? 4 : png.at(at + 17) == 2 ? 3 : 0;
            if (png.at(at + 16) != 8 || channels == 0)
                return "not 8-bit RGBA or RGB";
        } else if (type == "IDAT") {
            idat += png.mid(at + 8, length);
        }
        at += 12 + length;
    }
    // A zlib header, then stored blocks: one header byte, LEN, ~LEN, the bytes.
    QByteArray rows;
    int at = 2;
    bool last = false;
    while (!last) {
        if (at + 5 > idat.size())
            return "the deflate stream ends early";
        const auto blockHeader = quint8(idat.at(at));
        if ((blockHeader & 0x06) != 0)
            return QString("a compressed deflate block at byte %1").arg(at);
        last = (blockHeader & 0x01) != 0;
        const quint16 length = qFromLittleEndian<quint16>(idat.constData() + at + 1);
        rows += idat.mid(at + 5, length);
        at += 5 + length;
    }
    const qint64 stride = qint64(width) * channels + 1;
    if (rows.size() != stride * height)
        return QString("%1 bytes of rows for %2x%3").arg(rows.size()).arg(width).arg(height);
    for (quint32 y = 0; y < height; ++y)
        if (rows.at(int(y * stride)) != 0)
            return QString("row %1 is filtered").arg(y);
    return {};
}

QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 13, (x ^ y) & 0xff, (x + 3 * y) & 0xff));
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(2835);
    return image;
}

} // namespace

class PlainPngTest : public QObject {
    Q_OBJECT

private slots:
    void readsBackExactly_data();
    void readsBackExactly();
    void committedPicturesArePlain_data();
    void committedPicturesArePlain();
};

void PlainPngTest::readsBackExactly_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("one transparent pixel") << sample(1, 1);
    // Half-transparent colours must come back unpremultiplied, as they went in.
    QTest::newRow("odd width, every alpha") << sample(37, 9);
    // Over 64 KiB of rows: several stored blocks.
    QTest::newRow("several blocks") << sample(256, 80);
    QImage opaque = sample(16, 16).convertToFormat(QImage::Format_RGB32);
    QTest::newRow("opaque") << opaque;
}

void PlainPngTest::readsBackExactly()
{
    QFETCH(QImage, image);
    const QByteArray png = plainPng(image);
    QCOMPARE(whyNotPlain(png), QString());
    const QImage read = QImage::fromData(png, "PNG");
    QVERIFY(!read.isNull());
    QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(read.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(read.dotsPerMeterY(), image.dotsPerMeterY());
}

void PlainPngTest::committedPicturesArePlain_data()
{
    QTest::addColumn<QString>("file");
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        QTest::addRow("flower %d", kind) << QString("flowers/flower%1.png").arg(kind);
}

void PlainPngTest::committedPicturesArePlain()
{
    QFETCH(QString, file);
    QFile png(QDir(VERDANIA_RESOURCES).filePath(file));
    QVERIFY2(png.open(QIODevice::ReadOnly), qPrintable(png.fileName()));
    QCOMPARE(whyNotPlain(png.readAll()), QString());
}

QTEST_MAIN(PlainPngTest)
#include "PlainPngTest.moc"
