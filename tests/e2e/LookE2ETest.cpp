// The window's look on a real X desktop, measured from screenshots: each palette's text and
// outline contrast and its focus ring on every button, and the live switches as each desktop
// makes them: a portal service (GNOME's way), an X settings manager (Xfce's, MATE's) and a
// replaced kdeglobals (KDE's). Each figure is also printed, for TESTING.md.
#include "CalculatorApp.h"
#include "ChildProcess.h"
#include "DesktopSession.h"
#include "FileBytes.h"
#include "TempFolder.h"
#include "WindowShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e
{
namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kButtons = 16;

class Look : public testing::Test
{
protected:
    void SetUp() override { app = std::make_unique<CalculatorApp>(folder.path().string()); }
    void TearDown() override
    {
        if (app->Running()) app->CloseThroughWindowManager();
        app.reset();
        services.clear();
    }

    QImage Shot() { return ShotOf(app->window(), (folder.path() / "shot.png").string()); }
    // The window's own colour, above the history line's text.
    QRgb WindowColor(const QImage& shot) { return shot.pixel(2, 2); }
    bool IsDark(const QImage& shot) { return Luminance(WindowColor(shot)) < 0.2; }
    // The first shot that the window has drawn in full: two in a row the same.
    QImage SettledShot()
    {
        QImage last = Shot(), now;
        WaitFor(
            [&] {
                now = Shot();
                const bool same = !now.isNull() && now == last;
                last = now;
                return same;
            },
            std::chrono::seconds(5));
        return now;
    }
    // How long after the change a shot of the window shows it, in milliseconds; -1 if not
    // within 5 s.
    long SwitchTime(const std::function<void()>& change,
                    const std::function<bool(const QImage&)>& shows)
    {
        const auto start = Clock::now();
        change();
        if (!WaitFor([&] { return shows(Shot()); }, std::chrono::seconds(5))) return -1;
        return long(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
    long SwitchTime(const std::function<void()>& change, bool dark)
    {
        return SwitchTime(change,
                          [this, dark](const QImage& shot) { return IsDark(shot) == dark; });
    }

    void StartPortal(const std::vector<std::string>& settings)
    {
        std::vector<std::string> command{"/usr/bin/python3", "-B", FAKE_PORTAL_SCRIPT};
        command.insert(command.end(), settings.begin(), settings.end());
        services.push_back(std::make_unique<ChildProcess>(command));
        ASSERT_TRUE(WaitFor(
            [] {
                return ::Run({"dbus-send", "--session", "--dest=org.freedesktop.DBus",
                              "--print-reply", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner",
                              "string:org.freedesktop.portal.Desktop"})
                           .output.find("true") != std::string::npos;
            },
            std::chrono::seconds(10)))
            << "the stand-in portal did not start";
    }
    static void PortalSet(const std::string& group, const std::string& key,
                          const std::string& value)
    {
        ::Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
               "/org/freedesktop/portal/desktop", "org.dentaku.FakePortal.Set", "string:" + group,
               "string:" + key, "variant:" + value});
    }

    TempFolder folder;
    std::unique_ptr<CalculatorApp> app;
    std::vector<std::unique_ptr<ChildProcess>> services;
};

// What one palette shows, as measured.
struct Figures {
    double leastRing = 21, leastText = 21, leastOutline = 21;
    int thinnestRing = 1 << 20;
    int changedButtons = 0; // shots in which exactly one button's cell changed
};

// Tabs through the display and every button in turn, shooting each, then types a sum and
// measures its text; prints and returns the figures.
Figures MeasurePalette(CalculatorApp& app, const char* name, const std::function<QImage()>& shot,
                       QRgb window)
{
    Figures f;
    const QImage unfocused = shot();
    const int cellWidth = unfocused.width() / 4 + 1;
    app.Key("Tab"); // the display
    QImage previous = shot();
    std::vector<QRect> boxes;
    for (int i = 0; i < kButtons; ++i) {
        app.Key("Tab");
        QImage focused;
        WaitFor(
            [&] {
                focused = shot();
                return focused != previous;
            },
            std::chrono::seconds(5));
        previous = focused;
        const Change change = ChangeBetween(unfocused, focused);
        const RingSize ring = RingIn(unfocused, focused, change.box);
        std::printf("look %s: button %2d ring %d px at %.2f:1, changed %d px in %dx%d\n", name,
                    i + 1, ring.thinnest, ring.leastContrast, change.pixels, change.box.width(),
                    change.box.height());
        f.thinnestRing = std::min(f.thinnestRing, ring.thinnest);
        f.leastRing = std::min(f.leastRing, ring.thinnest > 0 ? ring.leastContrast : 1.0);
        // One button changed: the change lies within one cell of the grid and overlaps no
        // other button's.
        const bool oneCell = !change.box.isEmpty() && change.box.width() <= cellWidth &&
                             std::none_of(boxes.begin(), boxes.end(), [&](const QRect& other) {
                                 return other.intersects(change.box);
                             });
        f.changedButtons += oneCell;
        boxes.push_back(change.box);
    }
    // Each button's label on its face, and its outline against the window.
    for (const QRect& box : boxes) {
        if (box.isEmpty()) continue;
        const QRgb face = unfocused.pixel(box.left() + 6, box.top() + 6);
        f.leastText =
            std::min(f.leastText, MostContrastIn(unfocused, box.adjusted(6, 6, -6, -6), face));
        // The outline: the pixel just outside the ring that stands out most from the face.
        QRgb outline = face;
        for (int x = box.left() - 1; x >= std::max(0, box.left() - 4); --x) {
            const QRgb p = unfocused.pixel(x, box.center().y());
            if (Contrast(p, face) > Contrast(outline, face)) outline = p;
        }
        f.leastOutline = std::min(f.leastOutline, Contrast(outline, window));
    }
    // The history line and the display, row by row against the colour at the row's end: both
    // texts start at the left.
    app.Type("12+3");
    app.Key("Return");
    // The history line shows the sum once "＝" has run: the shot stops changing.
    QImage sum = shot(), last;
    WaitFor(
        [&] {
            last = sum;
            sum = shot();
            return sum != previous && sum == last;
        },
        std::chrono::seconds(5));
    int buttonsTop = sum.height();
    for (const QRect& box : boxes)
        if (!box.isEmpty()) buttonsTop = std::min(buttonsTop, box.top());
    // Above the display's frame the history line, inside it the display's text; the frame's
    // own rows are left out.
    const auto background = [&](int y) { return sum.pixel(sum.width() - 6, y); };
    const auto rowText = [&](int y) {
        return MostContrastIn(sum, QRect(8, y, sum.width() - 16, 1), background(y));
    };
    int frameTop = 3;
    while (frameTop < buttonsTop && background(frameTop) == window) ++frameTop;
    double history = 1, display = 1;
    for (int y = 3; y < frameTop; ++y) history = std::max(history, rowText(y));
    for (int y = frameTop + 1; y < buttonsTop - 6; ++y)
        if (background(y) != background(frameTop)) display = std::max(display, rowText(y));
    f.leastText = std::min({f.leastText, history, display});
    std::printf("look %s: thinnest ring %d px, least ring contrast %.2f:1, least text %.2f:1 "
                "(history %.2f, display %.2f), least outline against the window %.2f:1\n",
                name, f.thinnestRing, f.leastRing, f.leastText, history, display, f.leastOutline);
    return f;
}

// outline: the least the outlines must reach; empty where the toolkit's own stay.
void ExpectFigures(const Figures& f, double text, std::optional<double> outline)
{
    EXPECT_GE(f.thinnestRing, 2);
    EXPECT_GE(f.leastRing, 3.0);
    EXPECT_EQ(f.changedButtons, kButtons) << "each Tab changes one button, and a new one";
    EXPECT_GE(f.leastText, text);
    if (outline) {
        EXPECT_GE(f.leastOutline, *outline);
    }
}

TEST_F(Look, WithoutADesktopTheWindowIsLightWithAVisibleFocusAndItsIcon)
{
    app->StartAndWaitForWindow();
    const QImage first = SettledShot();
    EXPECT_FALSE(IsDark(first));
    const Figures f = MeasurePalette(
        *app, "light", [this] { return Shot(); }, WindowColor(first));
    // The toolkit's light palette keeps its own outlines, a shade of the window colour.
    ExpectFigures(f, 4.5, std::nullopt);
    const std::string icon =
        ::Run({"xprop", "-len", "1000000", "-id", app->window(), "_NET_WM_ICON"}).output;
    // The program's own sizes: openbox puts its 48 × 48 default on a window without one.
    for (const char* size : {"Icon (16 x 16)", "Icon (48 x 48)", "Icon (256 x 256)"})
        EXPECT_NE(icon.find(size), std::string::npos) << size << " in " << icon.substr(0, 120);
}

TEST_F(Look, PortalDarkOpensDarkAndFollowsEachSwitch)
{
    StartPortal({"org.freedesktop.appearance/color-scheme=u:1"});
    app->StartAndWaitForWindow();
    const QImage first = SettledShot();
    EXPECT_TRUE(IsDark(first)) << "opened with the window colour " << std::hex
                               << WindowColor(first);
    const Figures f = MeasurePalette(
        *app, "dark", [this] { return Shot(); }, WindowColor(first));
    ExpectFigures(f, 4.5, 3.0);

    const auto set = [](const char* value) {
        return [value] { PortalSet("org.freedesktop.appearance", "color-scheme", value); };
    };
    const long toLight = SwitchTime(set("uint32:2"), false);
    const long toDark = SwitchTime(set("uint32:1"), true);
    const long toNone = SwitchTime(set("uint32:0"), false);
    std::printf("look portal: light after %ld ms, dark after %ld ms, no preference after %ld ms\n",
                toLight, toDark, toNone);
    for (const long ms : {toLight, toDark, toNone}) {
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, 2000);
    }
}

