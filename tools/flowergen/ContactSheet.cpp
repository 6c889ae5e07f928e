// SPDX-License-Identifier: MIT
#include "ContactSheet.h"

#include "AppFacts.h"
#include "AreaScale.h"
#include "Game.h"

#include <QPainter>

#include <algorithm>

namespace {

// Lays the pictures in a strip and, below it, fills a sample board with the same pictures scaled
// down to cell size. The cell size is the design size divided by the garden size in whole pixels,
// so a remainder may be left over.
constexpr int cellWidth = DesignWidth / GardenSize;
constexpr int cellHeight = DesignHeight / GardenSize;
constexpr int gap = 16;

// A busy garden: every kind in several places, with bare soil between.
int kindAt(int row, int column, int kinds)
{
    const int kind = (row * 3 + column * 5 + row * column) % (kinds + 2);
    // The remainder runs from 0 to kinds + 1, and both ends mean bare soil. With 8 kinds, row 1
    // column 2 gives 15 % 10 = 5, while row 1 column 1 gives 9, which becomes 0.
    return kind <= kinds ? kind : 0;
}

} // namespace

QImage contactSheet(const QList<QImage> &pictures)
{
    int stripWidth = 0;
    int stripHeight = 0;
    for (const QImage &p : pictures) {
        stripWidth += p.width();
        stripHeight = std::max(stripHeight, p.height());
    }
    const int width = std::max(stripWidth, DesignWidth) + 2 * gap;
    // The three gaps lie above the strip, between strip and board, and below the board.
    QImage sheet(width, stripHeight + DesignHeight + 3 * gap, QImage::Format_ARGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter p(&sheet);
    int x = gap;
    for (const QImage &picture : pictures) {
        p.drawImage(x, gap, picture);
        x += picture.width();
    }

    QList<QImage> cells;
    for (const QImage &picture : pictures)
        cells.append(areaScale(picture, QSize(cellWidth, cellHeight)));
    const QPoint board(gap, stripHeight + 2 * gap);
    p.fillRect(QRect(board, QSize(DesignWidth, DesignHeight)), QColor(86, 64, 40));
    // Splits the pixels lost to the whole-number cell width evenly between left and right.
    const int inset = (DesignWidth - GardenSize * cellWidth) / 2;
    for (int row = 0; row < GardenSize; ++row)
        for (int column = 0; column < GardenSize; ++column) {
            const int kind = kindAt(row, column, int(cells.size()));
            // Kinds count from 1 and the list from 0. With no pictures, each cell stays soil.
            if (kind > 0 && kind <= cells.size())
                p.drawImage(board + QPoint(inset + column * cellWidth, row * cellHeight),
                    cells.at(kind - 1));
        }
    return sheet;
}
