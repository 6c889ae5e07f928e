// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>

// The flower pictures side by side at full size, and below them a whole board
// of cells showing how they read at the size the game draws them.
QImage contactSheet(const QList<QImage> &pictures);
