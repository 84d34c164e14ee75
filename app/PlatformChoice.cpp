#include "PlatformChoice.h"

#include "XDisplayProbe.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <string_view>

namespace calc
{
namespace
{

// A platform name as the toolkit reads it: the part of a list entry before its options.
std::string_view PlatformName(std::string_view entry)
{
    return entry.substr(0, entry.find(':'));
}

// Whether the platform is a window system whose display the session does not set. Other
// platforms need no display (offscreen) or one that is not ours to tell (vnc, eglfs).
bool DisplayMissing(std::string_view name, const DisplaySession& session)
{
    if (name == "xcb") return !session.hasX;
    if (name == "wayland" || name == "wayland-egl") return !session.hasWayland;
    return false;
}

} // namespace

DisplaySession CurrentDisplaySession()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
            !qEnvironmentVariableIsEmpty("DISPLAY"),
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")};
}

std::string PlatformToRequest(const DisplaySession& session)
{
    if (!session.chosenPlatform.empty()) return session.chosenPlatform;
    if (session.hasX && session.hasWayland) return "xcb;wayland";
    if (session.hasX) return "xcb";
    if (session.hasWayland) return "wayland";
    return {};
}

bool OffersNoDisplay(const DisplaySession& session)
{
    std::string_view list = session.chosenPlatform;
    bool anyEntry = false;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view name = PlatformName(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (name.empty()) continue;
        anyEntry = true;
        if (!DisplayMissing(name, session)) return false;
    }
    return anyEntry || (!session.hasX && !session.hasWayland);
}

std::string WithoutX(std::string_view platforms)
{
    std::string kept;
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
        if (entry.empty() || PlatformName(entry) == "xcb") continue;
        if (!kept.empty()) kept += ';';
        kept += entry;
    }
    return kept;
}

PlatformChoice ChoosePlatform()
{
    const DisplaySession session = CurrentDisplaySession();
    std::string platform = PlatformToRequest(session);
    // Only an X entry that would be tried first can hang the start; later ones are reached
    // only after the earlier ones failed, and a failure is quick.
    if (session.hasX && PlatformName(platform.substr(0, platform.find(';'))) == "xcb") {
        const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
        if (XDisplayIsSilent(display, std::chrono::milliseconds(1000))) {
            platform = WithoutX(platform);
            if (platform.empty()) return {false, display};
            // Whatever else would reach the display hangs on it as the toolkit would: the
            // session bus's autolaunch, for one, asks it for the bus when there is none.
            qunsetenv("DISPLAY");
        }
    }
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    return {};
}

} // namespace calc
