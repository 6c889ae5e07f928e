// SPDX-License-Identifier: MIT
#include "Petal.h"

#include "Lighting.h"
#include "Rng.h"
#include "ValueNoise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Builds a petal's outline from a width profile along its length and paints it onto a layer that
// may already hold other petals. Shapes are worked out lying along the x axis with the base at the
// origin, and petalTransform then carries them to their place. paintPetal goes from the bottom up:
// shadow, body colour, light, mottle, fold, cup, fine strokes, rim, veins, midrib and edge. The
// shape's seed drives both the ruffle and the strokes, so the same input draws the same petal.
constexpr double pi = 3.14159265358979323846;
constexpr int samplesPerSide = 320;

double halfWidth(const PetalShape &s, double t, const ValueNoise &wobble)
{
    // The petal is widest where t to the power of bulge is 0.5: at t = 0.5 for a bulge of 1, at
    // about 0.4 for 0.75. A lower roundness gives blunter ends. t must stay within 0 to 1, as a
    // negative sine has no fractional power.
    const double side = std::pow(std::sin(pi * std::pow(t, s.bulge)), s.roundness);
    double hw = 0.5 * s.width * (side + s.baseWidth * (1.0 - t));
    if (s.ruffle > 0.0)
        hw *= 1.0 + s.ruffle * (2.0 * wobble.at(t * 7.0, 0.5) - 1.0);
    return hw;
}

double centreLine(const PetalShape &s, double t)
{
    // Growing with the square of t, the bend leaves the base straight: with width 100 and bend
    // 0.06 the line is off by 1.5 halfway and by 6 at the tip.
    return s.bend * s.width * t * t;
}

// V-shaped dips spread evenly across a blunt tip; s runs from -1 to 1.
double notchProfile(const PetalShape &s, double across)
{
    double dip = 0.0;
    // Two notches sit at -1/3 and 1/3 and reach 0.25 to each side, so neighbouring dips never
    // meet.
    const double reach = 0.75 / (s.notches + 1);
    for (int k = 0; k < s.notches; ++k) {
        const double at = -1.0 + 2.0 * (k + 1) / (s.notches + 1);
        dip = std::max(dip, 1.0 - std::abs(across - at) / reach);
    }
    return dip * dip;
}

QPointF outlinePoint(const PetalShape &s, double t, double side, const ValueNoise &wobble)
{
    // Each side takes its own noise, or the ruffles would mirror each other.
    const double hw = halfWidth(s, t, side < 0 ? wobble : ValueNoise(s.seed + 7));
    double x = s.length * t;
    if (s.notches > 0) {
        // Notches cut only into the last fifth of the length, growing from nothing at t = 0.8 to
        // full depth at the tip.
        const double tipward = std::clamp((t - 0.8) / 0.2, 0.0, 1.0);
        const double across = side * hw / (0.5 * s.width);
        x -= s.notchDepth * s.length * notchProfile(s, across) * tipward;
    }
    return QPointF(x, side * hw + centreLine(s, t));
}

double easeTip(int i)
{
    // Crowds the samples toward the tip, where the outline turns fastest: the halfway sample
    // already lies at 0.875 of the length.
    const double u = double(i) / samplesPerSide;
    return 1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u);
}

// Soft light and dark blotches, large enough to cover a whole picture.
const QImage &mottleTexture()
{
    // Built on first use, then shared by every petal.
    static const QImage texture = [] {
        const int size = 1024;
        const ValueNoise noise(0x6d07);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size; ++x) {
                const double n = noise.fractal(x / 60.0, y / 60.0, 4);
                // Noise of 0.5 stays clear, and the blotch strengthens with the distance from it:
                // 0.6 gives an alpha of 76.
                const int alpha = int(std::clamp(std::abs(n - 0.5) * 3.0, 0.0, 1.0) * 255);
                const int shade = n > 0.5 ? 255 : 0;
                line[x] = qPremultiply(qRgba(shade, shade, shade, alpha));
            }
        }
        return image;
    }();
    return texture;
}

QPointF unit(const QPointF &v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0.0 ? v / len : v;
}

