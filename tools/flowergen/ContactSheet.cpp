// SPDX-License-Identifier: MIT
#include "ContactSheet.h"

#include "AreaScale.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int cellWidth = 55;
constexpr int cellHeight = 33;
constexpr int boardWidth = 553;
constexpr int boardHeight = 330;
constexpr int gap = 16;

// A busy garden: every kind in several places, with bare soil between.
constexpr const char *garden[10] = {
    "1205036041",
    "0340612503",
    "5601204360",
    "2043650120",
    "0612031450",
    "4350620213",
    "1026405306",
    "0531240162",
    "3460153024",
    "2014306501",
};

int kindAt(int row, int column)
{
    return garden[row][column] - '0';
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
    const int width = std::max(stripWidth, boardWidth) + 2 * gap;
    QImage sheet(width, stripHeight + boardHeight + 3 * gap, QImage::Format_ARGB32);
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
    p.fillRect(QRect(board, QSize(boardWidth, boardHeight)), QColor(86, 64, 40));
    const int inset = (boardWidth - 10 * cellWidth) / 2;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const int kind = kindAt(row, column);
            if (kind > 0 && kind <= cells.size())
                p.drawImage(board + QPoint(inset + column * cellWidth, row * cellHeight),
                    cells.at(kind - 1));
        }
    return sheet;
}
