#include "PlatformChoice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string_view>
#include <vector>

namespace calc
{
namespace
{

// The entries of a ";" list in the order the toolkit tries them, empty ones left out.
std::vector<std::string_view> Entries(std::string_view list)
{
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        if (end != 0) entries.push_back(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return entries;
}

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

bool TriesXFirst(std::string_view platforms)
{
    const std::vector<std::string_view> entries = Entries(platforms);
    return !entries.empty() && PlatformName(entries.front()) == "xcb";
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
    bool anyEntry = false;
    for (const std::string_view entry : Entries(session.chosenPlatform)) {
        const std::string_view name = PlatformName(entry);
        if (name.empty()) continue;
        anyEntry = true;
        if (!DisplayMissing(name, session)) return false;
    }
    return anyEntry || (!session.hasX && !session.hasWayland);
}

std::string WithoutX(std::string_view platforms)
{
    std::string kept;
    for (const std::string_view entry : Entries(platforms)) {
        if (PlatformName(entry) == "xcb") continue;
        if (!kept.empty()) kept += ';';
        kept += entry;
    }
    return kept;
}

PlatformChoice ChoosePlatform(const XDisplayWait& wait, std::chrono::milliseconds beforeFallback)
{
    const DisplaySession session = CurrentDisplaySession();
    std::string platform = PlatformToRequest(session);
    // Only an X entry that would be tried first can hang the start; later ones are reached
    // only after the earlier ones failed, and a failure is quick.
    if (session.hasX && TriesXFirst(platform)) {
        const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
        XDisplayWait waitHere = wait;
        if (!WithoutX(platform).empty())
            waitHere = {beforeFallback, {}, nullptr, wait.endRequested};
        if (XDisplayIsSilent(display, waitHere)) {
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
