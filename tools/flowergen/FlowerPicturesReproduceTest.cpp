// SPDX-License-Identifier: MIT
// Runs flowergen into a fresh folder and holds what it draws against the
// pictures and icons committed in src/resources, so a change to the
// generator that would alter them is caught before anyone regenerates.

#include "AppFacts.h"
#include "Game.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The committed files were drawn with Qt 6, which reproduces them exactly.
// Qt 5's rasteriser rounds a few antialiased pixels one level apart; measured,
// under 100 pixels of a picture differ, by 1, or by 2 in one faint icon edge
// pixel whose premultiplied colour is 1 off.
#if QT_VERSION_MAJOR >= 6
constexpr int tolerance = 0;
#else
constexpr int tolerance = 2;
#endif

// Empty when the two images match within the tolerance, else what differs.
QString difference(const QImage &committed, const QImage &drawn)
{
    if (committed.isNull() || drawn.isNull())
        return QString("cannot read %1").arg(committed.isNull() ? "the committed file" : "output");
    if (committed.size() != drawn.size())
        return QString("size %1x%2, drawn %3x%4")
            .arg(committed.width())
            .arg(committed.height())
            .arg(drawn.width())
            .arg(drawn.height());
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    int differing = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x];
            const QRgb q = lineB[x];
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > tolerance && differing++ == 0)
                first = QPoint(x, y);
            worst = std::max(worst, d);
        }
    }
    if (differing == 0)
        return QString();
    return QString("%1 pixels differ by more than %2, the most by %3; the first at (%4, %5)")
        .arg(differing)
        .arg(tolerance)
        .arg(worst)
        .arg(first.x())
        .arg(first.y());
}

// Every image an icon file holds, in its order.
QList<QImage> icoImages(const QString &path)
{
    QImageReader reader(path, "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        images.append(reader.read());
    }
    return images;
}

} // namespace

class FlowerPicturesReproduce : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void icoFile();

private:
    QString committed(const QString &file) const { return QString(VERDANIA_RESOURCES "/") + file; }
    QString drawn(const QString &file) const { return m_out.filePath(file); }

    QTemporaryDir m_out;
};

void FlowerPicturesReproduce::initTestCase()
{
    QVERIFY(m_out.isValid());
    QProcess flowergen;
    flowergen.setProcessChannelMode(QProcess::ForwardedChannels);
    flowergen.start(FLOWERGEN, {m_out.path()});
    QVERIFY2(flowergen.waitForFinished(-1), qPrintable(flowergen.errorString()));
    QCOMPARE(flowergen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(flowergen.exitCode(), 0);
}

void FlowerPicturesReproduce::picture_data()
{
    QTest::addColumn<QString>("file");
    for (int kind = 1; kind <= FlowerKindCount; ++kind) {
        const QString file = QString("flowers/flower%1.png").arg(kind);
        QTest::newRow(qPrintable(file)) << file;
    }
    for (int size : IconSizes) {
        const QString file = QString("icons/verdania-%1.png").arg(size);
        QTest::newRow(qPrintable(file)) << file;
    }
}

void FlowerPicturesReproduce::picture()
{
    QFETCH(QString, file);
    const QString diff = difference(QImage(committed(file)), QImage(drawn(file)));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void FlowerPicturesReproduce::icoFile()
{
    const QList<QImage> want = icoImages(committed("icons/verdania.ico"));
    const QList<QImage> got = icoImages(drawn("icons/verdania.ico"));
    QCOMPARE(int(want.size()), int(std::size(IconSizes)));
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        const QString diff = difference(want.at(i), got.at(i));
        QVERIFY2(diff.isEmpty(), qPrintable(QString("image %1: %2").arg(i).arg(diff)));
    }
}

QTEST_GUILESS_MAIN(FlowerPicturesReproduce)
#include "FlowerPicturesReproduceTest.moc"
