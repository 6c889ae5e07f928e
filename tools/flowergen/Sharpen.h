// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Unsharp mask: pushes each pixel away from its blurred neighbourhood.
QImage sharpen(const QImage &source, double sigma, double amount);
