// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

// Resamples by averaging every source pixel under each target pixel,
// weighted by the covered area, so thin detail fades instead of aliasing.
QImage areaScale(const QImage &source, const QSize &target);
