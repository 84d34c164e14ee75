// The built program in a session with only a Wayland display, driven and read through the
// accessibility interface: the compositor has no input devices to send it keys or clicks.
#include "CalculatorApp.h"
#include "FileBytes.h"
#include "SilentXDisplay.h"
#include "TempFolder.h"
#include "WaylandSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>

#include <unistd.h>

namespace e2e
{
namespace
{

class WaylandDesktop : public testing::Test
{
protected:
    WaylandDesktop() : app(folder.path().string()) {}

    // The window is on screen once a screen reader finds it; it draws no earlier.
    bool WindowShown()
    {
        return WaitFor(
                   [&] { return app.HasAccessibleNode("frame\tCalculator\t") || !app.Running(); },
                   std::chrono::seconds(20)) &&
               app.Running();
    }

    TempFolder folder;
    CalculatorApp app;
};

TEST_F(WaylandDesktop, OpensNativelyCalculatesAndKeepsTheSavedSize)
{
    // The compositor places the window, so only the size is the file's to give and to
    // take: the position stays as the file had it.
    WriteBytes(app.placementFile(), "[Form]\nX=50\nY=60\nW=400\nH=300\n");
    app.StartWithoutWaiting();
    ASSERT_TRUE(WindowShown()) << "no window on Wayland";

    ASSERT_TRUE(app.Press({"1", "2", "Plus", "3", "Equals"}));
    EXPECT_TRUE(WaitFor([&] { return app.HasAccessibleNode("text\tDisplay\t15"); },
                        std::chrono::seconds(10)));
    EXPECT_TRUE(app.HasAccessibleNode("label\t12 + 3 = 15\t12 + 3 = 15") ||
                app.HasAccessibleNode("label\t12 + 3 = 15\t"));

    EXPECT_EQ(app.CloseThroughSignals({SIGTERM}), 0);
    const std::string saved = ReadBytes(app.placementFile());
    EXPECT_EQ(saved, "[Form]\nX=50\nY=60\nW=400\nH=300\n");
}

TEST_F(WaylandDesktop, StaleXDisplayFallsBackToWayland)
{
    // No X server listens on this display number.
    setenv("DISPLAY", ":32123", 1);
    app.StartWithoutWaiting();
    unsetenv("DISPLAY");
    ASSERT_TRUE(WindowShown()) << "no window on the Wayland fallback";
    EXPECT_EQ(app.CloseThroughSignals({SIGTERM}), 0);
    const std::string saved = ReadBytes(app.placementFile());
    EXPECT_TRUE(std::regex_match(saved, std::regex("\\[Form\\]\nW=\\d+\nH=\\d+\n"))) << saved;
}

// A stopped X server still takes connections but never answers them, as this one does: the
// start must not wait for it, and goes on to Wayland within a second or so. The time is
// taken from the program's connection on: loading the program before it is the machine's,
// and under load takes seconds of its own.
TEST_F(WaylandDesktop, FrozenXDisplayFallsBackToWaylandWithoutWaiting)
{
    const SilentXDisplay server;
    const std::string& display = server.display();
    setenv("DISPLAY", display.c_str(), 1);
    app.StartWithoutWaiting();
    unsetenv("DISPLAY");
    ASSERT_TRUE(server.WaitForConnection(std::chrono::seconds(30)));
    const auto connected = std::chrono::steady_clock::now();
    const bool shown = WindowShown();
    const auto took = std::chrono::steady_clock::now() - connected;
    ASSERT_TRUE(shown) << "no window on the Wayland fallback";
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(app.CloseThroughSignals({SIGTERM}), 0);
}

} // namespace
} // namespace e2e

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new e2e::WaylandSession);
    return RUN_ALL_TESTS();
}
