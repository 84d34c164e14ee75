#pragma once
// Tells a top-level window's states as they change. On X they are read from the window
// manager's _NET_WM_STATE property, which also says when the window is maximized in one
// direction only; elsewhere the toolkit's own window state is all there is.
#include "WindowStates.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace calc
{

class WindowStateWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    using Changed = std::function<void(const WindowStates&)>;
    WindowStateWatch(QWidget* window, Changed changed);
    ~WindowStateWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // A state the window manager lists in _NET_WM_STATE, and the one it means here.
    struct X11State {
        const char* atom;
        bool WindowStates::*member;
    };
    static constexpr std::array<X11State, 4> kX11States{{
        {"_NET_WM_STATE_MAXIMIZED_VERT", &WindowStates::maximizedVertically},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &WindowStates::maximizedHorizontally},
        {"_NET_WM_STATE_FULLSCREEN", &WindowStates::fullScreen},
        {"_NET_WM_STATE_HIDDEN", &WindowStates::minimized},
    }};

    void Report(const WindowStates& states);
    WindowStates x11States() const;

    QWidget* window_;
    Changed changed_;
    WindowStates last_;
    // Our connection to the X server and the atoms we read, when the window is on X.
    struct X11 {
        void* connection = nullptr;
        std::uint32_t wmState = 0;
        std::array<std::uint32_t, kX11States.size()> states{}; // one for each row above
    } x11_;
};

} // namespace calc
