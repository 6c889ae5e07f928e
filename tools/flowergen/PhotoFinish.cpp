// SPDX-License-Identifier: MIT
#include "PhotoFinish.h"

#include "AreaScale.h"
#include "GaussianBlur.h"
#include "Lighting.h"
#include "Rng.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Eases from 0 at a to 1 at b, flat at both ends so that no visible edge shows where a blend
// starts or stops. The range is a divisor, so a and b must differ.
double smoothStep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Alpha is forced to 255, so this suits only opaque pixels.
QRgb blend(QRgb a, QRgb b, double t)
{
    auto ch = [t](int x, int y) {
        return int(std::lround(x + (y - x) * t));
    };
    return qRgba(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)), 255);
}

} // namespace

QImage finishPhoto(const QImage &background, const Bloom &bloom, int outputSize, quint64 seed)
{
    // The width serves as the height too, so the background must be square.
    const int size = background.width();
    QImage canvas = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The bloom hovers a little above the leaves and shades them.
        QImage shadow(bloom.layer.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter p(&shadow);
            p.drawImage(0, 0, bloom.layer);
            // SourceIn keeps the alpha already drawn and replaces the colour, which turns the
            // bloom into a dark silhouette.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(shadow.rect(), QColor(5, 10, 0));
        }
        shadow = gaussianBlur(shadow, size * 0.022);
        QPainter p(&canvas);
        p.setOpacity(0.6);
        p.drawImage(shadowOffset(size * 0.03), shadow);
        p.setOpacity(1.0);
        p.drawImage(0, 0, bloom.layer);
    }

    // Depth of field: the centre is sharp, petal tips and corners go soft.
    const QImage soft = gaussianBlur(canvas, size * 0.0045);
    const double r = bloom.radius;
    for (int y = 0; y < size; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(canvas.scanLine(y));
        const QRgb *blurred = reinterpret_cast<const QRgb *>(soft.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - bloom.centre.x(), y - bloom.centre.y());
            // Up to 0.6 r the sharp pixel stays, at 0.8 r the two mix equally, and from r outwards
            // only the blurred one is left.
            line[x] = blend(line[x], blurred[x], smoothStep(0.6 * r, 1.0 * r, d));
        }
    }

    QImage out
        = areaScale(canvas, QSize(outputSize, outputSize)).convertToFormat(QImage::Format_ARGB32);
    // Grain comes after scaling, which would otherwise average it away.
    Rng rng(seed);
    const double half = outputSize / 2.0;
    for (int y = 0; y < outputSize; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < outputSize; ++x) {
            // Measured from pixel centres and divided by the half diagonal, so d nears 1 in the
            // corners.
            const double d = std::hypot(x + 0.5 - half, y + 0.5 - half) / (half * 1.4142);
            // A corner keeps about 72% of its brightness: 200 becomes 144 before grain.
            const double vignette = 1.0 - 0.28 * smoothStep(0.45, 1.0, d);
            // One draw serves all three channels, so the grain varies brightness rather than hue.
            const double grain = rng.uniform(-3.0, 3.0);
            auto ch = [&](int v) {
                return std::clamp(int(std::lround(v * vignette + grain)), 0, 255);
            };
            const QRgb c = line[x];
            line[x] = qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), 255);
        }
    }
    return out;
}
