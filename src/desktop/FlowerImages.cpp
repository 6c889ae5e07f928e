// SPDX-License-Identifier: MIT
#include "FlowerImages.h"

#include "AppFacts.h"

#include <QPainter>

namespace {

// Opaque 32-bit pixels: smooth scaling keeps the format, and opaque copies
// blit onto the backing store without blending. In place where it can be,
// so a first drawing allocates no second copy of each picture.
QImage drawable(QImage picture)
{
    picture.convertTo(QImage::Format_RGB32);
    return picture;
}

} // namespace

TFlowerImages::TFlowerImages()
    : m_compiledIn(true)
    , m_pictures(FlowerKindCount)
{ }

TFlowerImages::TFlowerImages(const QVector<QImage> &pictures)
{
    for (const QImage &picture : pictures)
        m_pictures.append(drawable(picture));
}

const QImage &TFlowerImages::picture(int kind) const
{
    QImage &picture = m_pictures[kind - 1];
    if (m_compiledIn && picture.isNull())
        picture = drawable(QImage(QStringLiteral(":/flowers/%1.png").arg(kind)));
    return picture;
}

int TFlowerImages::Count() const
{
    return m_pictures.size();
}

TFlowerImages::TPaintPass::TPaintPass(const TFlowerImages &images)
    : m_images(images)
    , m_scaled(images.Count())
{ }

void TFlowerImages::TPaintPass::Draw(QPainter &painter, const QRect &target, int kind)
{
    if (kind < 1 || kind > m_images.Count() || target.isEmpty())
        return;
    // The device transform carries the device pixel ratio, also when a
    // widget is rendered into an image of another ratio.
    const QRectF physical = painter.deviceTransform().mapRect(QRectF(target));
    const QSize physicalSize = physical.size().toSize();
    if (physicalSize.isEmpty())
        return;
    QImage &scaled = m_scaled[kind - 1];
    if (scaled.size() != physicalSize) {
        // QImage's smooth scaling averages areas, so shrinking does not alias
        // the way the painter's bilinear filtering would.
        scaled = m_images.picture(kind).scaled(
            physicalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(physical.width() / target.width());
    }
    // At a whole pixel ratio the copy fits exactly and a plain blit is enough;
    // the rectangle form costs a scaling pass of its own.
    if (physical.size() == QSizeF(physicalSize))
        painter.drawImage(target.topLeft(), scaled);
    else
        painter.drawImage(QRectF(target), scaled);
}
