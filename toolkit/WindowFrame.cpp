#include "WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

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
            deleteLater();
            window_->removeEventFilter(this);
            window_->resize(wanted.width() - m.left() - m.right(),
                            wanted.height() - m.top() - m.bottom());
        }
        return false;
    }

private:
    QWidget* window_;
};

void SetOuterSize(QWidget* window, QSize outer)
{
    const QMargins m = FrameMargins(window);
    window->resize(outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom());
    if (!FrameKnown(window)) PendingOuterSize::Of(window)->size = outer;
}

} // namespace

QRect OuterBounds(const QWidget* window)
{
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return window->normalGeometry().marginsAdded(FrameMargins(window));
    return window->frameGeometry();
}

void SetOuterLeft(QWidget* window, int left)
{
    window->move(left, window->pos().y());
}
void SetOuterTop(QWidget* window, int top)
{
    window->move(window->pos().x(), top);
}

void SetOuterWidth(QWidget* window, int width)
{
    SetOuterSize(window, {width, OuterBounds(window).height()});
}

void SetOuterHeight(QWidget* window, int height)
{
    SetOuterSize(window, {OuterBounds(window).width(), height});
}

bool ReachableOnSomeScreen(const QRect& outer)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(outer)) return true;
    return false;
}

} // namespace calc
