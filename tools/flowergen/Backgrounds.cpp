// SPDX-License-Identifier: MIT
#include "Backgrounds.h"

#include "GaussianBlur.h"
#include "Rng.h"
#include "ValueNoise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Paints two blurred backdrops by laying down an opaque base, scattering leaves and round details
// over it from a seeded random stream, and blurring the result. One Rng serves a picture from
// start to finish, so adding or removing a draw shifts everything painted after it. Sizes and
// positions are fractions of the side, apart from the soil's fine grit, which is set in pixels.
// Each painter lives in its own block so that it ends before the blur replaces the image it was
// painting on.
QPainterPath leafPath(double length, double width)
{
    QPainterPath leaf;
    leaf.moveTo(-length / 2, 0);
    leaf.cubicTo(-length / 4, -width, length / 4, -width, length / 2, 0);
    leaf.cubicTo(length / 4, width, -length / 4, width, -length / 2, 0);
    return leaf;
}

void paintLeaf(QPainter &p, Rng &rng, const QPointF &at, double length, const QColor &colour)
{
    const double width = length * rng.uniform(0.22, 0.4);
    p.save();
    p.translate(at);
    p.rotate(rng.uniform(0.0, 360.0));
    // The gradient is set in the leaf's own turned coordinates, so the light side rotates with the
    // leaf. The outline bulges to only 0.75 of width on either side, so the two end colours are
    // approached but not reached.
    QLinearGradient g(0, -width, 0, width);
    g.setColorAt(0.0, colour.lighter(125));
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.drawPath(leafPath(length, width));
    p.restore();
}

// Round highlights: the blurred images of bright points behind the flower.
void paintBokehDisc(QPainter &p, const QPointF &at, double r, const QColor &colour)
{
    QRadialGradient g(at, r);
    QColor inner = colour;
    QColor edge = colour;
    QColor out = colour;
    // The middle has 70% of the rim's opacity, so an alpha of 100 starts at 70, climbs to 100 at
    // 85% of the radius and then drops to nothing. That gives the brighter rim of an unfocused
    // point of light.
    inner.setAlphaF(colour.alphaF() * 0.7);
    out.setAlpha(0);
    g.setColorAt(0.0, inner);
    g.setColorAt(0.85, edge);
    g.setColorAt(1.0, out);
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

void modulate(QImage &image, const ValueNoise &noise, double scale, double amount)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double n = noise.fractal(x / scale, y / scale, 3);
            // A noise value of 0.5 leaves the pixel alone; with an amount of 0.12, a value of 1
            // brightens it by 12% and a value of 0 darkens it by 12%. Alpha is carried over
            // unchanged.
            const double k = 1.0 + amount * (2.0 * n - 1.0);
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(int(qRed(c) * k), 0, 255),
                std::clamp(int(qGreen(c) * k), 0, 255), std::clamp(int(qBlue(c) * k), 0, 255),
                qAlpha(c));
        }
    }
}

} // namespace

QImage leafBokeh(int size, quint64 seed)
{
    Rng rng(seed);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, size, size);
        sky.setColorAt(0.0, QColor(70, 110, 40));
        sky.setColorAt(0.5, QColor(34, 70, 26));
        sky.setColorAt(1.0, QColor(14, 36, 16));
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);

        const QColor greens[] = {QColor(24, 58, 20), QColor(46, 96, 30), QColor(86, 136, 44),
            QColor(120, 160, 60), QColor(16, 40, 22), QColor(60, 110, 52), QColor(140, 176, 80)};
        for (int i = 0; i < 60; ++i) {
            // Centres may fall up to a tenth of the side outside the picture, so leaves also run
            // across the borders and do not thin out there.
            const QPointF at(rng.uniform(-0.1, 1.1) * size, rng.uniform(-0.1, 1.1) * size);
            const QColor &c = greens[rng.below(int(std::size(greens)))];
            paintLeaf(p, rng, at, size * rng.uniform(0.18, 0.55), c);
        }
        // Sun breaking through the canopy, mostly toward the lit corner.
        for (int i = 0; i < 10; ++i) {
            const QPointF at(rng.uniform(0.0, 0.7) * size, rng.uniform(0.0, 0.6) * size);
            QColor sun(220, 235, 150, int(rng.uniform(60, 140)));
            paintBokehDisc(p, at, size * rng.uniform(0.03, 0.08), sun);
        }
    }
    // The strong blur, about 29 pixels at a side of 1024, melts leaves and sun spots together. It
    // has to come before the second set of discs, which would otherwise be smeared away too.
    image = gaussianBlur(image, size * 0.028);
    // The noise takes a seed derived from the picture's own, so it uses up no draws from rng.
    modulate(image, ValueNoise(seed ^ 0x5eed), size * 0.18, 0.12);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            const QPointF at(rng.uniform(0.0, 1.0) * size, rng.uniform(0.0, 1.0) * size);
            QColor c(200, 230, 140, int(rng.uniform(25, 70)));
            paintBokehDisc(p, at, size * rng.uniform(0.025, 0.06), c);
        }
    }
    // A final blur of about 4 pixels at a side of 1024 only softens the rims of the late discs.
    return gaussianBlur(image, size * 0.004);
}

QImage soilAndLeaves(int size, quint64 seed)
{
    Rng rng(seed);
    const ValueNoise noise(seed ^ 0x5011);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        // Every pixel is written here with full alpha, which is why the image needs no fill first.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double clods = noise.fractal(x / (size * 0.04), y / (size * 0.04), 4);
            const double grit = noise.at(x / 3.0, y / 3.0);
            // The weights add up to 1, so noise of 1 in both terms gives the full colour (62, 44,
            // 30), and noise of 0 leaves a quarter of it, (15, 11, 7).
            const double v = 0.55 * clods + 0.2 * grit + 0.25;
            line[x] = qRgb(int(62 * v), int(44 * v), int(30 * v));
        }
    }
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Small stones catch the light on their upper sides.
        for (int i = 0; i < 70; ++i) {
            const QPointF at(rng.uniform() * size, rng.uniform() * size);
            const double r = size * rng.uniform(0.004, 0.014);
            // The gradient's centre sits up and to the left of the stone's, which puts the
            // highlight on that side.
            QRadialGradient g(at + QPointF(-0.3 * r, -0.4 * r), 1.3 * r);
            g.setColorAt(0.0, QColor(130, 112, 92));
            g.setColorAt(1.0, QColor(40, 30, 22));
            p.setBrush(g);
            p.drawEllipse(at, r * rng.uniform(1.0, 1.6), r);
        }
        const QColor greens[]
            = {QColor(28, 58, 22), QColor(44, 80, 30), QColor(20, 42, 18), QColor(58, 92, 36)};
        // Leaves come after the stones so that they lie on top of them.
        for (int i = 0; i < 14; ++i) {
            const QPointF at(rng.uniform(-0.05, 1.05) * size, rng.uniform(-0.05, 1.05) * size);
            paintLeaf(p, rng, at, size * rng.uniform(0.2, 0.45),
                greens[rng.below(int(std::size(greens)))]);
        }
    }
    return gaussianBlur(image, size * 0.008);
}
