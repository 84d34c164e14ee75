/*
 * Reads and sets a top-level window's outer bounds by adding or removing the frame margins, the
 * gap between frameGeometry and geometry. Two helper objects, children of the window found by
 * object name and fed by its event filter, keep state: PendingOuterSize applies again an outer
 * size asked for before the window manager framed the window, and NormalFrame records the margins
 * last seen in the normal state, which OuterBounds uses while the window is maximized, minimized
 * or full screen. ReachableOnSomeScreen compares saved bounds, as 64-bit spans, with each screen's
 * available area.
 */
#include "WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

// Zero margins on all four sides mean the frame is not known yet; FrameKnown relies on that.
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
    // With margins 5 and 5, minimum 0 and maximum 500, an outer 100 gives client 90, while an
    // outer -50 clamps to 0, gives client -10 and ends at 1.
    const std::int64_t wanted = std::clamp<std::int64_t>(outer, 0, kCoordinateMax);
    const std::int64_t client = wanted - marginA - marginB;
    // A window of no width or height is not shown at all, so one pixel is the least.
    const std::int64_t least = std::max(minimum, 1);
    // If the maximum is below the least, the upper bound is raised to the least so that clamp's
    // bounds stay ordered.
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

// The pixels from first to last, inclusive.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

Span SpanOf(int start, int extent)
{
    // An extent below one still covers the start pixel: start 10 with extent 0 gives 10..10, with
    // extent 5 gives 10..14.
    return {start, std::int64_t{start} + std::max(extent, 1) - 1};
}

bool InCoordinateRange(Span span)
{
    return span.first >= kCoordinateMin && span.last <= kCoordinateMax;
}

bool Overlap(Span a, Span b)
{
    return a.first <= b.last && b.first <= a.last;
}

bool FrameKnown(const QWidget* window)
{
    return !FrameMargins(window).isNull();
}

// Holds the outer size asked for before the frame was known, and applies it once the
// window manager has put the frame around the window.
class PendingOuterSize final : public QObject
{
public:
    explicit PendingOuterSize(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("PendingOuterSize"));
        window->installEventFilter(this);
    }

    static PendingOuterSize* Of(QWidget* window)
    {
        // Looked up by name so that repeated calls before framing share one holder, and the last
        // size asked for is the one applied.
        auto* pending = window->findChild<PendingOuterSize*>(QStringLiteral("PendingOuterSize"),
                                                             Qt::FindDirectChildrenOnly);
        return pending ? pending : new PendingOuterSize(window);
    }

    QSize size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            FrameKnown(window_)) {
            const QMargins m = FrameMargins(window_);
            const QSize wanted = size;
            // The filter comes off before ResizeToOuter so that the resize's own events do not
            // enter here again; deleteLater keeps this object alive until the call returns.
            deleteLater();
            window_->removeEventFilter(this);
            ResizeToOuter(window_, wanted, m);
        }
        return false;
    }

private:
    QWidget* window_;
};

bool InNormalState(const QWidget* window)
{
    return !(window->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The frame margins of the window's last moment in the normal state.
class NormalFrame final : public QObject
{
public:
    explicit NormalFrame(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("NormalFrame"));
        window->installEventFilter(this);
        // Takes the current margins at once if the window is already normal and framed.
        Update();
    }

    static const NormalFrame* Of(const QWidget* window)
    {
        return window->findChild<NormalFrame*>(QStringLiteral("NormalFrame"),
                                               Qt::FindDirectChildrenOnly);
    }

    std::optional<QMargins> margins;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
            Update();
        return false;
    }

private:
    void Update()
    {
        // Margins seen while minimized, maximized, full screen or unframed are skipped, so the
        // last normal ones stay.
        if (InNormalState(window_) && FrameKnown(window_)) margins = FrameMargins(window_);
    }

    QWidget* window_;
};

void SetOuterSize(QWidget* window, QSize outer)
{
    ResizeToOuter(window, outer, FrameMargins(window));
    // Before framing the resize above used zero margins, so the outer size is also kept to be
    // applied once the frame appears.
    if (!FrameKnown(window)) PendingOuterSize::Of(window)->size = outer;
}

} // namespace

QRect OuterBounds(const QWidget* window)
{
    if (InNormalState(window)) return window->frameGeometry();
    const NormalFrame* normal = NormalFrame::Of(window);
    const QMargins margins = normal && normal->margins ? *normal->margins : FrameMargins(window);
    return window->normalGeometry().marginsAdded(margins);
}

void RememberNormalFrame(QWidget* window)
{
    if (!NormalFrame::Of(window)) new NormalFrame(window);
}

int RoundingSlack(const QWidget* window)
{
    const qreal ratio = window->devicePixelRatioF();
    // A ratio of 1.5 gives 1; a ratio of 2 gives 0.
    return ratio == std::floor(ratio) ? 0 : 1;
}

void SetOuterLeft(QWidget* window, int left)
{
    // For a top-level window move places the frame's top-left corner, so the value is the outer
    // position.
    window->move(left, window->pos().y());
}
void SetOuterTop(QWidget* window, int top)
{
    window->move(window->pos().x(), top);
}

void SetOuterWidth(QWidget* window, int width)
{
    // The other dimension keeps the current outer value.
    SetOuterSize(window, {width, OuterBounds(window).height()});
}

void SetOuterHeight(QWidget* window, int height)
{
    SetOuterSize(window, {OuterBounds(window).width(), height});
}

bool ReachableOnSomeScreen(const SavedBounds& outer)
{
    const Span columns = SpanOf(outer.x, outer.width);
    const Span rows = SpanOf(outer.y, outer.height);
    // Bounds outside the coordinate range fail before any screen is looked at.
    if (!InCoordinateRange(columns) || !InCoordinateRange(rows)) return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // Skipped so that SpanOf cannot widen an empty area to one pixel.
        if (area.isEmpty()) continue;
        if (Overlap(columns, SpanOf(area.x(), area.width())) &&
            Overlap(rows, SpanOf(area.y(), area.height())))
            return true;
    }
    return false;
}

bool WindowKnowsItsPosition()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace calc
