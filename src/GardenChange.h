// SPDX-License-Identifier: MIT
#pragma once

#include "Game.h"

#include <optional>

class QWidget;

// Tells assistive technology what one garden operation changed: a name change
// for each changed cell, a checked change where a flower came or went, and one
// description change. Copies the garden only while assistive technology listens.
class TGardenChange {
public:
    TGardenChange(QWidget *surface, const TGardenGrid &cells);
    void announce() const;

private:
    QWidget *m_surface;
    const TGardenGrid &m_cells;
    std::optional<TGardenGrid> m_before;
};

// The description says whether the game plays: tell listeners it changed.
void announceGardenDescription(QWidget *surface);
