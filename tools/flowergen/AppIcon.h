// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>

// Sizes of the application icon, largest first.
QList<int> iconSizes();

// The icon at one size: a single bloom cut out and cropped tight, on
// transparency, crisper at the smallest sizes so it still reads.
QImage appIcon(int size);
