// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A Windows icon file: the 256 pixel image stored as PNG, smaller ones as
// 32-bit bitmaps with their transparency mask, in the order given.
QByteArray icoFile(const QList<QImage> &images);
