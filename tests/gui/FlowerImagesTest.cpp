// SPDX-License-Identifier: MIT
#include "FlowerImages.h"

#include "Game.h"

#include <QColor>
#include <QPainter>
#include <QTest>

namespace {

const QRgb Canvas = qRgb(10, 20, 30);
// A colour of its own for every kind, hues apart.
const QList<QRgb> KindColours = [] {
    QList<QRgb> colours;
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        colours.append(QColor::fromHsv(360 * (kind - 1) / FlowerKindCount, 255, 255).rgb());
    return colours;
}();

QImage solid(QRgb colour, QSize size = QSize(32, 32))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A plain picture per kind, kind k in KindColours[k - 1].
QVector<QImage> solidKinds()
{
    QVector<QImage> pictures;
    for (const QRgb colour : KindColours)
        pictures.append(solid(colour));
    return pictures;
}

// Vertical black and white stripes, each band wide pixels wide.
QImage stripes(int band, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, (x / band) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

QImage canvas(QSize size, qreal ratio = 1.0)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Canvas);
    return image;
}

QImage drawn(const TFlowerImages &images, QImage target, const QRect &rect, int kind)
{
    QPainter painter(&target);
    TFlowerImages::TPaintPass pass(images);
    pass.Draw(painter, rect, kind);
    painter.end();
    return target;
}

} // namespace

class TFlowerImagesTest : public QObject {
    Q_OBJECT

private slots:
    void compiledPicturesLoad();
    void kindPicksItsPicture_data();
    void kindPicksItsPicture();
    void stretchesExactlyIntoTheRectangle_data();
    void stretchesExactlyIntoTheRectangle();
    void shrinkingAveragesAreas();
    void drawsAtPhysicalResolution();
    void sizesChangeWithinOnePass();
};

void TFlowerImagesTest::compiledPicturesLoad()
{
    // The program's own pictures, one per kind, are there to draw, each its own.
    TFlowerImages images;
    QVector<QImage> seen;
    for (int kind = 1; kind <= FlowerKindCount; ++kind) {
        const QImage image = drawn(images, canvas(QSize(40, 40)), QRect(0, 0, 40, 40), kind);
        QVERIFY2(image.pixel(20, 20) != Canvas, qPrintable(QString::number(kind)));
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(kind)));
        seen.append(image);
    }
}

void TFlowerImagesTest::kindPicksItsPicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRgb>("colour");

    for (int kind = 1; kind <= KindColours.size(); ++kind)
        QTest::addRow("kind %d", kind) << kind << KindColours[kind - 1];
    QTest::newRow("none") << 0 << Canvas;
    QTest::newRow("past the last") << FlowerKindCount + 1 << Canvas;
}

void TFlowerImagesTest::kindPicksItsPicture()
{
    // Kind k draws picture k; kinds outside 1 ... FlowerKindCount draw nothing.
    QFETCH(int, kind);
    QFETCH(QRgb, colour);

    const TFlowerImages images(solidKinds());
    const QImage image = drawn(images, canvas(QSize(20, 20)), QRect(5, 5, 10, 10), kind);
    QCOMPARE(image.pixel(10, 10), colour);
}

void TFlowerImagesTest::stretchesExactlyIntoTheRectangle_data()
{
    QTest::addColumn<QRect>("rect");

    QTest::newRow("shrunk, wide") << QRect(3, 4, 55, 33);
    QTest::newRow("enlarged, tall") << QRect(1, 2, 40, 90);
    QTest::newRow("one pixel") << QRect(7, 7, 1, 1);
}

void TFlowerImagesTest::stretchesExactlyIntoTheRectangle()
{
    // The picture's corners land on the rectangle's corners, and not a pixel falls outside it.
    QFETCH(QRect, rect);

    // Four quadrants of their own colours.
    QImage quadrants(64, 64, QImage::Format_RGB32);
    {
        QPainter painter(&quadrants);
        painter.fillRect(0, 0, 32, 32, QColor(Qt::red));
        painter.fillRect(32, 0, 32, 32, QColor(Qt::green));
        painter.fillRect(0, 32, 32, 32, QColor(Qt::blue));
        painter.fillRect(32, 32, 32, 32, QColor(Qt::yellow));
    }
    QVector<QImage> pictures(FlowerKindCount, quadrants);
    const TFlowerImages images(pictures);
    const QImage image = drawn(images, canvas(QSize(100, 100)), rect, 1);

    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!rect.contains(x, y))
                QVERIFY2(
                    image.pixel(x, y) == Canvas, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    if (rect.width() > 1) {
        QCOMPARE(image.pixel(rect.topLeft()), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(rect.topRight()), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(rect.bottomLeft()), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(rect.bottomRight()), qRgb(255, 255, 0));
    } else {
        QVERIFY(image.pixel(rect.topLeft()) != Canvas);
    }
}

void TFlowerImagesTest::shrinkingAveragesAreas()
{
    // Shrinking fine stripes gives their average grey, not aliased black and white bars.
    const TFlowerImages images(QVector<QImage>(FlowerKindCount, stripes(1, QSize(256, 256))));
    const QImage image = drawn(images, canvas(QSize(16, 16)), QRect(0, 0, 16, 16), 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int grey = qGray(image.pixel(x, y));
            QVERIFY2(grey > 110 && grey < 145,
                qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(grey)));
        }
    }
}

void TFlowerImagesTest::drawsAtPhysicalResolution()
{
    // On a ratio-2 surface the picture is scaled to physical pixels, keeping detail a logical
    // scaling would lose. Bands two source pixels wide: halving keeps them one pixel wide,
    // quartering blurs them grey.
    const TFlowerImages images(QVector<QImage>(FlowerKindCount, stripes(2, QSize(32, 32))));
    const QImage image = drawn(images, canvas(QSize(8, 8), 2.0), QRect(0, 0, 8, 8), 2);
    QCOMPARE(image.size(), QSize(16, 16));
    for (int x = 0; x < 16; ++x) {
        const int grey = qGray(image.pixel(x, 8));
        QVERIFY2(x % 2 == 0 ? grey < 20 : grey > 235,
            qPrintable(QStringLiteral("%1: %2").arg(x).arg(grey)));
    }
}

void TFlowerImagesTest::sizesChangeWithinOnePass()
{
    // One pass draws the same kind into rectangles of different sizes, each stretched to fit.
    const TFlowerImages images(QVector<QImage>(FlowerKindCount, stripes(16, QSize(32, 32))));
    QImage image = canvas(QSize(60, 20));
    {
        QPainter painter(&image);
        TFlowerImages::TPaintPass pass(images);
        pass.Draw(painter, QRect(0, 0, 10, 10), 1);
        pass.Draw(painter, QRect(20, 0, 40, 20), 1);
    }
    QCOMPARE(qGray(image.pixel(2, 5)), 0);
    QCOMPARE(qGray(image.pixel(8, 5)), 255);
    QCOMPARE(qGray(image.pixel(38, 10)), 0);
    QCOMPARE(qGray(image.pixel(41, 10)), 255);
    QCOMPARE(image.pixel(2, 15), Canvas);
}

QTEST_MAIN(TFlowerImagesTest)
#include "FlowerImagesTest.moc"