TEST_F(Look, PortalHighContrastGivesStarkTextAndOutlines)
{
    StartPortal({"org.freedesktop.appearance/color-scheme=u:0",
                 "org.gnome.desktop.a11y.interface/high-contrast=b:true"});
    app->StartAndWaitForWindow();
    const QImage first = SettledShot();
    EXPECT_EQ(WindowColor(first) & 0xffffff, 0xffffffu) << "high contrast is white";
    const Figures f = MeasurePalette(
        *app, "high contrast", [this] { return Shot(); }, WindowColor(first));
    ExpectFigures(f, 7.0, 3.0);
    // Switched off, the window is the toolkit's again.
    const long off = SwitchTime(
        [] { PortalSet("org.gnome.desktop.a11y.interface", "high-contrast", "boolean:false"); },
        [this](const QImage& shot) { return (WindowColor(shot) & 0xffffff) != 0xffffffu; });
    EXPECT_GE(off, 0);
    EXPECT_LE(off, 2000);
    std::printf("look portal: high contrast off after %ld ms\n", off);
}

TEST_F(Look, XSettingsThemeNameIsFollowed)
{
    const std::filesystem::path config = folder.path() / "xsettingsd.conf";
    WriteBytes(config.string(), "Net/ThemeName \"Adwaita-dark\"\n");
    ChildSetup daemon;
    daemon.args = {"xsettingsd", "-c", config.string()};
    daemon.output = Stream::Captured;
    daemon.errors = Stream::Captured;
    services.push_back(std::make_unique<ChildProcess>(daemon));
    ChildProcess& manager = *services.back();
    // It says so once it owns the selection, its settings written.
    ASSERT_TRUE(
        WaitFor([&] { return manager.Output().find("Took ownership") != std::string::npos; },
                std::chrono::seconds(5)))
        << manager.Output();
    app->StartAndWaitForWindow();
    EXPECT_TRUE(IsDark(SettledShot()));
    const pid_t pid = services.back()->pid();
    const auto theme = [&](const char* name) {
        return [&config, pid, name] {
            WriteBytes(config.string(), std::string("Net/ThemeName \"") + name + "\"\n");
            kill(pid, SIGHUP);
        };
    };
    const long toLight = SwitchTime(theme("Adwaita"), false);
    const long toDark = SwitchTime(theme("Greybird-dark"), true);
    std::printf("look xsettings: light after %ld ms, dark after %ld ms\n", toLight, toDark);
    for (const long ms : {toLight, toDark}) {
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, 2000);
    }
}

