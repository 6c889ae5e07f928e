// SPDX-License-Identifier: MIT
// Renders the garden's flower pictures and the application icon.
//
//   flowergen <resources-dir>                 writes flowers/ and icons/ there
//   flowergen --contact-sheet <flowers-dir> <sheet.png>

#include "AppIcon.h"
#include "ContactSheet.h"
#include "FlowerPicture.h"
#include "Game.h"
#include "IcoWriter.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// Empty bytes count as failure and are caught before opening, so an existing file is not truncated
// for them. Comparing the count also catches a short write.
bool write(const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "flowergen: cannot write %s\n", qPrintable(path));
    return false;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "flowergen: cannot write %s\n", qPrintable(path));
    return false;
}

// Returns the process exit code. It stops at the first failure and leaves the files already
// written in place.
int writeResources(const QString &root)
{
    const QDir dir(root);
    if (!dir.mkpath("flowers") || !dir.mkpath("icons")) {
        std::fprintf(stderr, "flowergen: cannot create folders in %s\n", qPrintable(root));
        return 1;
    }
    // Kinds count from 1, which gives flower1.png onwards. RGB32 drops the alpha channel.
    for (int kind = 1; kind <= FlowerKindCount; ++kind)
        if (!save(flowerPicture(kind).convertToFormat(QImage::Format_RGB32), dir.filePath(QString("flowers/flower%1.png").arg(kind))))
            return 1;

    // The rendered icons are kept so that the .ico file is built from the same images as the PNGs.
    QList<QImage> icons;
    for (int size : iconSizes()) {
        icons.append(appIcon(size));
        if (!save(icons.last(), dir.filePath(QString("icons/verdania-%1.png").arg(size))))
            return 1;
    }
    return write(icoFile(icons), dir.filePath("icons/verdania.ico")) ? 0 : 1;
}

// Reads the pictures back from disk instead of rendering them, so the sheet shows what is stored.
// One unreadable picture ends the run before anything is written.
int writeContactSheet(const QString &flowers, const QString &out)
{
    QList<QImage> pictures;
    for (int kind = 1; kind <= FlowerKindCount; ++kind) {
        const QString path = QDir(flowers).filePath(QString("flower%1.png").arg(kind));
        QImage picture(path);
        if (picture.isNull()) {
            std::fprintf(stderr, "flowergen: cannot read %s\n", qPrintable(path));
            return 1;
        }
        pictures.append(picture);
    }
    return save(contactSheet(pictures), out) ? 0 : 1;
}

} // namespace

// Exit codes are 0 for success, 1 for a failed read or write and 2 for wrong usage. A single
// argument is taken as the resources folder unless it is --help, which prints the usage and also
// returns 2.
int main(int argc, char **argv)
{
    if (argc == 2 && QString(argv[1]) != "--help")
        return writeResources(QString::fromLocal8Bit(argv[1]));
    if (argc == 4 && QString(argv[1]) == "--contact-sheet")
        return writeContactSheet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::fprintf(stderr,
        "usage: flowergen <resources-dir>\n"
        "       flowergen --contact-sheet <flowers-dir> <sheet.png>\n");
    return 2;
}
