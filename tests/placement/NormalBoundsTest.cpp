/*
 * Replays, step by step, the geometry and state events that window managers sent to a window, and
 * checks the outer rectangle NormalBounds keeps for the window's normal state. Each step is a
 * Moved geometry report, an Announced state change with the geometry at that moment, or bounds
 * Given by the program; NormalOuter hands them in order to GeometryChanged, StatesChanged and
 * Given, each with the row's available area. The expected rectangle is the client grown by its
 * frame margins. The rows require that what arrives around a maximize, full screen, minimize or
 * shade leaves those bounds alone, while normal-state moves and resizes and the program's own
 * bounds replace them.
 */
#include "NormalBounds.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace calc
{
namespace
{

// The steps below are the order in which each window manager's events reached the window, as
// recorded on a 1280 x 1024 screen. A client rectangle is in screen coordinates; frame margins
// are left, top, right, bottom.
struct Moved {
    QRect client;
    QMargins frame;
    // The scale in force when the step arrived; rows at 1.5 give client and frame in logical
    // pixels at that scale, and expect the outer in those same units.
    double pixelRatio = 1.0;
};
struct Announced {
    // The client and frame the window had when the announcement came; this step carries no scale,
    // so StatesChanged gets only client, frame and available area.
    WindowStates states;
    QRect client;
    QMargins frame;
};
// The program gave the window these bounds itself.
struct Given {
    // Given bounds replace the kept ones even before the window is seen there: mutter's Given {0,
    // 37, 1280, 987} keeps {0, 0, 1280, 1024} through the maximize that follows.
    QRect client;
    QMargins frame;
    double pixelRatio = 1.0;
};
using Step = std::variant<Moved, Announced, Given>;

constexpr WindowStates kNormal{};
constexpr WindowStates kMaximized{true, true, false, false};
// The rows use kTall, with only the first flag set, for a maximize in one direction while the
// window grows vertically.
constexpr WindowStates kTall{true, false, false, false};
constexpr WindowStates kFullScreen{false, false, true, false};
constexpr WindowStates kMinimized{false, false, false, true};
constexpr WindowStates kShaded{false, false, false, false, true};

// Worked example: openbox's client {301, 220, 398, 275} gives 301 - 1 = 300, 220 - 20 = 200, width
// 398 + 1 + 1 = 400, height 275 + 20 + 5 = 300, the outer most rows expect.
const QMargins kOpenbox(1, 20, 1, 5);
const QMargins kXfwm4(5, 29, 5, 5);
// Without side or bottom borders, the maximized client {0, 24, 1280, 1000} fills the 1280 x 1024
// screen exactly.
const QMargins kXfwm4Maximized(0, 24, 0, 0);
// With a bottom margin of 4, fluxbox's client {301, 220, 398, 276} is one pixel taller than
// openbox's for the same outer {300, 200, 400, 300}.
const QMargins kFluxbox(1, 20, 1, 4);
const QMargins kIcewm(5, 24, 5, 5);
const QMargins kMutter(0, 37, 0, 0);
// fluxbox's frame of a shaded window: the handle at the bottom is gone.
const QMargins kFluxboxShaded(1, 20, 1, 0);
// openbox's frame at a scale of 1.5, in logical pixels.
const QMargins kOpenboxAt15(1, 13, 0, 4);
// The design size the window has before it reads the placement file.
const QRect kDesign(0, 0, 320, 240);

// Returns an empty QRect when no normal-state bounds were kept, so rows compare plain rectangles.
QRect NormalOuter(const std::vector<Step>& steps, const QRect& available)
{
    // A fresh object for each row, so no state carries from one row to the next.
    NormalBounds bounds;
    for (const Step& step : steps) {
        if (const auto* moved = std::get_if<Moved>(&step))
            bounds.GeometryChanged({moved->client, moved->frame, available, moved->pixelRatio});
        else if (const auto* announced = std::get_if<Announced>(&step))
            bounds.StatesChanged(announced->states,
                                 {announced->client, announced->frame, available});
        else if (const auto* given = std::get_if<Given>(&step))
            bounds.Given({given->client, given->frame, available, given->pixelRatio});
    }
    return bounds.outer().value_or(QRect());
}

TEST(NormalBounds, StateChangesKeepTheBoundsOfTheNormalState)
{
    // Also the available area for most rows; the fluxbox and icewm rows pass a shorter one.
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* row;
        QRect available;
        std::vector<Step> steps;
        // At 1.5, client {201, 147, 399, 283} with frame (1, 13, 0, 4) gives {200, 134, 400, 300},
        // the row where the window is given the size it had.
        QRect outer;
    };
    // Rows differ in the order a change is reported: state or geometry first, frame or bounds
    // first, one direction at a time. Each expects the last outer the window had in the normal
    // state, so a maximized geometry that arrives together with the normal state is not taken,
    // while a move after the restore, client {105, 129} under xfwm4, gives {100, 100, 400, 300}.
    const Case cases[] = {
        {"maximized, the state announced first (openbox)",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox},
          Announced{kMaximized, {301, 220, 398, 275}, kOpenbox},
          Moved{{0, 20, 1280, 999}, QMargins(0, 20, 0, 5)}},
         {300, 200, 400, 300}},
        {"maximized, the bounds and frame changed first (xfwm4)",
         screen,
         {Moved{{305, 229, 390, 266}, kXfwm4}, Moved{{0, 24, 1280, 1000}, kXfwm4Maximized},
          Announced{kMaximized, {0, 24, 1280, 1000}, kXfwm4Maximized}},
         {300, 200, 400, 300}},
        {"full screen, the bounds changed before the frame (xfwm4)",
         screen,
         {Moved{{305, 229, 390, 266}, kXfwm4}, Moved{{0, 0, 1280, 1024}, kXfwm4},
          Announced{kFullScreen, {0, 0, 1280, 1024}, QMargins()}},
         {300, 200, 400, 300}},
        {"maximized one direction at a time (fluxbox)",
         QRect(0, 0, 1280, 1004),
         {Moved{{301, 220, 398, 276}, kFluxbox}, Moved{{301, 20, 398, 980}, kFluxbox},
          Announced{kTall, {301, 20, 398, 980}, kFluxbox},
          Moved{{0, 19, 1280, 982}, QMargins(0, 19, 0, 3)},
          Announced{kMaximized, {0, 19, 1280, 982}, QMargins(0, 19, 0, 3)}},
         {300, 200, 400, 300}},
        {"maximized vertically in two steps, each with the new frame (fluxbox)",
         QRect(0, 0, 1280, 1004),
         {Moved{{301, 220, 398, 276}, kFluxbox}, Moved{{301, 220, 398, 980}, QMargins(0, 19, 0, 3)},
          Moved{{301, 20, 398, 980}, QMargins(0, 19, 0, 3)},
          Announced{kTall, {301, 20, 398, 980}, QMargins(0, 19, 0, 3)}},
         {300, 200, 400, 300}},
        {"full screen, first the frame taken away and then the bounds (fluxbox)",
         QRect(0, 0, 1280, 1004),
         {Moved{{301, 220, 398, 276}, kFluxbox}, Moved{{300, 219, 398, 276}, QMargins()},
          Moved{{0, 0, 1280, 1024}, QMargins()},
          Announced{kFullScreen, {0, 0, 1280, 1024}, QMargins()}},
         {300, 200, 400, 300}},
        {"maximized vertically, the frame off the screen (icewm)",
         QRect(0, 0, 1280, 998),
         {Moved{{305, 224, 390, 271}, kIcewm}, Moved{{305, 19, 390, 979}, kIcewm},
          Announced{kTall, {305, 19, 390, 979}, kIcewm}},
         {300, 200, 400, 300}},
        {"restored and then moved",
         screen,
         {Moved{{305, 229, 390, 266}, kXfwm4}, Moved{{0, 24, 1280, 1000}, kXfwm4Maximized},
          Announced{kMaximized, {0, 24, 1280, 1000}, kXfwm4Maximized},
          Moved{{305, 229, 390, 266}, kXfwm4}, Announced{kNormal, {305, 229, 390, 266}, kXfwm4},
          Moved{{105, 129, 390, 266}, kXfwm4}},
         {100, 100, 400, 300}},
        {"restored: the state announced, the bounds not yet back (openbox)",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox},
          Announced{kMaximized, {301, 220, 398, 275}, kOpenbox},
          Moved{{0, 20, 1280, 999}, QMargins(0, 20, 0, 5)},
          Announced{kNormal, {0, 20, 1280, 999}, QMargins(0, 20, 0, 5)}},
         {300, 200, 400, 300}},
        {"minimized",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox},
          Announced{kMinimized, {301, 220, 398, 275}, kOpenbox}},
         {300, 200, 400, 300}},
        {"a move just before a maximize that is announced first",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox}, Moved{{51, 70, 398, 275}, kOpenbox},
          Announced{kMaximized, {51, 70, 398, 275}, kOpenbox}},
         {50, 50, 400, 300}},
        {"opened as tall as the screen, then maximized",
         screen,
         {Moved{{301, 20, 398, 999}, kOpenbox},
          Announced{kMaximized, {301, 20, 398, 999}, kOpenbox}},
         {300, 0, 400, 1024}},
        // A saved size that fills the work area: the window manager maximizes the window at
        // its first map, and the close must keep the size the file gave.
        {"given the screen's size, maximized at the first map (mutter)",
         screen,
         {Moved{kDesign, QMargins()}, Given{{0, 0, 1280, 1024}, QMargins()},
          Given{{0, 37, 1280, 987}, kMutter}, Moved{{0, 37, 1280, 987}, kMutter},
          Announced{kMaximized, {0, 37, 1280, 987}, kMutter}},
         {0, 0, 1280, 1024}},
        {"given the work area's size away from its corner, maximized at the map (xfwm4)",
         QRect(0, 27, 1280, 997),
         {Moved{kDesign, QMargins()}, Given{{100, 100, 1280, 997}, QMargins()},
          Given{{105, 129, 1270, 963}, kXfwm4}, Moved{{105, 129, 1270, 963}, kXfwm4},
          Moved{{0, 51, 1280, 973}, kXfwm4Maximized},
          Announced{kMaximized, {0, 51, 1280, 973}, kXfwm4Maximized}},
         {100, 100, 1280, 997}},
        {"given bounds, then moved and maximized: the move stands",
         screen,
         {Moved{kDesign, QMargins()}, Given{{301, 220, 398, 275}, kOpenbox},
          Moved{{51, 70, 398, 275}, kOpenbox}, Announced{kMaximized, {51, 70, 398, 275}, kOpenbox},
          Moved{{0, 20, 1280, 999}, QMargins(0, 20, 0, 5)}},
         {50, 50, 400, 300}},
        // The desktop's text size from 96 to 144 dpi: the scale goes from 1 to 1.5, the window
        // manager keeps the device size.
        {"the scale changes while open: the device size kept (openbox)",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox}, Moved{{201, 147, 265, 183}, kOpenboxAt15, 1.5}},
         {300, 200, 400, 300}},
        {"the scale changes, and the window is given the size it had",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox}, Moved{{201, 147, 265, 183}, kOpenboxAt15, 1.5},
          Given{{201, 147, 399, 283}, kOpenboxAt15, 1.5},
          Moved{{201, 147, 399, 283}, kOpenboxAt15, 1.5}},
         {200, 134, 400, 300}},
        {"the scale changes, then the user resizes the window",
         screen,
         {Moved{{301, 220, 398, 275}, kOpenbox}, Moved{{201, 147, 265, 183}, kOpenboxAt15, 1.5},
          Moved{{201, 147, 300, 200}, kOpenboxAt15, 1.5}},
         {200, 134, 301, 217}},
        // Shading takes fluxbox's handle off the frame while the client keeps its size.
        {"shaded, the frame changed first (fluxbox)",
         QRect(0, 0, 1280, 1004),
         {Moved{{301, 220, 398, 276}, kFluxbox}, Moved{{301, 220, 398, 276}, kFluxboxShaded},
          Announced{kShaded, {301, 220, 398, 276}, kFluxboxShaded}},
         {300, 200, 400, 300}},
        {"shaded, the state announced first (fluxbox)",
         QRect(0, 0, 1280, 1004),
         {Moved{{301, 220, 398, 276}, kFluxbox}, Announced{kShaded, {301, 220, 398, 276}, kFluxbox},
          Moved{{301, 220, 398, 276}, kFluxboxShaded}},
         {300, 200, 400, 300}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing row, and EXPECT_EQ lets the remaining rows run.
        SCOPED_TRACE(c.row);
        EXPECT_EQ(NormalOuter(c.steps, c.available), c.outer);
    }
}

TEST(NormalBounds, NothingBeforeTheWindowIsSeenInTheNormalState)
{
    NormalBounds bounds;
    EXPECT_FALSE(bounds.outer());
    // The state arrives before any geometry, and the geometry after it is the maximized one, so
    // neither call gives bounds to keep.
    bounds.StatesChanged(kMaximized, {{0, 0, 1280, 1024}, QMargins(), QRect(0, 0, 1280, 1024)});
    bounds.GeometryChanged({{0, 0, 1280, 1024}, QMargins(), QRect(0, 0, 1280, 1024)});
    EXPECT_FALSE(bounds.outer());
}

} // namespace
} // namespace calc
