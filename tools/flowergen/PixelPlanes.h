// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <array>
#include <vector>

// An image split into four premultiplied float channels, for filters that
// need more precision than eight bits.
class PixelPlanes {
public:
    explicit PixelPlanes(const QImage &image);
    PixelPlanes(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::array<std::vector<float>, 4> &channels() { return m_channels; }
    const std::array<std::vector<float>, 4> &channels() const { return m_channels; }

    QImage toImage() const;

private:
    int m_width;
    int m_height;
    std::array<std::vector<float>, 4> m_channels; // blue, green, red, alpha
};