QTransform petalTransform(const PetalPose &pose)
{
    QTransform t;
    // Points are rotated about the petal's own base first and moved second, though the calls stand
    // the other way round.
    t.translate(pose.base.x(), pose.base.y());
    t.rotate(pose.angle);
    return t;
}

QPainterPath petalOutline(const PetalShape &shape)
{
    const ValueNoise wobble(shape.seed);
    QPainterPath path;
    // Runs up the negative side to the tip and back down the positive one, making a single closed
    // shape.
    path.moveTo(outlinePoint(shape, 0.0, -1.0, wobble));
    for (int i = 1; i <= samplesPerSide; ++i)
        path.lineTo(outlinePoint(shape, easeTip(i), -1.0, wobble));
    for (int i = samplesPerSide; i >= 0; --i)
        path.lineTo(outlinePoint(shape, easeTip(i), 1.0, wobble));
    path.closeSubpath();
    return path;
}

} // namespace

void paintPetal(
    QImage &layer, const PetalShape &shape, const PetalPose &pose, const PetalLook &look)
{
    const QTransform xf = petalTransform(pose);
    const QPainterPath path = xf.map(petalOutline(shape));
    const double len = shape.length;
    const double wid = shape.width;

    // Comes before the body, so that the shadow shows only on what was painted earlier.
    castSoftShadow(layer, path, shadowOffset(0.035 * len), 0.05 * len, look.shadow);

    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF base = xf.map(QPointF(0, 0));
    const QPointF tip = xf.map(QPointF(shape.length, centreLine(shape, 1.0)));
    QLinearGradient body(base, tip);
    body.setColorAt(0.0, look.base);
    body.setColorAt(0.45, look.middle);
    body.setColorAt(1.0, look.tip);
    p.fillPath(path, body);
    // From here on, strokes and oversized shapes are trimmed to the petal.
    p.setClipPath(path);

    // Side lit from the upper left is brighter; the far side falls into shade.
    const QPointF mid = xf.map(QPointF(0.55 * shape.length, centreLine(shape, 0.55)));
    const QPointF toLight = unit(lightDirection());
    const double reach = 0.6 * std::max(wid, 0.5 * len);
    QLinearGradient light(mid + toLight * reach, mid - toLight * reach);
    light.setColorAt(0.0, QColor(255, 250, 240, int(255 * look.sheen)));
    light.setColorAt(0.45, QColor(255, 250, 240, 0));
    light.setColorAt(0.55, QColor(0, 0, 0, 0));
    light.setColorAt(1.0, QColor(10, 0, 10, int(255 * look.shade)));
    p.fillPath(path, light);

    if (look.mottle > 0.0) {
        p.setOpacity(look.mottle);
        p.fillPath(path, QBrush(mottleTexture()));
        p.setOpacity(1.0);
    }

    if (look.fold > 0.0) {
        // The half turned away from the light, split sharply at the crease.
        const QPointF side
            = xf.map(QPointF(0.5 * shape.length, 1.0)) - xf.map(QPointF(0.5 * shape.length, 0.0));
        // At angle 0 the positive side points down, away from the light, so that half is darkened.
        const bool positiveSideLit = QPointF::dotProduct(side, lightDirection()) > 0.0;
        QPainterPath half;
        const double y = positiveSideLit ? -shape.width : shape.width;
        // The half reaches well past the petal and follows the centre line only between base and
        // tip; the clip trims the rest.
        half.moveTo(-shape.length, 0.0);
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            half.lineTo(shape.length * t, centreLine(shape, t));
        }
        half.lineTo(2.0 * shape.length, centreLine(shape, 1.0));
        half.lineTo(2.0 * shape.length, y * 2.0);
        half.lineTo(-shape.length, y * 2.0);
        half.closeSubpath();
        p.fillPath(xf.map(half), QColor(20, 0, 20, int(255 * look.fold)));
    }

    // The base sits deep in the cup of the flower.
    QRadialGradient cup(base, 0.45 * len);
    cup.setColorAt(0.0, QColor(20, 0, 5, 110));
    cup.setColorAt(1.0, QColor(20, 0, 5, 0));
    p.fillPath(path, cup);

    // All strokes draw from this one sequence, so adding, dropping or reordering a draw changes
    // every later stroke of the petal.
    Rng rng(shape.seed * 31 + 5);
    const ValueNoise wobble(shape.seed);
    auto strokeAlong
        = [&](double across, double width, const QColor &colour, double alpha, double upTo = 0.97) {
              QPainterPath line;
              const double jitter = rng.uniform(-0.04, 0.04);
              for (int i = 0; i <= 40; ++i) {
                  const double t = 0.03 + (upTo - 0.03) * i / 40.0;
                  const double hw = halfWidth(shape, t, wobble);
                  // The jitter grows with t, so strokes leave the base in order and stray toward
                  // the tip.
                  const QPointF pt(
                      shape.length * t, (across + jitter * t) * hw * 0.92 + centreLine(shape, t));
                  if (i == 0)
                      line.moveTo(pt);
                  else
                      line.lineTo(pt);
              }
              QColor strong = colour;
              strong.setAlphaF(std::clamp(alpha, 0.0, 1.0));
              QColor faint = colour;
              faint.setAlphaF(std::clamp(alpha * 0.25, 0.0, 1.0));
              QLinearGradient fade(base, base + (tip - base) * upTo);
              fade.setColorAt(0.0, strong);
              fade.setColorAt(1.0, faint);
              p.setPen(QPen(QBrush(fade), width, Qt::SolidLine, Qt::RoundCap));
              p.setBrush(Qt::NoBrush);
              p.drawPath(xf.map(line));
          };

    // Faint striations give the surface its fine, silky grain.
    for (int i = 0; i < 46; ++i) {
        const bool lighter = rng.uniform() < 0.5;
        strokeAlong(rng.uniform(-1.0, 1.0), 0.006 * wid + 0.6,
            lighter ? QColor(255, 240, 240) : QColor(30, 0, 20), rng.uniform(0.04, 0.1));
    }
    if (look.stripeWidth > 0.0) {
        // Five strokes of growing width overlap, so the stripe is strongest in the middle, about
        // 0.83 opaque at the base, and soft at its sides.
        for (int k = 1; k <= 5; ++k)
            strokeAlong(0.0, look.stripeWidth * wid * k / 5.0, look.stripe, 0.3);
    }
    if (look.rimWidth > 0.0) {
        // Nested strokes build a band that fades softly toward the middle.
        for (int k = 0; k < 12; ++k) {
            QColor band = look.rim;
            band.setAlphaF(look.rim.alphaF() * 0.16);
            // The pen is centred on the outline and the clip hides its outer half, hence the
            // factor 2. All twelve strokes overlap at the edge, where an opaque rim colour builds
            // up to about 0.88.
            p.setPen(QPen(band, 2.0 * look.rimWidth * wid * (1.0 - k / 12.0)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
    for (int i = 0; i < look.veins; ++i) {
        // Spaces the veins evenly, clear of the edges: five lie at -0.72, -0.36, 0, 0.36 and 0.72.
        const double across = -0.9 + 1.8 * (i + 0.5) / look.veins;
        strokeAlong(across, look.veinWidth, look.vein, look.veinAlpha * rng.uniform(0.7, 1.1),
            look.veinReach * rng.uniform(0.75, 1.0));
    }
    if (look.midrib > 0.0) {
        // A dark line between two pale ones, the pair uneven in strength, makes the rib look
        // raised.
        strokeAlong(0.0, 0.035 * wid, QColor(30, 0, 20), look.midrib);
        strokeAlong(0.07, 0.03 * wid, QColor(255, 245, 240), look.midrib * 0.6);
        strokeAlong(-0.07, 0.03 * wid, QColor(255, 245, 240), look.midrib * 0.4);
    }

    // A dark lip along the edge keeps overlapping petals apart.
    QColor edge = look.base.darker(220);
    edge.setAlphaF(look.edgeDark);
    // Only the inner half of this width shows, as the clip still holds.
    p.setPen(QPen(edge, 0.035 * wid));
    p.drawPath(path);
}
