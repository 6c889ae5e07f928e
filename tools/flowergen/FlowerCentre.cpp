// SPDX-License-Identifier: MIT
#include "FlowerCentre.h"

#include "Lighting.h"
#include "Rng.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Paints the middle of a flower in layers, from the shadow up through stamens, dome, florets and
// shading to loose pollen. Florets are placed by the golden angle, which keeps successive ones
// from lining up in spokes. Dome, dots and shading all shift their gradients along the same light
// direction, so they appear lit from one side. Measures are multiples of the disc's radius.
constexpr double goldenAngle = 2.39996322972865332;

// Blends each channel linearly, alpha included: t = 0 gives a and t = 1 gives b.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t,
        a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void paintDot(QPainter &p, const QPointF &at, double r, const QColor &colour)
{
    const QPointF toLight = lightDirection();
    // The gradient is shifted toward the light and reaches past the dot, so the lit side stays
    // near the plain colour and the far side turns dark.
    QRadialGradient g(at + toLight * 0.35 * r, 1.25 * r);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.55, colour);
    g.setColorAt(1.0, colour.darker(260));
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

} // namespace

void paintCentre(QImage &layer, const QPointF &centre, double radius, const CentreLook &look)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    // The shadow must be cast before anything else is drawn, or it would darken the centre itself.
    castSoftShadow(layer, disc, shadowOffset(0.12 * radius), 0.12 * radius, 0.55);

    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Stamens, florets and pollen draw from this one stream in turn, so switching stamens on also
    // changes the florets.
    Rng rng(look.seed);

    if (look.stamens > 0.0) {
        const int count = 70;
        for (int i = 0; i < count; ++i) {
            const double a = rng.uniform(0.0, 6.2831853);
            // Stalks start inside the disc, at 0.8 of the radius, and the dome painted next hides
            // their feet. With stamens at 0.3 the tips end between 1.15 and 1.3 radii.
            const double r0 = radius * 0.8;
            const double r1 = radius * (1.0 + look.stamens * rng.uniform(0.5, 1.0));
            const QPointF dir(std::cos(a), std::sin(a));
            QColor stalk = look.stamen.darker(130);
            stalk.setAlpha(200);
            p.setPen(QPen(stalk, radius * 0.025, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centre + dir * r0, centre + dir * r1);
            // Without this reset the stalk's pen would outline the dot.
            p.setPen(Qt::NoPen);
            paintDot(p, centre + dir * r1, radius * 0.05, look.stamen);
        }
    }

    QRadialGradient dome(centre + lightDirection() * 0.3 * radius, 1.3 * radius);
    dome.setColorAt(0.0, look.dome.lighter(130));
    dome.setColorAt(0.6, look.dome);
    dome.setColorAt(1.0, look.dome.darker(250));
    p.setBrush(dome);
    p.drawEllipse(centre, radius, radius);

    // Florets spiral out from the middle; older ones at the rim are larger.
    for (int i = look.florets - 1; i >= 0; --i) {
        // The square root keeps the density even, as area grows with the square of the radius: of
        // 700 florets, about 175 fall within half the radius.
        const double f = std::sqrt((i + 0.5) / look.florets);
        const double a = i * goldenAngle;
        const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * (f * radius * 0.97);
        const double size = radius * look.floretSize * (0.6 + 0.6 * f) * rng.uniform(0.8, 1.15);
        QColor colour = mix(look.floretA, look.floretB, rng.uniform());
        if (f > 0.82)
            colour = mix(colour, look.rim, (f - 0.82) / 0.18);
        paintDot(p, at, size, colour);
    }

    // The domed disc catches light on one side and falls off on the other.
    QRadialGradient shade(centre + lightDirection() * 0.45 * radius, 1.6 * radius);
    // Light fades out by 0.45 of the gradient and darkening grows from there, laid over the
    // florets so that they read as one dome.
    shade.setColorAt(0.0, QColor(255, 255, 230, 70));
    shade.setColorAt(0.45, QColor(255, 255, 230, 0));
    shade.setColorAt(0.75, QColor(0, 0, 0, 40));
    shade.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);

    // Loose grains of pollen scattered just beyond the disc.
    for (int i = 0; i < look.florets / 12; ++i) {
        const double a = rng.uniform(0.0, 6.2831853);
        // Distances run from about 0.56 to 1.25 radii, so some grains also land on the disc.
        const double r = radius * std::sqrt(rng.uniform(0.2, 1.0)) * 1.25;
        paintDot(p, centre + QPointF(std::cos(a), std::sin(a)) * r, radius * look.floretSize * 0.4,
            look.floretB.lighter(115));
    }
}
