// SPDX-License-Identifier: MIT
#include "PixelPlanes.h"

#include <algorithm>
#include <cmath>

// Unpacks 8-bit pixels into float planes and packs them again, so a filter can work on the planes
// in between. Values keep the 0 to 255 scale, stored row by row, with pixel (x, y) at y * width +
// x. The image constructor relies on this one to size the planes before it fills them.
PixelPlanes::PixelPlanes(int width, int height)
    : m_width(width)
    , m_height(height)
{
    for (auto &plane : m_channels)
        plane.assign(size_t(width) * size_t(height), 0.0f);
}

PixelPlanes::PixelPlanes(const QImage &image)
    : PixelPlanes(image.width(), image.height())
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < m_height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const size_t i = size_t(y) * size_t(m_width) + size_t(x);
            m_channels[0][i] = float(qBlue(line[x]));
            m_channels[1][i] = float(qGreen(line[x]));
            m_channels[2][i] = float(qRed(line[x]));
            m_channels[3][i] = float(qAlpha(line[x]));
        }
    }
}

QImage PixelPlanes::toImage() const
{
    QImage image(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    // Filters may overshoot the byte range: 255.6 rounds to 256 and is cut to 255, and -3 becomes
    // 0.
    auto byte = [](float v) {
        return int(std::clamp(std::lround(v), 0L, 255L));
    };
    for (int y = 0; y < m_height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const size_t i = size_t(y) * size_t(m_width) + size_t(x);
            // Alpha is converted first because it caps the colours: red 104 with alpha 100 is
            // stored as 100.
            const int a = byte(m_channels[3][i]);
            // Premultiplied colour may never exceed its alpha.
            line[x] = qRgba(std::min(byte(m_channels[2][i]), a),
                std::min(byte(m_channels[1][i]), a), std::min(byte(m_channels[0][i]), a), a);
        }
    }
    return image;
}