// Breeze Dark's and Breeze's window colours, as Plasma writes kdeglobals.
std::string KdeGlobals(const char* window, const char* text)
{
    return std::string("[Colors:Window]\nBackgroundNormal=") + window +
           "\nForegroundNormal=" + text + "\n[Colors:View]\nBackgroundNormal=" + window +
           "\nForegroundNormal=" + text + "\n[Colors:Button]\nBackgroundNormal=" + window +
           "\nForegroundNormal=" + text + "\n";
}

TEST_F(Look, KdeGlobalsReplacedIsFollowed)
{
    const std::filesystem::path config = folder.path() / "config";
    std::filesystem::create_directory(config);
    const std::string file = (config / "kdeglobals").string();
    WriteBytes(file, KdeGlobals("42,46,50", "252,252,252"));
    app->StartAndWaitForWindow({"XDG_CURRENT_DESKTOP=KDE", "XDG_CONFIG_HOME=" + config.string()});
    const QImage first = SettledShot();
    EXPECT_EQ(WindowColor(first) & 0xffffff, 0x2a2e32u) << "Breeze Dark's window colour";
    // Plasma writes a new file and renames it over the old one.
    const auto replace = [&](const std::string& text) {
        return [&, text] {
            WriteBytes(file + ".new", text);
            std::filesystem::rename(file + ".new", file);
        };
    };
    const long toLight = SwitchTime(replace(KdeGlobals("239,240,241", "35,38,41")), false);
    const long toDark = SwitchTime(replace(KdeGlobals("42,46,50", "252,252,252")), true);
    std::printf("look kdeglobals: light after %ld ms, dark after %ld ms\n", toLight, toDark);
    for (const long ms : {toLight, toDark}) {
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, 2000);
    }
}

} // namespace
} // namespace e2e
