// SPDX-License-Identifier: MIT
#include "AppIcon.h"

#include "AppFacts.h"
#include "AreaScale.h"
#include "FlowerPicture.h"
#include "Sharpen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// The bloom with its empty surroundings trimmed off, kept square and centred.
const QImage &croppedBloom()
{
    static const QImage crop = [] {
        const Bloom bloom = bloomOfKind(3);
        const QImage &layer = bloom.layer;
        double reach = 0.0;
        for (int y = 0; y < layer.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
            for (int x = 0; x < layer.width(); ++x)
                if (qAlpha(line[x]) > 8)
                    reach = std::max(reach,
                        std::max(std::abs(x - bloom.centre.x()), std::abs(y - bloom.centre.y())));
        }
        const int half = int(std::ceil(reach)) + 2;
        const QRect box(
            int(bloom.centre.x()) - half, int(bloom.centre.y()) - half, 2 * half, 2 * half);
        return layer.copy(box);
    }();
    return crop;
}

} // namespace

QList<int> iconSizes()
{
    // The build names the sizes; largest first is the order verdania.ico has
    // always held them in.
    QList<int> sizes(std::begin(IconSizes), std::end(IconSizes));
    std::sort(sizes.begin(), sizes.end(), std::greater<int>());
    return sizes;
}

QImage appIcon(int size)
{
    QImage icon = areaScale(croppedBloom(), QSize(size, size));
    if (size <= 32)
        icon = sharpen(icon, 0.7, size <= 16 ? 0.9 : 0.6);
    else if (size <= 64)
        icon = sharpen(icon, 0.8, 0.4);
    return icon.convertToFormat(QImage::Format_ARGB32);
}
