// SPDX-License-Identifier: MIT
#include "PlainPng.h"

#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char (&type)[5], const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    return bigEndian(quint32(data.size())) + body + bigEndian(quint32(crc));
}

} // namespace

QByteArray plainPng(const QImage &source)
{
    // RGB where the picture has no transparency: a quarter less to copy,
    // and Qt reads it straight into its opaque format.
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int rowBytes = image.width() * (alpha ? 4 : 3);
    QByteArray rows;
    rows.reserve((rowBytes + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes);
    }
    // Level 0: zlib's stored blocks, still a valid zlib stream with its checksum.
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(int(packedSize), '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), 0) != Z_OK)
        return {};
    packed.truncate(int(packedSize));

    QByteArray header = bigEndian(quint32(image.width())) + bigEndian(quint32(image.height()));
    header.append(char(8)); // bits per channel
    header.append(char(alpha ? 6 : 2)); // colour type: RGBA or RGB
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace
    // The resolution, as Qt's own writer records it.
    QByteArray density
        = bigEndian(quint32(image.dotsPerMeterX())) + bigEndian(quint32(image.dotsPerMeterY()));
    density.append(char(1)); // per metre
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("pHYs", density)
        + chunk("IDAT", packed) + chunk("IEND", {});
}
