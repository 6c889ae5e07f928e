// SPDX-License-Identifier: MIT
#pragma once

#include <QIconEngine>
#include <QString>
#include <QVector>

// An icon of one picture file per size, each decoded only when that size is
// asked for and not kept. Qt's own file icons decode every size as it is
// added and keep them all, although Windows takes two sizes and Wayland one
// or none, and each platform copies what it takes.
class TIconFiles : public QIconEngine {
public:
    // pattern names the file of a size, %1 standing for the size in pixels.
    TIconFiles(const QString &pattern, const QVector<int> &sizes);

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
#else
    // Qt 5 asks for the sizes and for nullness through the hook.
    void virtual_hook(int id, void *data) override;
#endif

private:
    // The file size that draws a request best: the smallest at least as
    // large, else the largest, as Qt's file icons choose.
    int bestSize(const QSize &size) const;

    QString m_pattern;
    QVector<int> m_sizes;
};
