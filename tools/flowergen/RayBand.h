// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"

// The dark band at the foot of the rayed kind's petals, with a pale spot at
// the base of each ray; drawn over the petals only, before the centre.
void paintRayBand(Bloom &bloom, double s);
