/*
 * Checks the pure platform rules and then ChoosePlatform against a real silent X server.
 * PlatformToRequest puts X first and Wayland after it while keeping any platform the user chose.
 * OffersNoDisplay tells whether no platform asked for can get a display. WithoutX removes the X
 * entries from a list. ChoosePlatform drops a silent X display when another platform remains and
 * otherwise names that display.
 */
#include "PlatformChoice.h"
#include "SilentXDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace calc
{
namespace
{

TEST(PlatformChoice, XFirstWaylandAsFallbackAndTheUsersChoiceKept)
{
    struct Case {
        const char* row;
        // First the platform the user chose (empty: none), then whether an X display and a Wayland
        // display are there.
        DisplaySession session;
        const char* requested; // "": the toolkit's default
    };
    for (const Case& c : {
             // Both displays give "xcb;wayland": X is tried first and Wayland takes over when X
             // fails.
             Case{"both displays", {"", true, true}, "xcb;wayland"},
             Case{"only X", {"", true, false}, "xcb"},
             Case{"only Wayland", {"", false, true}, "wayland"},
             Case{"no display", {"", false, false}, ""},
             Case{"the user chose Wayland", {"wayland", true, true}, "wayland"},
             Case{"the user chose a platform without a display",
                  {"offscreen", false, false},
                  "offscreen"},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(PlatformToRequest(c.session), c.requested);
    }
}

TEST(PlatformChoice, NoDisplayOnlyWhenNoPlatformAskedForCanHaveOne)
{
    // Entries are split at ';', compared by the name before any ':', and "wayland-egl" counts as
    // Wayland. An unknown or display-free platform gives false, and a list with no entries at all
    // gives true.
    struct Case {
        const char* row;
        DisplaySession session;
        bool noDisplay;
    };
    for (const Case& c : {
             Case{"nothing set", {"", false, false}, true},
             Case{"X set", {"", true, false}, false},
             Case{"Wayland set", {"", false, true}, false},
             Case{"X chosen, its display missing", {"xcb", false, true}, true},
             Case{"Wayland chosen, its display missing", {"wayland", true, false}, true},
             Case{"X chosen with options, display set", {"xcb:nograb", true, false}, false},
             Case{"a list, the second has its display", {"xcb;wayland", false, true}, false},
             Case{"a list, neither has its display", {"xcb;wayland-egl", false, false}, true},
             Case{"a platform that needs no display", {"offscreen", false, false}, false},
             Case{"an unknown platform", {"bogus", false, false}, false},
             Case{"only separators", {";;", false, false}, true},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(OffersNoDisplay(c.session), c.noDisplay);
    }
}

TEST(PlatformChoice, WithoutXKeepsTheOtherEntriesInOrder)
{
    struct Case {
        const char* list;
        const char* kept;
    };
    for (const Case& c : {
             // Any entry named "xcb", with or without options, is dropped, as are empty entries;
             // every other entry keeps its place, so the third row leaves "wayland-egl;offscreen".
             Case{"xcb;wayland", "wayland"},
             Case{"xcb", ""},
             Case{"xcb:nograb;;wayland-egl;xcb;offscreen", "wayland-egl;offscreen"},
             Case{"wayland", "wayland"},
             Case{"xcbx;wayland", "xcbx;wayland"},
         }) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(WithoutX(c.list), c.kept);
    }
}

// Without a session bus, the bus library would start one through the display it names,
// and wait on the silent server for ever. With nothing left to try, no window can open, and
// the choice says which display is to blame.
TEST(PlatformChoice, ASilentXDisplayIsDroppedAndNoLongerNamedOrEndsTheStart)
{
    struct Case {
        const char* row;
        const char* chosen;
        bool canStart;
        const char* requested; // QT_QPA_PLATFORM afterwards
        bool displayKept;
    };
    // One silent server serves both rows; each row sets the environment afresh, since
    // ChoosePlatform reads and changes the process's own.
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    for (const Case& c : {
             // With offscreen left after xcb is dropped, the start goes on there and DISPLAY is
             // removed; with nothing left, both variables stay as they were.
             Case{"a platform to fall back on", "xcb;offscreen", true, "offscreen", false},
             Case{"nothing to fall back on", "xcb", false, "xcb", true},
         }) {
        SCOPED_TRACE(c.row);
        setenv("DISPLAY", silent.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", c.chosen, 1);
        // Short bounds on both waits keep each row well under a second against a server that never
        // answers.
        const PlatformChoice choice = ChoosePlatform(XDisplayWait{std::chrono::milliseconds(300)},
                                                     std::chrono::milliseconds(300));
        EXPECT_EQ(choice.canStart, c.canStart);
        // The display is named only when the start cannot go on.
        EXPECT_EQ(choice.silentDisplay, c.canStart ? "" : silent.display());
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), c.requested);
        EXPECT_EQ(std::getenv("DISPLAY") != nullptr, c.displayKept);
    }
    // Later tests in the process must not inherit the silent display or a chosen platform.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
}

} // namespace
} // namespace calc
