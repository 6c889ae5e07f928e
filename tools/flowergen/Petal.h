// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

// Outline of one petal, drawn along +x from its base at the origin.
struct PetalShape {
    double length = 100.0;
    double width = 50.0;
    double bulge = 0.7; // exponent moving the widest point; below 1 pushes it tipwards
    double roundness = 0.6; // exponent of the side curve; small values give blunt ends
    double baseWidth = 0.08;
    int notches = 0; // notches across a blunt tip
    double notchDepth = 0.0;
    double ruffle = 0.0; // waviness of the edge
    double bend = 0.0; // sideways curl of the tip, in widths
    quint64 seed = 1;
};

// How a petal is coloured and shaded.
struct PetalLook {
    QColor base;
    QColor middle;
    QColor tip;
    QColor vein;
    int veins = 0;
    double veinAlpha = 0.35;
    double veinWidth = 2.0;
    double midrib = 0.0; // strength of the crease along the middle
    double sheen = 0.22; // highlight on the side facing the light
    double shade = 0.30; // darkening on the side away from it
    double shadow = 0.45; // cast onto what lies below
    double edgeDark = 0.12;
    double veinReach = 0.97; // how far up the petal the veins run
    QColor stripe; // a broad soft band along the middle
    double stripeWidth = 0.0;
    QColor rim; // a soft band of colour just inside the edge
    double rimWidth = 0.0;
    double fold = 0.0; // a petal creased along its middle shades one half
    double mottle = 0.05; // strength of the blotchy tone of real tissue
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
