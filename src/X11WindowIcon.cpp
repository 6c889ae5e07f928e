// SPDX-License-Identifier: MIT
#include "X11WindowIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#ifdef VERDANIA_X11_ICON
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#endif

bool sendX11WindowIcon(QWidget &window, const QIcon &icon)
{
#ifdef VERDANIA_X11_ICON
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || icon.isNull())
        return false;
    xcb_connection_t *connection = x11->connection();
    const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, std::uint16_t(sizeof name - 1), name), nullptr);
    if (!reply)
        return false;
    const xcb_atom_t property = reply->atom;
    std::free(reply);

    const auto id = xcb_window_t(window.winId());
    // Each request stays within the core protocol's length, so none needs
    // the big-requests extension: a 256 pixel icon goes in two.
    const std::uint32_t wordsPerRequest = 65535 - 6;
    std::uint8_t mode = XCB_PROP_MODE_REPLACE;
    for (const QSize &size : icon.availableSizes()) {
        // Exactly the size's own file, whatever the screen's pixel ratio.
        const QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        const std::uint32_t header[] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
        xcb_change_property(connection, mode, id, property, XCB_ATOM_CARDINAL, 32, 2, header);
        mode = XCB_PROP_MODE_APPEND;
        const int rowsPerRequest = std::max(1, int(wordsPerRequest / std::uint32_t(image.width())));
        for (int y = 0; y < image.height(); y += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, image.height() - y);
            // ARGB32 rows are whole 32-bit pixels, one after the other, in
            // the client's byte order, which is what a format-32 property carries.
            xcb_change_property(connection, mode, id, property, XCB_ATOM_CARDINAL, 32,
                std::uint32_t(rows * image.width()), image.constScanLine(y));
        }
    }
    xcb_flush(connection);
    return mode == XCB_PROP_MODE_APPEND;
#else
    Q_UNUSED(window)
    Q_UNUSED(icon)
    return false;
#endif
}
