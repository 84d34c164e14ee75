#include "HideNow.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace calc
{

void HideNow(QWidget* window)
{
    window->hide();
    // Qt 6.4's X plugin already flushes after an unmap; flushing here keeps that true
    // whatever the plugin does.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) xcb_flush(x11->connection());
}

} // namespace calc
