// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

class QWidget;

// Gives window every size of icon on X11, as its _NET_WM_ICON, one size at
// a time: no more than one size is ever decoded, where Qt's own way holds
// all of them in one buffer beside the largest. False where this is not
// X11 or the program has no way to talk to it; the icon is then Qt's to set.
bool sendX11WindowIcon(QWidget &window, const QIcon &icon);
