#include "WindowFrame.h"

#include "PlacementRules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace calc
{
namespace
{

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The client size that gives the outer size, computed in 64 bits and clamped into what the
// window can take, so that no value of the file wraps around.
int ClientExtent(std::int64_t outer, int marginA, int marginB, int minimum, int maximum)
{
    const std::int64_t wanted = std::clamp<std::int64_t>(outer, 0, kCoordinateMax);
    const std::int64_t client = wanted - marginA - marginB;
    // A window of no width or height is not shown at all, so one pixel is the least.
    const std::int64_t least = std::max(minimum, 1);
    return static_cast<int>(
        std::clamp<std::int64_t>(client, least, std::max<std::int64_t>(least, maximum)));
}

void ResizeToOuter(QWidget* window, QSize outer, const QMargins& m)
{
    window->resize(ClientExtent(outer.width(), m.left(), m.right(), window->minimumWidth(),
                                window->maximumWidth()),
                   ClientExtent(outer.height(), m.top(), m.bottom(), window->minimumHeight(),
                                window->maximumHeight()));
}

bool FrameKnown(const QWidget* window)
{
    return !FrameMargins(window).isNull();
}

} // namespace

WindowFrame::WindowFrame(QWidget* window)
    : window_(window), states_(window, [this](const WindowStates& states) {
          normal_.StatesChanged(states, place());
      })
{
    window->installEventFilter(this);
    normal_.GeometryChanged(place());
}

WindowFrame::~WindowFrame() = default;

WindowPlace WindowFrame::place() const
{
    const QScreen* screen = window_->screen();
    return {window_->geometry(), FrameMargins(window_),
            screen ? screen->availableGeometry() : QRect()};
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    normal_.GeometryChanged(place());
    if (pendingOuterSize_ && FrameKnown(window_)) {
        const QSize wanted = *pendingOuterSize_;
        pendingOuterSize_.reset();
        ResizeToOuter(window_, wanted, FrameMargins(window_));
    }
    return false;
}

QRect WindowFrame::outerBounds() const
{
    if (normal_.states().normal()) return window_->frameGeometry();
    // The window was seen in the normal state when this frame was made.
    return normal_.outer().value_or(window_->frameGeometry());
}

int WindowFrame::roundingSlack() const
{
    const qreal ratio = window_->devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}

void WindowFrame::SetOuterLeft(int left)
{
    window_->move(left, window_->pos().y());
}

void WindowFrame::SetOuterTop(int top)
{
    window_->move(window_->pos().x(), top);
}

void WindowFrame::SetOuterWidth(int width)
{
    SetOuterSize({width, outerBounds().height()});
}

void WindowFrame::SetOuterHeight(int height)
{
    SetOuterSize({outerBounds().width(), height});
}

void WindowFrame::SetOuterSize(QSize outer)
{
    ResizeToOuter(window_, outer, FrameMargins(window_));
    if (!FrameKnown(window_)) pendingOuterSize_ = outer;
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
