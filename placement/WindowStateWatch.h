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
    void Report(const WindowStates& states);
    WindowStates ReadX11States() const;

    QWidget* window_;
    Changed changed_;
    WindowStates last_;
    // Our connection to the X server and the atoms we read, when the window is on X.
    struct X11 {
        void* connection = nullptr;
        std::uint32_t wmState = 0;
        std::array<std::uint32_t, 4> states{}; // vertical, horizontal, full screen, hidden
    } x11_;
};

} // namespace calc
