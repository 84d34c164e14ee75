#pragma once
// Tells what the window manager says of a top-level window as it changes: its states and,
// on X, its frame. On X the states are read from the window manager's _NET_WM_STATE
// property, which also says when the window is maximized in one direction only, and the
// frame from _NET_FRAME_EXTENTS; elsewhere the toolkit's own window state is all there is.
#include "FrameLearning.h"
#include "WindowStates.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace calc
{

class WindowStateWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    using Changed = std::function<void(const WindowStates&)>;
    // The frame's extents, none when the window manager took them away.
    using FrameChanged = std::function<void(const std::optional<FrameExtents>&)>;
    WindowStateWatch(QWidget* window, Changed changed, FrameChanged frameChanged);
    ~WindowStateWatch() override;

    // Whether the window manager states the frame of its windows.
    bool statesFrames() const { return x11_.framesStated; }
    // The frame as the window manager states it now; none where it states none.
    std::optional<FrameExtents> frameExtents() const;
    // Asks the window manager, before the window is first shown, for the frame it will put
    // around it, and waits a short while for the answer, which comes as a change of the
    // frame. Does nothing where the window manager does not offer this.
    void AskForFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // A state the window manager lists in _NET_WM_STATE, and the one it means here.
    struct X11State {
        const char* atom;
        bool WindowStates::*member;
    };
    static constexpr std::array<X11State, 5> kX11States{{
        {"_NET_WM_STATE_MAXIMIZED_VERT", &WindowStates::maximizedVertically},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &WindowStates::maximizedHorizontally},
        {"_NET_WM_STATE_FULLSCREEN", &WindowStates::fullScreen},
        {"_NET_WM_STATE_HIDDEN", &WindowStates::minimized},
        {"_NET_WM_STATE_SHADED", &WindowStates::shaded},
    }};

    void Report(const WindowStates& states);
    WindowStates x11States() const;
    std::optional<FrameExtents> x11Frame() const;

    QWidget* window_;
    Changed changed_;
    FrameChanged frameChanged_;
    WindowStates last_;
    // Our connection to the X server and the atoms we read, when the window is on X.
    struct X11 {
        void* connection = nullptr;
        std::uint32_t root = 0;
        std::uint32_t wmState = 0;
        std::array<std::uint32_t, kX11States.size()> states{}; // one for each row above
        std::uint32_t frameExtents = 0;
        std::uint32_t requestFrameExtents = 0;
        bool framesStated = false;
        bool frameOnRequest = false;
    } x11_;
};

} // namespace calc
