#include "WindowFrame.h"

#include "PlacementRules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace calc
{
namespace
{

QMargins ToolkitMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

WindowFrame::WindowFrame(QWidget* window)
    : window_(window),
      states_(
          window, [this](const WindowStates& states) { normal_.StatesChanged(states, place()); },
          [this](const std::optional<FrameExtents>& extents) {
              // A new frame may come without any move or resize of the client.
              Fit(learning_.Stated(extents, window_->devicePixelRatioF(), screenSize()));
              normal_.GeometryChanged(place());
          }),
      learning_(states_.statesFrames()), pixelRatio_(window->devicePixelRatioF())
{
    window->installEventFilter(this);
    normal_.GeometryChanged(place());
    // A change of the desktop's text size changes the scale of every screen, and no event
    // of the window's says so.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { FollowScale(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watch);
}

WindowFrame::~WindowFrame() = default;

QMargins WindowFrame::frame() const
{
    return learning_.frame().value_or(QMargins());
}

QSize WindowFrame::screenSize() const
{
    const QScreen* screen = window_->screen();
    return screen ? screen->geometry().size() : QSize();
}

WindowPlace WindowFrame::place() const
{
    const QScreen* screen = window_->screen();
    return {window_->geometry(), frame(), screen ? screen->availableGeometry() : QRect(),
            window_->devicePixelRatioF()};
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    FollowScale();
    // The first show comes before the window is mapped: the last moment to learn the frame
    // and take the right size before the window manager places the window.
    if (type == QEvent::Show && !shown_) {
        shown_ = true;
        // Workaround (Qt 6.4, fluxbox): an unset base size goes out as -1 by -1, scaled.
        // The toolkit's window has a base size of -1 by -1 unless one is set, which it scales
        // and hands to the window manager: at a scale of 2 a base of -2 by -2 with resize steps
        // of 2, which fluxbox takes for a window as large as X allows (32767 by 32767, gigabytes
        // to paint). No base size is what the window has.
        if (QWindow* handle = window_->windowHandle()) handle->setBaseSize(QSize(0, 0));
        states_.AskForFrame();
    }
    Fit(learning_.ToolkitSaw(ToolkitMargins(window_), screenSize()));
    normal_.GeometryChanged(place());
    return false;
}

void WindowFrame::Fit(const std::optional<QRect>& client)
{
    if (client) Place(*client);
}

// At a scale other than 1 a frame side of an odd number of device pixels is no whole number
// of logical pixels, so the client's logical position cannot put the frame where it was:
// the frame's corner is placed instead, which the toolkit turns into device pixels with the
// frame as the window manager states it.
void WindowFrame::Place(const QRect& client)
{
    normal_.Given({client, frame(), place().available, window_->devicePixelRatioF()});
    QWindow* handle = window_->windowHandle();
    const QMargins known = frame();
    if (handle && window_->devicePixelRatioF() != 1.0 && !known.isNull()) {
        window_->resize(client.size());
        handle->setFramePosition(client.topLeft() - QPoint(known.left(), known.top()));
        return;
    }
    window_->setGeometry(client);
}

QRect WindowFrame::outerBounds() const
{
    const QRect now = window_->geometry().marginsAdded(frame());
    if (normal_.states().normal()) return now;
    // The window was seen in the normal state when this frame was made.
    return normal_.outer().value_or(now);
}

int WindowFrame::roundingSlack() const
{
    const qreal ratio = window_->devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}

SavedBounds WindowFrame::wanted() const
{
    if (learning_.asked()) return *learning_.asked();
    const QRect outer = outerBounds();
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void WindowFrame::setOuterLeft(int left)
{
    SavedBounds outer = wanted();
    outer.x = left;
    setOuter(outer);
}

void WindowFrame::setOuterTop(int top)
{
    SavedBounds outer = wanted();
    outer.y = top;
    setOuter(outer);
}

void WindowFrame::setOuterWidth(int width)
{
    SavedBounds outer = wanted();
    outer.width = width;
    setOuter(outer);
}

void WindowFrame::setOuterHeight(int height)
{
    SavedBounds outer = wanted();
    outer.height = height;
    setOuter(outer);
}

void WindowFrame::setOuter(const SavedBounds& outer)
{
    if (const std::optional<QMargins>& known = learning_.frame()) {
        Place(ClientFor(outer, *known));
        return;
    }
    // Until the frame is known the outer bounds are all the window can ask for: the position
    // as the frame's, the size as the client's. They wait for the frame to be fitted.
    const QRect unframed = ClientFor(outer, QMargins());
    normal_.Given({unframed, QMargins(), place().available, window_->devicePixelRatioF()});
    if (unframed.topLeft() != window_->pos()) window_->move(unframed.topLeft());
    window_->resize(unframed.size());
    learning_.Ask(outer);
}

// The window manager keeps the window's device size through a change of scale, and the
// toolkit keeps its own record of the window's bounds in the old logical pixels until the
// window manager next tells it of them. The window asks for the outer size it had, in the
// new logical pixels with the frame in them, where the frame stands now.
void WindowFrame::FollowScale()
{
    const double ratio = window_->devicePixelRatioF();
    if (ratio == pixelRatio_) return;
    pixelRatio_ = ratio;
    if (const std::optional<FrameExtents> extents = states_.frameExtents())
        Fit(learning_.Stated(extents, ratio, screenSize()));
    const std::optional<QRect> had = normal_.outer();
    if (!shown_ || !had || !normal_.states().normal()) return;
    const QWindow* handle = window_->windowHandle();
    const QRect client = handle ? handle->geometry() : window_->geometry();
    const QMargins known = frame();
    setOuter({client.x() - known.left(), client.y() - known.top(), had->width(), had->height()});
}

std::vector<QRect> AvailableAreas()
{
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

bool WindowKnowsItsPosition()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace calc
