#pragma once
// Before the toolkit starts: which window system to ask for, given the displays the session
// offers, and whether it offers none that the chosen platform could use.
#include "XDisplayProbe.h"

#include <chrono>
#include <string>
#include <string_view>

namespace calc
{

struct DisplaySession {
    std::string chosenPlatform; // QT_QPA_PLATFORM: a platform or a ";" list to try in order
    bool hasX = false;          // DISPLAY is set
    bool hasWayland = false;    // WAYLAND_DISPLAY is set
};

DisplaySession CurrentDisplaySession();

// The platform list for a session where the user chose none: X first, since a Wayland client
// cannot place its own window, and Wayland as the fallback for a stale X display; Wayland
// alone on a Wayland-only session. Empty, meaning the toolkit's default, when there is no
// display, and the user's own choice when there is one.
std::string PlatformToRequest(const DisplaySession& session);

// True when no platform the session asks for can have a display: none is set and no
// platform is chosen, or each chosen platform is a window system whose display is not set.
bool OffersNoDisplay(const DisplaySession& session);

// The platform list without its X entries, for an X display that does not answer: the
// toolkit would wait for it forever instead of trying the next entry.
std::string WithoutX(std::string_view platforms);

// What ChoosePlatform leaves the start to do.
struct PlatformChoice {
    // False when every platform to try was on an X display that does not answer: no window
    // can open, and the program ends.
    bool canStart = true;
    std::string silentDisplay; // that display, as DISPLAY names it, when canStart is false
};

// How long the start waits for an X display's first answer when nothing else could show the
// window. A local server answers within milliseconds, a loaded machine or a forwarded display
// within seconds; after the notice the user is told, and may end the wait sooner.
constexpr std::chrono::seconds kXDisplayNotice{1};
constexpr std::chrono::seconds kXDisplayBound{20};
// With another platform to try (Wayland beside X), a display this slow is left for it.
constexpr std::chrono::seconds kXDisplayBeforeFallback{1};

// Sets QT_QPA_PLATFORM to PlatformToRequest for the current session. When that list starts
// with X and the X display takes a connection but does not answer within the wait, or
// within beforeFallback where the list goes on after X, the X entries are dropped and DISPLAY
// is unset; when nothing is left, sets nothing and says so.
[[nodiscard]] PlatformChoice ChoosePlatform(const XDisplayWait& wait,
                                            std::chrono::milliseconds beforeFallback);

} // namespace calc
