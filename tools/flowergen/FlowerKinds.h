// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"

// The six kinds of the garden, each painted on a square of the given size.
Bloom crimsonBloom(int size); // 1: broad rounded crimson petals, golden centre
Bloom layeredMagentaBloom(int size); // 2: many layers of pointed magenta petals
Bloom notchedMagentaBloom(int size); // 3: eight broad notched petals, yellow centre
Bloom rayedOrangeBloom(int size); // 4: striped orange-and-yellow rays, dark ring
Bloom pansyBloom(int size); // 5: blue and white pansy with a yellow eye
Bloom dewyMallowBloom(int size); // 6: pale violet-pink, veined, wet with drops

QImage emptyLayer(int size);
