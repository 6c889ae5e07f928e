// SPDX-License-Identifier: MIT
#include "IconFiles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

TIconFiles::TIconFiles(const QString &pattern, const QVector<int> &sizes)
    : m_pattern(pattern)
    , m_sizes(sizes)
{
    std::sort(m_sizes.begin(), m_sizes.end());
}

int TIconFiles::bestSize(const QSize &size) const
{
    const qint64 wanted = qint64(size.width()) * size.height();
    for (const int side : m_sizes)
        if (qint64(side) * side >= wanted)
            return side;
    return m_sizes.isEmpty() ? 0 : m_sizes.last();
}

QSize TIconFiles::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode)
    Q_UNUSED(state)
    const int side = bestSize(size);
    if (side == 0)
        return {};
    // Never enlarged, only shrunk to fit.
    QSize actual(side, side);
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap TIconFiles::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty())
        return {};
    // From a QImage, not QPixmap(file), which would keep a copy in the pixmap
    // cache; and in the file's own format, which X11 wants as well: converted
    // here, it would be converted back there, a copy of each size more.
    QPixmap pixmap = QPixmap::fromImage(
        QImage(m_pattern.arg(bestSize(size))), Qt::NoFormatConversion);
    if (pixmap.size() != actual)
        pixmap = pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Normal || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return pixmap;
    // Disabled and selected looks come from the style, as for Qt's own icons.
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
}

void TIconFiles::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QIconEngine *TIconFiles::clone() const
{
    return new TIconFiles(*this);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
QList<QSize> TIconFiles::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode)
    Q_UNUSED(state)
    QList<QSize> sizes;
    for (const int side : m_sizes)
        sizes.append(QSize(side, side));
    return sizes;
}

bool TIconFiles::isNull()
{
    return m_sizes.isEmpty();
}
#else
void TIconFiles::virtual_hook(int id, void *data)
{
    switch (id) {
    case AvailableSizesHook: {
        auto &argument = *static_cast<AvailableSizesArgument *>(data);
        argument.sizes.clear();
        for (const int side : m_sizes)
            argument.sizes.append(QSize(side, side));
        break;
    }
    case IsNullHook:
        *static_cast<bool *>(data) = m_sizes.isEmpty();
        break;
    default:
        QIconEngine::virtual_hook(id, data);
    }
}
#endif
