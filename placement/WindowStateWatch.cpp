#include "WindowStateWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace calc
{
namespace
{

// How long the first show waits for the window manager to tell the frame. Most answer within
// a few milliseconds; one that lists the request and never answers costs the start this long,
// and the frame is then fitted once it is told.
constexpr std::chrono::milliseconds kFrameAnswerWait{250};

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

// The 32-bit items of a window's property of the given type, at most `most` of them.
template <class Item>
std::vector<Item> PropertyItems(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type, std::uint32_t most)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, most), nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* items = static_cast<const Item*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

WindowStates FromToolkit(Qt::WindowStates states)
{
    const bool maximized = states.testFlag(Qt::WindowMaximized);
    return {maximized, maximized, states.testFlag(Qt::WindowFullScreen),
            states.testFlag(Qt::WindowMinimized)};
}

} // namespace

WindowStateWatch::WindowStateWatch(QWidget* window, Changed changed, FrameChanged frameChanged)
    : window_(window), changed_(std::move(changed)), frameChanged_(std::move(frameChanged))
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
    const xcb_intern_atom_cookie_t supported = internCookie("_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t extents = internCookie("_NET_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t request = internCookie("_NET_REQUEST_FRAME_EXTENTS");
    x11_.connection = connection;
    x11_.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    x11_.wmState = Intern(connection, wmState);
    for (std::size_t i = 0; i < cookies.size(); ++i)
        x11_.states[i] = Intern(connection, cookies[i]);
    const xcb_atom_t supportedAtom = Intern(connection, supported);
    x11_.frameExtents = Intern(connection, extents);
    x11_.requestFrameExtents = Intern(connection, request);
    // What the window manager running now offers; one that starts later is not asked.
    for (const xcb_atom_t atom :
         PropertyItems<xcb_atom_t>(connection, x11_.root, supportedAtom, XCB_ATOM_ATOM, 4096)) {
        if (atom == XCB_ATOM_NONE) continue;
        if (atom == x11_.frameExtents) x11_.framesStated = true;
        if (atom == x11_.requestFrameExtents) x11_.frameOnRequest = true;
    }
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
    if (!window || property->window != window) return false;
    if (property->atom == x11_.wmState) Report(x11States());
    if (property->atom == x11_.frameExtents && x11_.framesStated) frameChanged_(x11Frame());
    return false;
}

void WindowStateWatch::AskForFrame()
{
    if (!x11_.frameOnRequest || !x11_.framesStated) return;
    auto* connection = static_cast<xcb_connection_t*>(x11_.connection);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window_->winId());
    message.type = x11_.requestFrameExtents;
    xcb_send_event(connection, 0, x11_.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property the window manager sets in its own time; the event that says
    // so reaches us only through the event loop, which must not run before the window is shown.
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerWait;
    while (true) {
        if (const std::optional<FrameExtents> frame = x11Frame()) {
            frameChanged_(frame);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

WindowStates WindowStateWatch::x11States() const
{
    WindowStates held;
    // Far more atoms than any window manager sets at once.
    for (const xcb_atom_t atom : PropertyItems<xcb_atom_t>(
             static_cast<xcb_connection_t*>(x11_.connection),
             static_cast<xcb_window_t>(window_->internalWinId()), x11_.wmState, XCB_ATOM_ATOM, 64))
        for (std::size_t s = 0; s < kX11States.size(); ++s)
            if (atom != XCB_ATOM_NONE && atom == x11_.states[s]) held.*kX11States[s].member = true;
    return held;
}

std::optional<FrameExtents> WindowStateWatch::frameExtents() const
{
    if (!x11_.framesStated || !window_->internalWinId()) return std::nullopt;
    return x11Frame();
}

std::optional<FrameExtents> WindowStateWatch::x11Frame() const
{
    // Left, right, top, bottom.
    const std::vector<std::uint32_t> sides =
        PropertyItems<std::uint32_t>(static_cast<xcb_connection_t*>(x11_.connection),
                                     static_cast<xcb_window_t>(window_->internalWinId()),
                                     x11_.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (sides.size() != 4) return std::nullopt;
    return FrameExtents{sides[0], sides[1], sides[2], sides[3]};
}

} // namespace calc
