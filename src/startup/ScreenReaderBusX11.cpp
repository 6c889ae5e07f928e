// SPDX-License-Identifier: MIT
#include "ScreenReaderBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

// The accessibility bus's address as its launcher gives it on the session
// bus; empty where none runs yet, when Qt's own watch on it works.
QString busAddress()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.a11y.Bus");
    if (!session.isConnected() || !session.interface()->isServiceRegistered(service))
        return {};
    const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/a11y/bus"), service, QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

} // namespace

void publishAccessibilityBus()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(x.get()))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    const xcb_window_t root = screens.data->root;
    static const char name[] = "AT_SPI_BUS";
    const auto atom = owned(xcb_intern_atom_reply(
        x.get(), xcb_intern_atom(x.get(), 0, sizeof name - 1, name), nullptr));
    if (!atom)
        return;
    const auto published = owned(xcb_get_property_reply(
        x.get(), xcb_get_property(x.get(), 0, root, atom->atom, XCB_ATOM_STRING, 0, 0), nullptr));
    // The launcher's own, or none to be had: Qt reads it itself.
    if (!published || published->type != XCB_ATOM_NONE)
        return;
    const QByteArray address = busAddress().toLatin1();
    if (address.isEmpty())
        return;
    xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_STRING, 8,
        static_cast<uint32_t>(address.size()), address.constData());
    // A round trip, so that the property is there before Qt asks for it.
    std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
}
