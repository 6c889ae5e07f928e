// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

// Runs action once, as soon as window's first frame is on the screen, for
// work the player should not wait for. A window that is not shown within
// a moment (mapped on another desktop, say) does not hold it back longer.
void afterFirstFrame(QWidget &window, std::function<void()> action);
