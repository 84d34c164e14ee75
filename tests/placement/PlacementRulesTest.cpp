/*
 * Checks two rules for saved window bounds: BoundsToOpen, which picks where and how large a saved
 * window opens from the screens' available areas, and SavedOnClose, which picks what to write back
 * on close from the file's bounds, a slack and whether the position is known. Each test runs a
 * table of named rows in a loop; SCOPED_TRACE names a failing row and PrintTo prints SavedBounds
 * as position and size.
 */
#include "PlacementRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <vector>

namespace calc
{
// Failing rows print the bounds, not their bytes.
void PrintTo(const SavedBounds& b, std::ostream* out)
{
    *out << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

namespace
{

// One 1280 x 1024 monitor with a panel of 24 along its bottom, and a second one of 1024 x 768
// to its right, its top aligned.
const QRect kLeft(0, 0, 1280, 1000);
// Only 768 tall, so a window at y 800 over it lies on no screen.
const QRect kRight(1280, 0, 1024, 768);
// Spans x 30000 to 30000 + 2767 - 1 = 32766; a window ending on 32767, the greatest coordinate,
// keeps its place, one pixel further it opens at 0,0 though the screen still shows it.
const QRect kFar(30000, 0, 2767, 1000);
// Starts at -32768, the least coordinate; a window starting one pixel left of it opens at 0,0.
const QRect kNear(-32768, 0, 2768, 1000);

// A window opens where a screen shows some of it, and no larger than the screen it opens on.
TEST(PlacementRules, SavedBoundsOpenOnAScreenAndNoLargerThanIt)
{
    struct Case {
        const char* row;
        SavedBounds saved;
        std::vector<QRect> available;
        SavedBounds open;
    };
    // A window stays while its span x to x + width - 1 meets a screen, a width of 0 counting as
    // one pixel; otherwise it opens at 0,0. Too large, it takes the screen's size and only then is
    // checked, so {-32768, 0, 33000} shrunk to 1280 ends at -31489 and moves to 0,0. Moved there,
    // it takes the size of the screen at 0,0, kLeft even when kRight is listed first. With no
    // screens the saved size stands.
    const Case cases[] = {
        {"on the screen", {120, 80, 336, 278}, {kLeft}, {120, 80, 336, 278}},
        {"partly off the left edge stays there",
         {-300, 80, 336, 278},
         {kLeft},
         {-300, 80, 336, 278}},
        {"one pixel on the screen: -335 + 336 - 1 = 0",
         {-335, 0, 336, 278},
         {kLeft},
         {-335, 0, 336, 278}},
        {"just off the left edge", {-336, 0, 336, 278}, {kLeft}, {0, 0, 336, 278}},
        {"on the panel, not on the available area",
         {100, 1000, 336, 278},
         {kLeft},
         {0, 0, 336, 278}},
        {"on the second monitor", {1500, 100, 336, 278}, {kLeft, kRight}, {1500, 100, 336, 278}},
        {"the second monitor gone", {1500, 100, 336, 278}, {kLeft}, {0, 0, 336, 278}},
        {"below the shorter monitor", {1500, 800, 336, 278}, {kLeft, kRight}, {0, 0, 336, 278}},
        {"a width of 0 counts as one pixel", {0, 10, 0, 278}, {kLeft}, {0, 10, 0, 278}},
        {"a negative width one pixel past the edge", {1280, 10, -5, 278}, {kLeft}, {0, 0, -5, 278}},
        {"no screen reachable at all", {10, 10, 336, 278}, {}, {0, 0, 336, 278}},
        {"an empty screen reaches nothing",
         {10, 10, 336, 278},
         {QRect(0, 0, 0, 0)},
         {0, 0, 336, 278}},
        // Screens that reach an end of the coordinate range: 31000 + 1768 - 1 = 32767.
        {"reaching the greatest coordinate", {31000, 0, 1768, 278}, {kFar}, {31000, 0, 1768, 278}},
        {"one pixel past the greatest coordinate",
         {31001, 0, 1768, 278},
         {kFar},
         {0, 0, 1768, 278}},
        {"reaching the least coordinate", {-32768, 0, 500, 278}, {kNear}, {-32768, 0, 500, 278}},
        {"one pixel past the least coordinate", {-32769, 0, 500, 278}, {kNear}, {0, 0, 500, 278}},
        {"larger than the screen takes its size",
         {0, 0, 32767, 32767},
         {kLeft},
         {0, 0, 1280, 1000}},
        {"partly off the screen and too large: only the size changes",
         {-300, 80, 5000, 3000},
         {kLeft},
         {-300, 80, 1280, 1000}},
        {"mostly on the smaller monitor takes its size",
         {1500, 100, 2000, 2000},
         {kLeft, kRight},
         {1500, 100, 1024, 768}},
        // -32768 + 1280 - 1 = -31489: shrunk, it would lie off every screen.
        {"too large and shrunk off the screen opens at 0,0",
         {-32768, 0, 33000, 278},
         {kLeft},
         {0, 0, 1280, 278}},
        {"rescued to 0,0 takes the size of the screen there",
         {5000, 100, 2000, 2000},
         {kRight, kLeft},
         {0, 0, 1280, 1000}},
        {"no screen at all: the size as saved", {10, 10, 5000, 5000}, {}, {0, 0, 5000, 5000}},
        {"the ends of the integer range",
         {INT_MAX, INT_MIN, INT_MAX, INT_MIN},
         {kLeft},
         {0, 0, 1280, INT_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(BoundsToOpen(c.saved, c.available), c.open);
    }
}

// Each value is compared with the file's on its own: within the slack the file's value is saved,
// beyond it the window's, so {120, 90, 336, 277} against {120, 80, 336, 278} with slack 1 saves y
// 90 but height 278. With no file the window's bounds are saved; with no known position, the
// file's position and the window's size. The INT_MIN and INT_MAX file row expects the window's
// bounds.
TEST(PlacementRules, CloseSavesWhatMovedBeyondTheSlack)
{
    struct Case {
        const char* row;
        QRect outer;
        std::optional<SavedBounds> file;
        int slack;
        bool knowsPosition;
        SavedBounds saved;
    };
    const SavedBounds file{120, 80, 336, 278};
    const Case cases[] = {
        {"nothing read: the bounds as they are",
         {121, 79, 337, 277},
         std::nullopt,
         1,
         true,
         {121, 79, 337, 277}},
        {"within one pixel at a fractional scale: the file stands",
         {121, 79, 337, 277},
         file,
         1,
         true,
         file},
        {"two pixels: moved and resized", {122, 78, 338, 276}, file, 1, true, {122, 78, 338, 276}},
        {"each value on its own", {120, 90, 336, 277}, file, 1, true, {120, 90, 336, 278}},
        {"at a whole-number scale a pixel counts",
         {121, 80, 336, 279},
         file,
         0,
         true,
         {121, 80, 336, 279}},
        {"unknown position: the file's stands",
         {0, 0, 400, 300},
         file,
         0,
         false,
         {120, 80, 400, 300}},
        {"unknown position and nothing read",
         {0, 0, 400, 300},
         std::nullopt,
         0,
         false,
         {0, 0, 400, 300}},
        {"far from the file's values, without overflow",
         {0, 0, 336, 278},
         SavedBounds{INT_MIN, INT_MAX, INT_MIN, INT_MAX},
         1,
         true,
         {0, 0, 336, 278}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const BoundsToSave save = SavedOnClose(c.outer, c.file, c.slack, c.knowsPosition);
        EXPECT_EQ(save.bounds, c.saved);
        // withPosition must echo knowsPosition in every row.
        EXPECT_EQ(save.withPosition, c.knowsPosition);
    }
}

} // namespace
} // namespace calc
