// SPDX-License-Identifier: MIT
#include "WaterDrops.h"

#include "Lighting.h"
#include "Rng.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace {

// Centre and radius, both in layer pixels.
struct Drop {
    QPointF at;
    double r;
};

// Probes eight points 45 degrees apart at 1.2 radii. Each must lie inside the layer on nearly
// opaque colour, which keeps beads away from petal edges and gaps.
bool fitsOnPetal(const QImage &layer, const Drop &d)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * 0.785398;
        const QPoint p = (d.at + QPointF(std::cos(a), std::sin(a)) * d.r * 1.2).toPoint();
        if (!layer.rect().contains(p) || qAlpha(layer.pixel(p)) < 250)
            return false;
    }
    return true;
}

// Builds the bead from back to front, so the order of the four fills matters. The painter must
// arrive with no pen and the blend mode set.
void paintDrop(QPainter &p, const Drop &d, const QColor &under)
{
    const QPointF toLight = lightDirection();
    const double r = d.r;

    QRadialGradient shadow(d.at - toLight * 0.35 * r, 1.2 * r);
    shadow.setColorAt(0.0, QColor(40, 0, 40, 90));
    shadow.setColorAt(1.0, QColor(40, 0, 40, 0));
    p.setBrush(shadow);
    p.drawEllipse(d.at - toLight * 0.35 * r, 1.2 * r, 1.2 * r);

    // The bead works as a lens: clearer inside, dark where light bends at the rim.
    QColor clear = under.lighter(112);
    clear.setAlpha(120);
    QColor edge = under.darker(190);
    edge.setAlpha(200);
    QColor outer = under.darker(150);
    outer.setAlpha(150);
    QRadialGradient body(d.at, r);
    body.setColorAt(0.0, clear);
    body.setColorAt(0.62, clear);
    body.setColorAt(0.88, edge);
    body.setColorAt(1.0, outer);
    p.setBrush(body);
    p.drawEllipse(d.at, r, r);

    // Light gathered on the side away from the sun.
    const QPointF caustic = d.at - toLight * 0.45 * r;
    QRadialGradient glow(caustic, 0.5 * r);
    glow.setColorAt(0.0, QColor(255, 245, 255, 120));
    glow.setColorAt(1.0, QColor(255, 245, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(caustic, 0.5 * r, 0.5 * r);

    const QPointF spot = d.at + toLight * 0.42 * r;
    QRadialGradient shine(spot, 0.3 * r);
    shine.setColorAt(0.0, QColor(255, 255, 255, 255));
    shine.setColorAt(0.35, QColor(255, 255, 255, 230));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(spot, 0.3 * r, 0.3 * r);
}

} // namespace

void paintWaterDrops(QImage &layer, const QPointF &centre, double clearRadius, int count,
    double minRadius, double maxRadius, quint64 seed)
{
    Rng rng(seed);
    std::vector<Drop> drops;
    // The limit of 40 tries per drop ends the loop on a crowded or bare layer, so fewer than count
    // drops may result.
    for (int attempt = 0; attempt < count * 40 && int(drops.size()) < count; ++attempt) {
        // Mostly small beads with the odd large one, as after rain.
        const double size = std::pow(rng.uniform(), 2.2);
        const Drop d{QPointF(rng.uniform() * layer.width(), rng.uniform() * layer.height()),
            minRadius + (maxRadius - minRadius) * size};
        // Adding the radius keeps the whole bead, not just its middle, out of the clear circle.
        if (std::hypot(d.at.x() - centre.x(), d.at.y() - centre.y()) < clearRadius + d.r)
            continue;
        bool clear = true;
        // Radii of 4 and 6 need more than 11.5 between centres.
        for (const Drop &o : drops)
            clear = clear
                && std::hypot(o.at.x() - d.at.x(), o.at.y() - d.at.y()) > 1.15 * (o.r + d.r);
        if (clear && fitsOnPetal(layer, d))
            drops.push_back(d);
    }
    // Colours are sampled before any painting, since a shadow reaches beyond its own bead and
    // could tint the sample of a neighbour.
    std::vector<QColor> under;
    for (const Drop &d : drops)
        under.push_back(QColor(layer.pixel(d.at.toPoint())));
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // SourceAtop keeps the layer's alpha, so shadows do not spill onto transparent parts.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    for (size_t i = 0; i < drops.size(); ++i)
        paintDrop(p, drops[i], under[i]);
}
