#include "WindowStateWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace calc
{
namespace
{

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t Intern(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

WindowStates FromToolkit(Qt::WindowStates states)
{
    const bool maximized = states.testFlag(Qt::WindowMaximized);
    return {maximized, maximized, states.testFlag(Qt::WindowFullScreen),
            states.testFlag(Qt::WindowMinimized)};
}

} // namespace

WindowStateWatch::WindowStateWatch(QWidget* window, Changed changed)
    : window_(window), changed_(std::move(changed))
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        window->installEventFilter(this);
        return;
    }
    auto* connection = x11->connection();
    // All requests first, then the replies: one round trip to the server.
    const auto internCookie = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t wmState = internCookie("_NET_WM_STATE");
    std::array<xcb_intern_atom_cookie_t, kX11States.size()> cookies{};
    for (std::size_t i = 0; i < cookies.size(); ++i) cookies[i] = internCookie(kX11States[i].atom);
    x11_.connection = connection;
    x11_.wmState = Intern(connection, wmState);
    for (std::size_t i = 0; i < cookies.size(); ++i)
        x11_.states[i] = Intern(connection, cookies[i]);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowStateWatch::~WindowStateWatch()
{
    if (x11_.connection) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowStateWatch::Report(const WindowStates& states)
{
    if (states == last_) return;
    last_ = states;
    changed_(states);
}

bool WindowStateWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange)
        Report(FromToolkit(window_->windowState()));
    return false;
}

bool WindowStateWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    const WId window = window_->internalWinId();
    if (window && property->window == window && property->atom == x11_.wmState) Report(x11States());
    return false;
}

WindowStates WindowStateWatch::x11States() const
{
    auto* connection = static_cast<xcb_connection_t*>(x11_.connection);
    const auto window = static_cast<xcb_window_t>(window_->internalWinId());
    // Far more atoms than any window manager sets at once.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, x11_.wmState, XCB_ATOM_ATOM, 0, 64),
        nullptr));
    WindowStates held;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i)
            for (std::size_t s = 0; s < kX11States.size(); ++s)
                if (atoms[i] != XCB_ATOM_NONE && atoms[i] == x11_.states[s])
                    held.*kX11States[s].member = true;
    }
    return held;
}

} // namespace calc
