// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;

// The flower pictures, kind k (1 ... FlowerKindCount) being picture k.
class TFlowerImages {
public:
    // The pictures compiled into the program, each decoded when it is first
    // drawn: the garden starts empty, so start-up decodes none.
    TFlowerImages();
    // Any pictures, kind k being pictures[k - 1].
    explicit TFlowerImages(const QVector<QImage> &pictures);

    int Count() const;

    // One paint's drawing: each kind is scaled at most once per cell size,
    // at its first use, and the scaled copies die with the pass, so nothing
    // stale outlives the paint.
    class TPaintPass {
    public:
        explicit TPaintPass(const TFlowerImages &images);

        // Picture kind stretched exactly into target, at the painter's
        // physical resolution.
        void Draw(QPainter &painter, const QRect &target, int kind);

    private:
        const TFlowerImages &m_images;
        QVector<QImage> m_scaled;
    };

private:
    const QImage &picture(int kind) const;

    // The compiled-in pictures, decoded into m_pictures as each is first drawn.
    bool m_compiledIn = false;
    mutable QVector<QImage> m_pictures;
};
