/*
 * Tests FrameLearning, which turns saved outer bounds into a client rectangle once it knows the
 * window's frame, and the free function FrameOf. Fits replays a sequence of start steps into one
 * learner asked for kCorner. Each step is either extents stated through the window's property or
 * margins the toolkit saw. It records the index and rectangle of each step that returned one, and
 * the tables compare these with what each window manager's steps should give.
 */
#include "FrameLearning.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace calc
{
namespace
{

// FrameOf rejects a frame whose opposite sides add up to more than this screen: 640 + 640 fits the
// width of 1280 and 640 + 641 does not.
const QSize kScreen(1280, 1024);

// The steps below are what reached the window at its first start, in order, under each
// window manager on a 1280 x 1024 screen, for outer bounds of 400 x 300 at (880, 724), the
// bottom-right corner. Extents are left, right, top, bottom in device pixels; toolkit margins
// left, top, right, bottom.
struct Stated {
    // Empty extents stand for the property taken away.
    std::optional<FrameExtents> extents;
};
struct ToolkitSaw {
    // Margins in QMargins order (left, top, right, bottom), unlike FrameExtents; kUnframed is the
    // toolkit seeing none.
    QMargins margins;
};
using StartStep = std::variant<Stated, ToolkitSaw>;

// The bottom-right corner: 880 + 400 = 1280 and 724 + 300 = 1024, the screen's edges.
const SavedBounds kCorner{880, 724, 400, 300};
const ToolkitSaw kUnframed{QMargins()};

// Steps that return nothing leave no Fit, so each case lists only the steps that fitted.
struct Fit {
    std::size_t step;
    QRect client;
    bool operator==(const Fit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fit& fit)
{
    const QRect& c = fit.client;
    return out << "step " << fit.step << ": " << c.x() << "," << c.y() << " " << c.width() << "x"
               << c.height();
}

// When stated is false the learner takes no frame from Stated steps, so the fit comes from the
// toolkit's margins: in that row step 3 gives nothing and step 4 fits.
std::vector<Fit> Fits(bool stated, const std::vector<StartStep>& steps, double pixelRatio = 1.0)
{
    FrameLearning learning(stated);
    learning.Ask(kCorner);
    std::vector<Fit> fits;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::optional<QRect> client;
        if (const auto* s = std::get_if<Stated>(&steps[i]))
            client = learning.Stated(s->extents, pixelRatio, kScreen);
        else
            client = learning.ToolkitSaw(std::get<ToolkitSaw>(steps[i]).margins, kScreen);
        if (client) fits.push_back({i, *client});
    }
    return fits;
}

TEST(FrameLearning, EachWindowManagersStepsFitTheWindowOnceTheFrameIsKnown)
{
    const Stated openbox{FrameExtents{1, 1, 20, 5}};
    const Stated gnome{FrameExtents{0, 0, 37, 0}};
    const Stated kwin{FrameExtents{0, 0, 41, 0}};
    const Stated xfwm4{FrameExtents{5, 5, 29, 5}};
    const Stated marco{FrameExtents{3, 3, 23, 3}};
    const Stated fluxbox{FrameExtents{1, 1, 20, 4}};
    const Stated icewm{FrameExtents{5, 5, 24, 5}};
    struct Case {
        const char* row;
        bool stated;
        std::vector<StartStep> steps;
        std::vector<Fit> fits;
    };
    // Openbox's 1, 1, 20, 5 give a client at 881, 744 (880 + 1, 724 + 20) sized 398 x 275 (400 - 1
    // - 1, 300 - 20 - 5). Each row fits once, at its first accepted frame, and later steps, equal
    // or changed, return nothing.
    const Case cases[] = {
        // Move, resize and show before the map, the answer to the request for the frame,
        // then the window manager's own setting of it as it maps the window.
        {"openbox answers the request before the map",
         true,
         {kUnframed, kUnframed, kUnframed, openbox, openbox, ToolkitSaw{QMargins(1, 20, 1, 5)},
          openbox},
         {{3, QRect(881, 744, 398, 275)}}},
        {"mutter and metacity answer, and send no move after the map",
         true,
         {kUnframed, kUnframed, kUnframed, gnome, gnome, gnome},
         {{3, QRect(880, 761, 400, 263)}}},
        {"xfwm4 answers the request",
         true,
         {kUnframed, kUnframed, kUnframed, xfwm4, xfwm4, xfwm4},
         {{3, QRect(885, 753, 390, 266)}}},
        {"marco answers the request",
         true,
         {kUnframed, kUnframed, kUnframed, marco, marco, marco},
         {{3, QRect(883, 747, 394, 274)}}},
        {"icewm answers the request",
         true,
         {kUnframed, kUnframed, kUnframed, icewm, icewm, icewm},
         {{3, QRect(885, 748, 390, 271)}}},
        // kwin does not offer the request; fluxbox lists it and does not answer.
        {"kwin tells the frame only after the map, with no move",
         true,
         {kUnframed, kUnframed, kUnframed, kwin},
         {{3, QRect(880, 765, 400, 259)}}},
        {"fluxbox tells the frame after the map, twice, then moves",
         true,
         {kUnframed, kUnframed, kUnframed, fluxbox, fluxbox, ToolkitSaw{QMargins(1, 20, 1, 4)}},
         {{3, QRect(881, 744, 398, 276)}}},
        {"a window manager that states no frame: the toolkit's margins tell it",
         false,
         {kUnframed, kUnframed, kUnframed, openbox, ToolkitSaw{QMargins(1, 20, 1, 5)}},
         {{4, QRect(881, 744, 398, 275)}}},
        {"the frame changes later, for a maximize, and nothing is fitted again",
         true,
         {xfwm4, Stated{FrameExtents{0, 0, 24, 0}}, xfwm4},
         {{0, QRect(885, 753, 390, 266)}}},
        {"the frame taken away before it was fitted: the bounds wait",
         true,
         {Stated{}, kwin},
         {{1, QRect(880, 765, 400, 259)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Fits(c.stated, c.steps), c.fits);
    }
}

// Any program can set the frame's property on the window. Sides that are no frame fit
// nothing: the window keeps its size until the window manager states a real frame.
TEST(FrameLearning, ExtentsThatAreNoFrameFitNothingAndTheBoundsWait)
{
    // kHalf is 2^31, one past the largest int, and kAll is 2^32 - 1, the largest 32-bit unsigned
    // value.
    constexpr std::int64_t kHalf = std::int64_t{1} << 31;
    constexpr std::int64_t kAll = (std::int64_t{1} << 32) - 1;
    for (const FrameExtents& absurd : {FrameExtents{kHalf, kHalf, kHalf, kHalf},
                                       FrameExtents{kHalf - 1, kHalf - 1, kHalf - 1, kHalf - 1},
                                       FrameExtents{100000, 100000, 100000, 100000},
                                       FrameExtents{kAll, 0, 0, 0}, FrameExtents{0, 0, 1000, 25}}) {
        SCOPED_TRACE(absurd.left);
        FrameLearning learning(true);
        learning.Ask(kCorner);
        EXPECT_FALSE(learning.Stated(absurd, 1.0, kScreen));
        EXPECT_FALSE(learning.frame());
        // After rejected extents the bounds still wait, and a real frame fits them as at a first
        // start.
        EXPECT_EQ(learning.Stated(FrameExtents{1, 1, 20, 5}, 1.0, kScreen),
                  QRect(881, 744, 398, 275));
    }
    FrameLearning toolkitOnly(false);
    toolkitOnly.Ask(kCorner);
    // The lowest int as a left margin is refused too when only the toolkit's margins tell the
    // frame.
    EXPECT_FALSE(
        toolkitOnly.ToolkitSaw(QMargins(std::numeric_limits<int>::min(), 0, 0, 0), kScreen));
    EXPECT_FALSE(toolkitOnly.frame());
}

TEST(FrameLearning, FrameOfTakesEveryFrameThatFitsTheScreen)
{
    struct Case {
        const char* row;
        FrameExtents extents;
        double pixelRatio;
        std::optional<QMargins> frame;
    };
    // At scale 2 each opposite pair's sum is halved and split: 5 + 5 gives 3 and 2, and 1 + 1
    // gives 1 and 0. The halved sum is then checked against kScreen, so 1280 + 1280 device pixels
    // make exactly its 1280 logical width.
    const Case cases[] = {
        {"a title bar and borders", {1, 1, 20, 5}, 1.0, QMargins(1, 20, 1, 5)},
        {"no frame at all", {0, 0, 0, 0}, 1.0, QMargins()},
        {"sides as wide and tall as the screen",
         {640, 640, 1000, 24},
         1.0,
         QMargins(640, 1000, 640, 24)},
        {"one pixel wider than the screen", {640, 641, 0, 0}, 1.0, std::nullopt},
        {"one pixel taller than the screen", {0, 0, 1000, 25}, 1.0, std::nullopt},
        {"a side below zero, from the toolkit", {-1, 0, 20, 5}, 1.0, std::nullopt},
        {"at a scale of 2, opposite sides rounded together",
         {1, 1, 20, 5},
         2.0,
         QMargins(1, 10, 0, 3)},
        {"at a scale of 2, odd sides of an even sum", {5, 5, 29, 5}, 2.0, QMargins(3, 15, 2, 2)},
        {"at a scale of 2, against the logical screen",
         {1280, 1280, 0, 0},
         2.0,
         QMargins(640, 0, 640, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(FrameOf(c.extents, c.pixelRatio, kScreen), c.frame);
    }
}

} // namespace
} // namespace calc
