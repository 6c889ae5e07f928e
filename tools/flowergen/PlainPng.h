// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// A PNG of 8-bit RGBA rows (RGB for an image without an alpha channel) that
// are neither filtered nor compressed: larger
// than Qt's own, but reading it back is a copy, not an inflate and unfilter,
// so the frame that shows the first flowers hardly waits for their pictures.
// The game's build stores these files in the program as they are.
QByteArray plainPng(const QImage &image);
