// SPDX-License-Identifier: MIT
// The six kinds of the garden as their pictures draw them.
#include "FlowerKind.h"

#include "Backgrounds.h"
#include "Game.h"
#include "PansyEye.h"
#include "RayBand.h"
#include "WaterDrops.h"

#include <iterator>

namespace {

void wetWithDew(Bloom &bloom, double s)
{
    paintWaterDrops(bloom.layer, bloom.centre, 0.1 * s, 46, 0.008 * s, 0.035 * s, 67);
}

// Seven whorls of pointed petals, each shorter and broader than the one
// outside it; the inner ones lie deeper in the flower and get less light.
std::vector<Whorl> dahliaWhorls()
{
    const int counts[] = {21, 19, 17, 15, 13, 10, 8};
    std::vector<Whorl> whorls;
    for (int layer = 0; layer < 7; ++layer) {
        const double depth = layer / 6.0;
        const double length = 0.47 - 0.056 * layer;
        const int dim = int(40 * depth);
        const PetalShape shape{length, length * (0.34 + 0.16 * depth), 0.75, 0.75 - 0.2 * depth,
            0.2, 0, 0.0, 0.05, layer % 2 == 0 ? 0.06 : -0.06};
        const PetalLook look{QColor(120 - dim, 0, 70 - dim / 2),
            QColor(196 - dim, 24, 128 - dim / 2), QColor(236 - dim, 104, 184 - dim / 2),
            QColor(110, 0, 60), 5, 0.25, 1.6, 0.97, 0.2, 0.13, 0.24, 0.30, 0.55, 0.05, QColor(),
            0.0, QColor(), 0.0};
        whorls.push_back(
            {{counts[layer], -90.0 + layer * 13.7, 0.13}, shape, look, quint64(20 + layer)});
    }
    return whorls;
}

const QColor none; // no rim, stripe or stamens

// clang-format off

// The columns of each row:
//   FlowerKind  background, centre; whorls; lone petals; flourish under the
//               centre; centre radius, its look; flourish on top
//   RingLayout  count, start angle, variation
//   PetalShape  length, width, bulge, roundness, base width, notches, notch
//               depth, ruffle, bend[, seed]
//   PetalLook   base, middle, tip colours;
//               vein colour, veins, alpha, width, reach;
//               midrib, fold, sheen, shade, shadow, mottle;
//               rim colour, rim width, stripe colour, stripe width
//   CentreLook  dome, floret A, floret B, rim colours;
//               florets, floret size, stamens, stamen colour, seed

const PetalLook rayStriped{
    QColor(200, 80, 0), QColor(246, 170, 20), QColor(252, 204, 50),
    QColor(190, 70, 0), 6, 0.45, 2.0, 0.97,
    0.25, 0.1, 0.22, 0.30, 0.45, 0.05,
    none, 0.0, QColor(232, 96, 0), 0.45};
const PetalLook pansyBlue{
    QColor(14, 10, 60), QColor(28, 26, 120), QColor(44, 44, 160),
    QColor(10, 6, 50), 9, 0.3, 2.0, 0.97,
    0.0, 0.0, 0.18, 0.30, 0.45, 0.08,
    none, 0.0, none, 0.0};
const PetalLook pansyWhite{
    QColor(226, 226, 240), QColor(246, 246, 252), QColor(250, 250, 255),
    QColor(20, 16, 90), 9, 0.95, 3.4, 0.42,
    0.0, 0.0, 0.1, 0.22, 0.45, 0.05,
    QColor(64, 60, 180), 0.14, none, 0.0};
const PetalLook pansyLip{
    QColor(226, 226, 240), QColor(246, 246, 252), QColor(250, 250, 255),
    QColor(20, 16, 90), 13, 0.95, 3.4, 0.5,
    0.0, 0.0, 0.1, 0.22, 0.45, 0.05,
    QColor(64, 60, 180), 0.14, none, 0.0};

const FlowerKind table[] = {
    {   // 1: broad rounded crimson petals, golden centre
        leafBokeh, {0.5, 0.5},
        {{{7, -80.0, 0.06},
          {0.46, 0.40, 0.8, 0.45, 0.08, 0, 0.0, 0.05, 0.0},
          {QColor(70, 0, 14), QColor(150, 8, 32), QColor(182, 22, 46),
           QColor(60, 0, 12), 11, 0.3, 2.2, 0.97,
           0.15, 0.0, 0.3, 0.38, 0.45, 0.07,
           QColor(235, 70, 90, 90), 0.05, none, 0.0},
          11},
         {{7, -80.0 + 360.0 / 14, 0.06},
          {0.40, 0.34, 0.8, 0.45, 0.08, 0, 0.0, 0.05, 0.0},
          {QColor(70, 0, 14), QColor(160, 12, 36), QColor(182, 22, 46),
           QColor(60, 0, 12), 11, 0.3, 2.2, 0.97,
           0.15, 0.0, 0.3, 0.38, 0.45, 0.07,
           QColor(235, 70, 90, 90), 0.05, none, 0.0},
          12}},
        {}, nullptr,
        0.11,
        {QColor(150, 96, 8), QColor(246, 196, 40), QColor(214, 150, 18), QColor(196, 110, 16),
         700, 0.06, 0.3, QColor(250, 214, 70), 13},
        nullptr},

    {   // 2: many layers of pointed magenta petals
        leafBokeh, {0.5, 0.5},
        dahliaWhorls(),
        {}, nullptr,
        0.05,
        {QColor(96, 112, 20), QColor(150, 170, 40), QColor(224, 180, 40), QColor(80, 110, 24),
         220, 0.1, 0.0, none, 27},
        nullptr},

    {   // 3: eight broad notched petals, yellow centre
        leafBokeh, {0.5, 0.5},
        {{{8, -68.0, 0.04},
          {0.46, 0.28, 0.5, 0.3, 0.15, 2, 0.07, 0.03, 0.0},
          {QColor(176, 16, 104), QColor(226, 40, 146), QColor(238, 78, 168),
           QColor(150, 0, 84), 15, 0.32, 1.6, 0.97,
           0.0, 0.0, 0.22, 0.30, 0.5, 0.05,
           none, 0.0, none, 0.0},
          31}},
        {}, nullptr,
        0.10,
        {QColor(190, 140, 0), QColor(252, 214, 30), QColor(232, 172, 10), QColor(196, 126, 8),
         480, 0.075, 0.0, none, 33},
        nullptr},

    {   // 4: striped orange-and-yellow rays, dark ring, on soil
        soilAndLeaves, {0.5, 0.5},
        {{{11, -90.0, 0.07},
          {0.46, 0.15, 0.85, 0.7, 0.3, 0, 0.0, 0.0, 0.0},
          rayStriped,
          41},
         {{11, -90.0 + 360.0 / 22, 0.07},
          {0.43, 0.15, 0.85, 0.7, 0.3, 0, 0.0, 0.0, 0.0},
          rayStriped,
          42}},
        {}, paintRayBand,
        0.105,
        {QColor(170, 70, 0), QColor(244, 136, 20), QColor(222, 100, 8), QColor(150, 56, 0),
         520, 0.07, 0.0, none, 43},
        nullptr},

    {   // 5: blue and white pansy with a yellow eye
        leafBokeh, {0.5, 0.49},
        {},
        {{{0.0, 0.0}, -128.0, {0.44, 0.46, 0.8, 0.42, 0.08, 0, 0.0, 0.06, 0.0, 51}, pansyBlue},
         {{0.0, 0.0}, -52.0, {0.44, 0.46, 0.8, 0.42, 0.08, 0, 0.0, 0.06, 0.0, 52}, pansyBlue},
         {{0.0, 0.02}, 192.0, {0.38, 0.36, 0.8, 0.42, 0.08, 0, 0.0, 0.06, 0.0, 53}, pansyWhite},
         {{0.0, 0.02}, -12.0, {0.38, 0.36, 0.8, 0.42, 0.08, 0, 0.0, 0.06, 0.0, 54}, pansyWhite},
         {{0.0, 0.02}, 90.0, {0.44, 0.52, 0.8, 0.42, 0.08, 0, 0.0, 0.06, 0.0, 55}, pansyLip}},
        nullptr,
        0.0, {},
        paintPansyEye},

    {   // 6: pale violet-pink, veined, wet with drops
        leafBokeh, {0.5, 0.5},
        {{{5, -90.0, 0.05},
          {0.47, 0.46, 0.72, 0.45, 0.12, 1, 0.03, 0.04, 0.0},
          {QColor(176, 112, 186), QColor(218, 164, 214), QColor(232, 186, 224),
           QColor(128, 46, 130), 13, 0.55, 2.4, 0.97,
           0.0, 0.0, 0.2, 0.30, 0.45, 0.05,
           QColor(246, 222, 244, 70), 0.06, none, 0.0},
          61}},
        {}, nullptr,
        0.055,
        {QColor(220, 206, 220), QColor(250, 246, 236), QColor(236, 226, 206), QColor(214, 190, 214),
         160, 0.1, 0.45, QColor(246, 238, 246), 63},
        wetWithDew},
};

// clang-format on

static_assert(std::size(table) == FlowerKindCount, "one entry for each kind of the garden");

} // namespace

const FlowerKind &flowerKind(int kind)
{
    return table[kind - 1];
}
