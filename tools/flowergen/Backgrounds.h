// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Out-of-focus green foliage with a little sun coming through.
QImage leafBokeh(int size, quint64 seed);

// Dark earth with a few leaves, slightly out of focus.
QImage soilAndLeaves(int size, quint64 seed);
