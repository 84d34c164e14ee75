#include "CalculatorApp.h"
#include "DesktopSession.h"
#include "FileBytes.h"
#include "FolderListing.h"
#include "HandWrittenFiles.h"
#include "SessionManager.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <string>
#include <unistd.h>

namespace e2e
{
namespace
{

class Desktop : public testing::Test
{
protected:
    void SetUp() override { app = std::make_unique<CalculatorApp>(folder.path().string()); }
    void TearDown() override { app.reset(); }

    TempFolder folder;
    std::unique_ptr<CalculatorApp> app;
};

TEST_F(Desktop, TypedSumIsShownAndReadByAScreenReader)
{
    app->StartAndWaitForWindow();
    app->Type("1+2");
    app->Key("Return");
    EXPECT_TRUE(WaitFor([&] { return app->HasAccessibleNode("text\tDisplay\t3"); },
                        std::chrono::seconds(10)));
    EXPECT_TRUE(app->HasAccessibleNode("label\t1 + 2 = 3\t1 + 2 = 3") ||
                app->HasAccessibleNode("label\t1 + 2 = 3\t"));
    EXPECT_TRUE(app->HasAccessibleNode("push button\tEquals\t"));
    EXPECT_TRUE(app->HasAccessibleNode("frame\tCalculator\t"))
        << "announced as a window by its accessible name";
    ::Run({SCREENSHOT_TOOL, std::string(ARTIFACT_DIR) + "/calculator-e2e.png", app->window()});
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
}

TEST_F(Desktop, ReopensWhereTheUserLeftIt)
{
    app->StartAndWaitForWindow();
    // On a loaded machine the window may be found before it has settled at its bounds.
    EXPECT_TRUE(WaitFor(
        [&] {
            return app->OuterGeometry() == Geometry{0, 0, 320, 240};
        },
        std::chrono::seconds(5)))
        << "the first start: " << app->OuterGeometry().width << "x" << app->OuterGeometry().height;

    Xdotool({"windowmove", "--sync", app->window(), "200", "150"});
    Xdotool({"windowsize", "--sync", app->window(), "400", "300"});
    Geometry moved;
    ASSERT_TRUE(WaitFor(
        [&] {
            moved = app->OuterGeometry();
            return moved.x > 100 && moved.width > 320;
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);

    const std::string expected =
        "[Form]\nX=" + std::to_string(moved.x) + "\nY=" + std::to_string(moved.y) +
        "\nW=" + std::to_string(moved.width) + "\nH=" + std::to_string(moved.height) + "\n";
    EXPECT_EQ(ReadBytes(app->placementFile()), expected);

    app->StartAndWaitForWindow();
    EXPECT_TRUE(WaitFor([&] { return app->OuterGeometry() == moved; }, std::chrono::seconds(5)))
        << "reopened at " << app->OuterGeometry().x << "," << app->OuterGeometry().y << " "
        << app->OuterGeometry().width << "x" << app->OuterGeometry().height;
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
}

TEST_F(Desktop, WindowSavedOnAMissingMonitorOpensAtTheDefaultPlace)
{
    WriteBytes(app->placementFile(), "; kept\n[Form]\nX=5000\nY=4000\nW=300\nH=200\n");
    app->StartAndWaitForWindow();
    EXPECT_TRUE(WaitFor(
        [&] {
            return app->OuterGeometry() == Geometry{0, 0, 300, 200};
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(ReadBytes(app->placementFile()), "; kept\n[Form]\nX=5000\nY=4000\nW=300\nH=200\n")
        << "nothing is rewritten at load";
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
    EXPECT_EQ(ReadBytes(app->placementFile()), "; kept\n[Form]\nX=0\nY=0\nW=300\nH=200\n");
}

// Files written by hand or by other programs' settings services: each opens where it says
// and the save on closing keeps all its other bytes (characters, for UTF-16).
TEST_F(Desktop, HandWrittenPlacementFilesOpenWhereTheySayAndSurviveTheSave)
{
    for (const HandWrittenFile& file : HandWrittenFiles()) {
        SCOPED_TRACE(file.name);
        WriteBytes(app->placementFile(), BytesBefore(file));
        app->StartAndWaitForWindow();
        const Geometry expected{file.values[0], file.values[1], file.values[2], file.values[3]};
        EXPECT_TRUE(
            WaitFor([&] { return app->OuterGeometry() == expected; }, std::chrono::seconds(5)))
            << "opened at " << app->OuterGeometry().x << "," << app->OuterGeometry().y;
        EXPECT_EQ(app->CloseThroughWindowManager(), 0);
        EXPECT_EQ(ReadBytes(app->placementFile()), BytesAfter(file, file.values));
    }
}

// Values at the ends of the 32-bit range: X=2147483647 is off every screen and
// H=-2147483648 is no height a window can have, so the window opens at the top-left corner
// with the smallest height it can take.
TEST_F(Desktop, ExtremeValuesOpenAtTheDefaultPlaceWithASizeTheWindowCanTake)
{
    WriteBytes(app->placementFile(), "[Form]\nX=2147483647\nY=0\nW=400\nH=-2147483648\n");
    app->StartAndWaitForWindow();
    Geometry opened;
    EXPECT_TRUE(WaitFor(
        [&] {
            opened = app->OuterGeometry();
            return opened.x == 0 && opened.y == 0 && opened.width == 400;
        },
        std::chrono::seconds(5)))
        << "opened at " << opened.x << "," << opened.y << " " << opened.width;
    EXPECT_GT(opened.height, 0);
    EXPECT_LT(opened.height, 240);
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
    EXPECT_EQ(ReadBytes(app->placementFile()),
              "[Form]\nX=0\nY=0\nW=400\nH=" + std::to_string(opened.height) + "\n");
}

// At a scale of 2 the saved outer bounds are twice as many device pixels, to the pixel,
// though the window manager's frame (openbox: 1, 1, 20 and 5) has sides of an odd number
// of device pixels, and a close leaves the file. Only where two opposite sides add up to an
// odd number can the size not be met: the client takes whole logical pixels, two device
// pixels each, so the outer size is one device pixel short.
TEST_F(Desktop, DoubleScaleOpensOnTheSameDevicePixels)
{
    const std::string file = "[Form]\nX=100\nY=100\nW=400\nH=300\n";
    WriteBytes(app->placementFile(), file);
    setenv("QT_SCALE_FACTOR", "2", 1);
    app->StartAndWaitForWindow();
    unsetenv("QT_SCALE_FACTOR");
    const std::vector<int> frame = app->FrameExtents();
    ASSERT_EQ(frame.size(), 4u);
    const Geometry wanted{200, 200, 800 - (frame[0] + frame[1]) % 2,
                          600 - (frame[2] + frame[3]) % 2};
    Geometry outer;
    EXPECT_TRUE(WaitFor(
        [&] {
            outer = app->OuterGeometry();
            return outer == wanted;
        },
        std::chrono::seconds(5)))
        << "opened at " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height
        << ", not " << wanted.width << "x" << wanted.height << " at 200,200";
    const std::string shot = std::string(ARTIFACT_DIR) + "/calculator-e2e@2x.png";
    EXPECT_EQ(::Run({SCREENSHOT_TOOL, shot, app->window()}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
    EXPECT_EQ(ReadBytes(app->placementFile()), file);
}

std::string PlacementText(const Geometry& g)
{
    return "X=" + std::to_string(g.x) + "\nY=" + std::to_string(g.y) +
           "\nW=" + std::to_string(g.width) + "\nH=" + std::to_string(g.height) + "\n";
}

// Moves and resizes the window as a user would, and returns its new outer bounds.
Geometry MoveAndResize(CalculatorApp& app)
{
    Xdotool({"windowmove", "--sync", app.window(), "150", "120"});
    Xdotool({"windowsize", "--sync", app.window(), "360", "280"});
    Geometry moved;
    EXPECT_TRUE(WaitFor(
        [&] {
            moved = app.OuterGeometry();
            return moved.x < 200 && moved.width < 400;
        },
        std::chrono::seconds(5)));
    return moved;
}

// The first work area the window manager names (_NET_WORKAREA: x, y, width, height), the
// whole screen where it names none.
Geometry WorkArea()
{
    const std::string out = Run({"xprop", "-root", "_NET_WORKAREA"}).output;
    Geometry area{0, 0, 1280, 1024};
    const auto equals = out.find(" = ");
    if (equals != std::string::npos)
        std::sscanf(out.c_str() + equals + 3, "%d, %d, %d, %d", &area.x, &area.y, &area.width,
                    &area.height);
    return area;
}

// A window left touching an edge or a corner of the area beside the panels reopens exactly
// there, frame included, start after start, and the file stays as the first save left it.
// Window managers that keep windows on the screen move one that asks, at its first map, for
// more than fits there.
TEST_F(Desktop, ReopensExactlyAtEachEdgeStartAfterStart)
{
    const Geometry area = WorkArea();
    constexpr int kWidth = 400, kHeight = 300;
    const int right = area.x + area.width - kWidth;
    const int bottom = area.y + area.height - kHeight;
    struct Case {
        const char* row;
        Geometry left;
    };
    for (const Case& c : {Case{"the bottom edge", {area.x + 300, bottom, kWidth, kHeight}},
                          Case{"the right edge", {right, area.y + 300, kWidth, kHeight}},
                          Case{"the bottom-right corner", {right, bottom, kWidth, kHeight}}}) {
        const std::string file = "[Form]\n" + PlacementText(c.left);
        WriteBytes(app->placementFile(), file);
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(std::string(c.row) + ", start " + std::to_string(start));
            app->StartAndWaitForWindow();
            Geometry opened;
            EXPECT_TRUE(WaitFor(
                [&] {
                    opened = app->OuterGeometry();
                    return opened == c.left;
                },
                std::chrono::seconds(5)))
                << "opened at " << opened.x << "," << opened.y << " " << opened.width << "x"
                << opened.height;
            EXPECT_EQ(app->CloseThroughWindowManager(), 0);
            EXPECT_EQ(ReadBytes(app->placementFile()), file);
        }
    }
}

// The client area's size as xwininfo prints it ("Width: 398", "Height: 275").
std::string ClientSize(const std::string& window)
{
    std::istringstream info(Run({"xwininfo", "-id", window}).output);
    std::string size;
    for (std::string line; std::getline(info, line);)
        if (line.find("Width:") != std::string::npos || line.find("Height:") != std::string::npos)
            size += line + "\n";
    return size;
}

// Any client can set the frame's property on the window. Sides of 2^31 or 100000 pixels are
// no frame: the window keeps its size through a move, and saves bounds on the screen.
TEST_F(Desktop, FrameExtentsThatFitNoScreenAreNoFrame)
{
    for (const char* side : {"2147483648", "2147483647", "100000"}) {
        SCOPED_TRACE(side);
        WriteBytes(app->placementFile(), "[Form]\nX=300\nY=200\nW=400\nH=300\n");
        app->StartAndWaitForWindow();
        const std::string before = ClientSize(app->window());
        const std::string sides = std::string(side) + "," + side + "," + side + "," + side;
        ::Run({"xprop", "-id", app->window(), "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
               "_NET_FRAME_EXTENTS", sides});
        Xdotool({"windowmove", "--sync", app->window(), "350", "250"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(ClientSize(app->window()), before);
        EXPECT_EQ(app->CloseThroughWindowManager(), 0);
        int x = 0, y = 0, w = 0, h = 0;
        const std::string saved = ReadBytes(app->placementFile());
        ASSERT_EQ(std::sscanf(saved.c_str(), "[Form]\nX=%d\nY=%d\nW=%d\nH=%d", &x, &y, &w, &h), 4)
            << saved;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024) << saved;
        EXPECT_TRUE(w > 0 && h > 0) << saved;
    }
}

// Every way a run ends, after the user moved the window: each saves the new bounds once,
// keeps every other byte and leaves nothing beside the file.
TEST_F(Desktop, EveryEndingSavesTheBoundsAndKeepsTheRestOfTheFile)
{
    enum class Ending { WindowManager, Signals, SessionManager };
    struct Case {
        const char* row;
        Ending ending;
        std::vector<int> signals;
    };
    const std::string before = "; kept\n[Form]\nX=300\nY=200\nW=400\nH=300\n[Other]\nk=v\n";
    for (const Case& c : {
             Case{"closed through the window manager", Ending::WindowManager, {}},
             Case{"SIGTERM", Ending::Signals, {SIGTERM}},
             Case{"SIGHUP", Ending::Signals, {SIGHUP}},
             Case{"SIGINT", Ending::Signals, {SIGINT}},
             Case{"SIGTERM and SIGHUP back to back", Ending::Signals, {SIGTERM, SIGHUP}},
             Case{"the session manager's shutdown", Ending::SessionManager, {}},
         }) {
        SCOPED_TRACE(c.row);
        WriteBytes(app->placementFile(), before);
        TempFolder sessionFolder;
        std::unique_ptr<SessionManager> session;
        if (c.ending == Ending::SessionManager) {
            session = std::make_unique<SessionManager>(sessionFolder.path().string());
            ASSERT_FALSE(session->address().empty()) << "xsm did not start";
            setenv("SESSION_MANAGER", session->address().c_str(), 1);
            setenv("ICEAUTHORITY", session->authorityFile().c_str(), 1);
        }
        app->StartAndWaitForWindow();
        unsetenv("SESSION_MANAGER");
        unsetenv("ICEAUTHORITY");
        const Geometry moved = MoveAndResize(*app);
        int exitCode = -1;
        switch (c.ending) {
        case Ending::WindowManager: exitCode = app->CloseThroughWindowManager(); break;
        case Ending::Signals: exitCode = app->CloseThroughSignals(c.signals); break;
        case Ending::SessionManager:
            EXPECT_TRUE(session->ShutDown()) << "xsm did not end the session";
            exitCode = app->WaitForExit();
            break;
        }
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(ReadBytes(app->placementFile()),
                  "; kept\n[Form]\n" + PlacementText(moved) + "[Other]\nk=v\n");
        EXPECT_EQ(FolderListing(folder.path()),
                  (std::vector<std::string>{"calculator", "calculator.ini"}));
    }
}

// The window leaves the screen before the save waits for the disk: with every sync of the
// placement file held, the window is already unmapped, a second ending that comes meanwhile
// changes nothing, and once the disk answers the file holds the new bounds, saved once.
TEST_F(Desktop, WindowGoesBeforeTheSaveWaitsForTheDisk)
{
    struct Case {
        const char* row;
        bool closeRequest; // else SIGTERM
        int duringSave;    // the signal that comes while the syncs are held
    };
    const std::string before = "[Form]\nX=300\nY=200\nW=400\nH=300\n";
    for (const Case& c : {
             Case{"a close request, then SIGTERM during the save", true, SIGTERM},
             Case{"SIGTERM, then SIGHUP during the save", false, SIGHUP},
         }) {
        SCOPED_TRACE(c.row);
        WriteBytes(app->placementFile(), before);
        TempFolder disk;
        const std::string log = (disk.path() / "syncs").string();
        const std::string release = (disk.path() / "release").string();
        // LD_PRELOAD splits its list at spaces: the library goes by a path without any,
        // whatever the build folder is called.
        const std::string library = (disk.path() / "libslow_sync.so").string();
        std::filesystem::copy_file(SLOW_SYNC_LIBRARY, library);
        setenv("LD_PRELOAD", library.c_str(), 1);
        setenv("SLOW_SYNC_UNDER", std::filesystem::canonical(folder.path()).c_str(), 1);
        setenv("SLOW_SYNC_LOG", log.c_str(), 1);
        setenv("SLOW_SYNC_RELEASE", release.c_str(), 1);
        app->StartAndWaitForWindow();
        for (const char* name :
             {"LD_PRELOAD", "SLOW_SYNC_UNDER", "SLOW_SYNC_LOG", "SLOW_SYNC_RELEASE"})
            unsetenv(name);
        const Geometry moved = MoveAndResize(*app);

        if (c.closeRequest)
            app->RequestClose();
        else
            kill(app->pid(), SIGTERM);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(log); }, std::chrono::seconds(10)))
            << "the save did not reach its first sync";
        EXPECT_FALSE(app->Mapped()) << "the window waits for the disk";
        kill(app->pid(), c.duringSave);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(app->Running()) << "the program ended before its save was done";
        WriteBytes(release, "");

        EXPECT_EQ(app->WaitForExit(), 0);
        EXPECT_EQ(ReadBytes(app->placementFile()), "[Form]\n" + PlacementText(moved));
        const std::string syncs = ReadBytes(log);
        EXPECT_EQ(std::count(syncs.begin(), syncs.end(), '\n'), 2)
            << "one save: the new file, then its folder\n"
            << syncs;
        EXPECT_EQ(FolderListing(folder.path()),
                  (std::vector<std::string>{"calculator", "calculator.ini"}));
    }
}

// A window closed while maximized, in both directions or one, full screen or minimized
// saves the bounds it has in its normal state, with its normal frame, and opens there in
// the normal state: cycle after cycle the file stays the same.
TEST_F(Desktop, WindowClosedInAnotherStateSavesItsNormalBounds)
{
    struct Case {
        const char* row;
        std::vector<std::string> states; // added in turn; empty: minimized
        int cycles;
    };
    const std::string file = "[Form]\nX=300\nY=200\nW=400\nH=300\n";
    const Geometry normal{300, 200, 400, 300};
    for (const Case& c : {
             Case{"maximized", {"maximized_vert,maximized_horz"}, 3},
             Case{"maximized vertically", {"maximized_vert"}, 1},
             Case{"maximized horizontally", {"maximized_horz"}, 1},
             Case{"full screen", {"fullscreen"}, 1},
             Case{"minimized", {}, 1},
             Case{"maximized, then minimized", {"maximized_vert,maximized_horz", ""}, 1},
             // fluxbox takes the handle off the frame of a shaded window.
             Case{"shaded", {"shaded"}, 3},
         }) {
        WriteBytes(app->placementFile(), file);
        for (int cycle = 1; cycle <= c.cycles; ++cycle) {
            SCOPED_TRACE(std::string(c.row) + ", cycle " + std::to_string(cycle));
            app->StartAndWaitForWindow();
            EXPECT_TRUE(
                WaitFor([&] { return app->OuterGeometry() == normal; }, std::chrono::seconds(5)))
                << "opened at " << app->OuterGeometry().x << "," << app->OuterGeometry().y << " "
                << app->OuterGeometry().width << "x" << app->OuterGeometry().height;
            EXPECT_EQ(app->States().find("MAXIMIZED"), std::string::npos) << "opened maximized";
            const bool minimized = c.states.empty() || c.states.back().empty();
            for (const std::string& states : c.states)
                if (!states.empty()) app->AddStates(states);
            if (minimized) app->Minimize();
            // A minimized window cannot take the close key.
            EXPECT_EQ(minimized ? app->CloseThroughSignals({SIGTERM})
                                : app->CloseThroughWindowManager(),
                      0);
            EXPECT_EQ(ReadBytes(app->placementFile()), file);
        }
    }
}

// A saved size larger than the work area opens at the work area's size, which mutter and
// xfwm4 take for a window to maximize at its first map: a close that nobody touched keeps that
// size, start after start.
TEST_F(Desktop, SizeThatFillsTheWorkAreaIsKeptStartAfterStart)
{
    const Geometry area = WorkArea();
    const auto text = [](const Geometry& g) {
        return "[Form]\nX=" + std::to_string(g.x) + "\nY=" + std::to_string(g.y) +
               "\nW=" + std::to_string(g.width) + "\nH=" + std::to_string(g.height) + "\n";
    };
    for (const Geometry& saved : {Geometry{area.x, area.y, 3000, 2000}, area}) {
        SCOPED_TRACE(text(saved));
        WriteBytes(app->placementFile(), text(saved));
        const Geometry kept{area.x, area.y, area.width, area.height};
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            app->StartAndWaitForWindow();
            EXPECT_EQ(app->CloseThroughWindowManager(), 0);
            EXPECT_EQ(ReadBytes(app->placementFile()), text(kept));
        }
    }
}

// At a fractional scale the bounds come back through rounding: a run in which nobody moves
// the window leaves the file byte for byte, and a real move is still saved.
TEST_F(Desktop, FractionalScaleCloseWithoutAMoveLeavesTheFile)
{
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    for (const char* file : {"[Form]\nX=300\nY=200\nW=400\nH=300\n",
                             "[Form]\r\nX=301\r\nY=51\r\nW=401\r\nH=277\r\n"}) {
        SCOPED_TRACE(file);
        WriteBytes(app->placementFile(), file);
        app->StartAndWaitForWindow();
        EXPECT_EQ(app->CloseThroughWindowManager(), 0);
        EXPECT_EQ(ReadBytes(app->placementFile()), file);
    }
    app->StartAndWaitForWindow();
    const Geometry moved = MoveAndResize(*app);
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
    unsetenv("QT_SCALE_FACTOR");
    // The file is in logical pixels, the window manager's frame in device pixels.
    int x = -1, y = -1;
    const std::string saved = ReadBytes(app->placementFile());
    ASSERT_EQ(std::sscanf(saved.c_str(), "[Form]\r\nX=%d\r\nY=%d", &x, &y), 2) << saved;
    EXPECT_NEAR(x, moved.x / 1.5, 1) << saved;
    EXPECT_NEAR(y, moved.y / 1.5, 1) << saved;
}

// User plus system CPU time of a process, in clock ticks.
long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

TEST_F(Desktop, IdleWindowUsesNoCpu)
{
    app->StartAndWaitForWindow();
    app->Type("7");
    std::this_thread::sleep_for(std::chrono::seconds(1)); // let the first frames settle
    const long before = CpuTicks(app->pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long used = CpuTicks(app->pid()) - before;
    std::printf("idle CPU over 5 s: %ld ticks of %ld ms\n", used, 1000 / sysconf(_SC_CLK_TCK));
    EXPECT_LE(used, 1) << "no timers, no polling";
    EXPECT_EQ(app->CloseThroughWindowManager(), 0);
}

} // namespace
} // namespace e2e

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new e2e::DesktopSession);
    return RUN_ALL_TESTS();
}
