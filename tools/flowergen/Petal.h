// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

// Outline of one petal, drawn along +x from its base at the origin.
struct PetalShape {
    double length;
    double width;
    double bulge; // exponent moving the widest point; below 1 pushes it tipwards
    double roundness; // exponent of the side curve; small values give blunt ends
    double baseWidth;
    int notches; // notches across a blunt tip
    double notchDepth;
    double ruffle; // waviness of the edge
    double bend; // sideways curl of the tip, in widths
    quint64 seed = 1; // a ring gives each of its petals its own
};

// How a petal is coloured and shaded.
struct PetalLook {
    QColor base;
    QColor middle;
    QColor tip;
    QColor vein;
    int veins;
    double veinAlpha;
    double veinWidth;
    double veinReach; // how far up the petal the veins run
    double midrib; // strength of the crease along the middle
    double fold; // a petal creased along its middle shades one half
    double sheen; // highlight on the side facing the light
    double shade; // darkening on the side away from it
    double shadow; // cast onto what lies below
    double mottle; // strength of the blotchy tone of real tissue
    QColor rim; // a soft band of colour just inside the edge
    double rimWidth;
    QColor stripe; // a broad soft band along the middle
    double stripeWidth;
    double edgeDark = 0.12;
};

// Placement of a petal in the picture.
struct PetalPose {
    QPointF base;
    double angle = 0.0; // degrees, clockwise from +x on screen
};

// Paints the petal onto a bloom layer, with its soft shadow falling only
// on petals already there. Light comes from the upper left.
void paintPetal(
    QImage &layer, const PetalShape &shape, const PetalPose &pose, const PetalLook &look);
