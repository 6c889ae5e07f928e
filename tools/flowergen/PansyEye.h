// SPDX-License-Identifier: MIT
#pragma once

#include "Bloom.h"

// The pansy's yellow eye, with the small pale beak of its throat, where
// other kinds have a disc of florets.
void paintPansyEye(Bloom &bloom, double s);
