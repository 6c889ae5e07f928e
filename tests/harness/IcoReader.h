// SPDX-License-Identifier: MIT
#pragma once

// Reads an icon directory the way Windows does, in both of its forms: an .ico
// file, whose 16-byte entries give each image's offset in the file, and the
// RT_GROUP_ICON resource linked into an executable, whose 14-byte entries give
// the id of each image's RT_ICON resource instead. Also reads the header of
// one image (PNG or bitmap). Header-only, Qt Core only.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace IcoReader {

enum class Form {
    File, // .ico file: entries end with a 32-bit file offset
    Group, // RT_GROUP_ICON resource: entries end with a 16-bit resource id
};

struct Entry {
    int width = 0; // 0 in the directory means 256
    int height = 0;
    int colourCount = 0;
    int planes = 0;
    int bitCount = 0;
    quint32 bytes = 0; // size of the image data
    quint32 offset = 0; // Form::File: where the image starts in the file
    quint16 id = 0; // Form::Group: the RT_ICON resource holding the image
};

struct Directory {
    bool valid = false; // reserved 0, type 1 (icon) and all entries present
    int headerBytes = 0; // the header and its entries: a group resource is exactly this long
    QList<Entry> entries;
};

inline quint16 word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

inline quint32 dword(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline Directory readDirectory(const QByteArray &bytes, Form form)
{
    Directory dir;
    if (bytes.size() < 6 || word(bytes, 0) != 0 || word(bytes, 2) != 1)
        return dir;
    const int count = word(bytes, 4);
    const int entrySize = form == Form::File ? 16 : 14;
    dir.headerBytes = 6 + entrySize * count;
    if (bytes.size() < dir.headerBytes)
        return dir;
    for (int i = 0; i < count; ++i) {
        const int at = 6 + entrySize * i;
        Entry e;
        e.width = quint8(bytes[at]) == 0 ? 256 : quint8(bytes[at]);
        e.height = quint8(bytes[at + 1]) == 0 ? 256 : quint8(bytes[at + 1]);
        e.colourCount = quint8(bytes[at + 2]);
        e.planes = word(bytes, at + 4);
        e.bitCount = word(bytes, at + 6);
        e.bytes = dword(bytes, at + 8);
        if (form == Form::File)
            e.offset = dword(bytes, at + 12);
        else
            e.id = word(bytes, at + 12);
        dir.entries.append(e);
    }
    dir.valid = true;
    return dir;
}

// Form::File: the image an entry points at, or empty if it lies outside the file.
inline QByteArray imageData(const QByteArray &file, const Entry &e)
{
    if (qint64(e.offset) + e.bytes > file.size())
        return {};
    return file.mid(int(e.offset), int(e.bytes));
}

// What one image's own header says.
struct Image {
    bool valid = false;
    bool png = false;
    int width = 0;
    int height = 0; // of the picture: a bitmap's header counts its mask rows too
    int bitCount = 0;
    // A palette-less bitmap's header, colour rows and 1-bit mask; 0 for PNG.
    int expectedBytes = 0;
};

inline Image readImage(const QByteArray &data)
{
    Image image;
    if (data.startsWith("\x89PNG\r\n\x1a\n")) {
        // The IHDR chunk comes first: width and height big-endian, then bit depth and colour type.
        if (data.size() < 26 || data.mid(12, 4) != "IHDR")
            return image;
        image.png = true;
        image.width = int(qFromBigEndian<quint32>(data.constData() + 16));
        image.height = int(qFromBigEndian<quint32>(data.constData() + 20));
        const int depth = quint8(data[24]);
        const int colourType = quint8(data[25]);
        image.bitCount = colourType == 6 ? 4 * depth : colourType == 2 ? 3 * depth : depth;
        image.valid = true;
        return image;
    }
    // BITMAPINFOHEADER: size, width, height (colour and mask rows), planes, bit count.
    if (data.size() < 40 || dword(data, 0) != 40)
        return image;
    image.width = int(qint32(dword(data, 4)));
    const int rows = int(qint32(dword(data, 8)));
    if (rows % 2 != 0)
        return image;
    image.height = rows / 2;
    image.bitCount = word(data, 14);
    const int colourStride = ((image.width * image.bitCount + 31) / 32) * 4;
    const int maskStride = ((image.width + 31) / 32) * 4;
    image.expectedBytes = 40 + (colourStride + maskStride) * image.height;
    image.valid = true;
    return image;
}

} // namespace IcoReader
