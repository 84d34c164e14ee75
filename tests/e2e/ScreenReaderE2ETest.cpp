// What a screen reader hears of the results, read from the accessibility bus: each result
// is one shown notification, whatever holds the focus, and nothing else is.
#include "AccessibilityBus.h"
#include "CalculatorApp.h"
#include "ChildProcess.h"
#include "DesktopSession.h"
#include "FileBytes.h"
#include "NotificationLog.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace e2e
{
namespace
{

class ScreenReader : public testing::Test
{
protected:
    // The listener starts first: the program learns at its start who listens.
    void StartAndWaitForWindow()
    {
        log = std::make_unique<NotificationLog>(folder.path().string());
        app = std::make_unique<CalculatorApp>(folder.path().string());
        app->StartAndWaitForWindow();
    }
    void TearDown() override
    {
        if (app && app->Running()) app->CloseThroughWindowManager();
    }

    // Waits until the display shows text, then a moment more for any late notification.
    void ExpectDisplay(const std::string& text)
    {
        EXPECT_TRUE(WaitFor([&] { return app->HasAccessibleNode("text\tDisplay\t" + text); },
                            std::chrono::seconds(10)))
            << "the display never showed " << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::vector<std::string> Heard() { return log->From(app->pid()); }
    std::vector<std::string> Brailled() { return log->BrailledFrom(app->pid()); }

    TempFolder folder;
    std::unique_ptr<NotificationLog> log;
    std::unique_ptr<CalculatorApp> app;
};

struct Step {
    const char* name;
    const char* typed; // typed first, may be empty
    std::string keys;  // xdotool key names pressed after, may be empty
    bool onDisplay;    // the display holds the focus for this step
    const char* display;
    std::vector<std::string> heard; // the notifications this step adds
};

TEST_F(ScreenReader, EachResultIsHeardOnceWhateverHoldsTheFocus)
{
    const std::string toEquals = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab";
    const Step steps[] = {
        {"equals", "12+3", "Return", false, "15", {"15"}},
        {"an operator completing the pending one", "+4+", "", false, "19", {"19"}},
        {"Space on Equals, the display passed on the way",
         "",
         toEquals + " space",
         false,
         "23",
         {"23"}},
        {"Enter repeating on the button", "", "Return", false, "27", {"27"}},
        {"digits, the point and a first operand", "2.5+1", "", false, "1", {}},
        // The reader speaks the focused display's new text itself.
        {"Enter on the display", "", "Return", true, "3.5", {}},
    };
    StartAndWaitForWindow();
    std::size_t heardBefore = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.onDisplay)
            Xdotool({"mousemove", "--window", app->window(), "100", "40", "click", "1"});
        if (*s.typed) app->Type(s.typed);
        if (!s.keys.empty()) app->Key(s.keys);
        ExpectDisplay(s.display);
        const std::vector<std::string> heard = Heard();
        ASSERT_GE(heard.size(), heardBefore);
        EXPECT_EQ(
            std::vector<std::string>(heard.begin() + static_cast<long>(heardBefore), heard.end()),
            s.heard)
            << ReadBytes(folder.path().string() + "/notifications");
        heardBefore = heard.size();
    }
}

// Under German settings a reader finds the German names, the decimal key named for the comma
// it types, the panel as no second window, and hears a negative result as "minus", written
// with the minus sign, in the result and in the history line that flat review reads.
TEST_F(ScreenReader, GermanNamesAndAMinusInTheResult)
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    StartAndWaitForWindow();
    setenv("LC_ALL", "C.UTF-8", 1);
    ASSERT_TRUE(app->Press({"3", "Minus", "1", "2", "Gleich"}));
    EXPECT_TRUE(WaitFor([&] { return !Heard().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(Heard(), std::vector<std::string>{"\u22129"});
    EXPECT_EQ(Brailled(), std::vector<std::string>{"\u22129"});
    const std::vector<std::string> nodes = app->AccessibleNodes();
    const auto has = [&](const std::string& line) {
        return std::find(nodes.begin(), nodes.end(), line) != nodes.end();
    };
    EXPECT_TRUE(has("frame\tRechner\t"));
    EXPECT_TRUE(has("text\tAnzeige\t\u22129")) << "the display's text is read with the minus sign";
    EXPECT_TRUE(has("label\t3 \u2212 12 = \u22129\t"));
    for (const char* name : {"Geteilt durch", "Mal", "Minus", "Plus", "Gleich", "Komma", "7", "0"})
        EXPECT_TRUE(has(std::string("push button\t") + name + "\t")) << name;
    EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(),
                            [](const std::string& line) { return line.starts_with("frame\t"); }),
              1)
        << "one window, not a second unnamed frame";
}

// A reader that takes keypad Enter for a command of its own, and answers late for it, as a
// busy Orca does: the command never presses "＝", and the keys typed while the reader
// decides still come in the order typed. Every other key it lets through.
TEST_F(ScreenReader, KeysAReaderTakesLateNeverReachTheWindow)
{
    const std::string readerLog = folder.path().string() + "/reader";
    ChildProcess reader(
        std::vector<std::string>{"/usr/bin/python3", "-B", LATE_READER_SCRIPT, readerLog, "0.4"});
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(readerLog).starts_with("ready\n"); },
                        std::chrono::seconds(20)))
        << "the reader did not start";
    StartAndWaitForWindow();
    app->Type("12+3");
    app->Key("Return");
    ExpectDisplay("15");
    for (int i = 0; i < 3; i++) app->Key("KP_Enter");
    app->Type("+1");
    app->Key("Return");
    ExpectDisplay("16");
    EXPECT_TRUE(app->HasAccessibleNode("label\t15 + 1 = 16\t")) << "each Where Am I pressed =";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"15", "16"}));
    const std::string offered = ReadBytes(readerLog);
    std::size_t taken = 0;
    for (std::size_t at = 0; (at = offered.find("taken 0xff8d\n", at)) != std::string::npos; at++)
        taken++;
    EXPECT_EQ(taken, 3u) << offered;
}

// A reader that listens for keys, answering for keypad Enter after delaySeconds; waits
// until it is registered.
std::unique_ptr<ChildProcess> StartReader(const std::string& log, const char* delaySeconds)
{
    auto reader = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-B", LATE_READER_SCRIPT, log, delaySeconds});
    EXPECT_TRUE(
        WaitFor([&] { return ReadBytes(log).starts_with("ready\n"); }, std::chrono::seconds(20)))
        << "the reader did not start";
    return reader;
}

// A reader started after the window, as Orca often is, has its keys offered from then on:
// the registry tells the window that a reader now listens.
TEST_F(ScreenReader, AReaderStartedAfterTheWindowHasItsKeysOffered)
{
    StartAndWaitForWindow();
    app->Type("12+3");
    app->Key("Return");
    ExpectDisplay("15");
    const std::string readerLog = folder.path().string() + "/reader";
    const auto reader = StartReader(readerLog, "0.4");
    app->Key("shift");
    EXPECT_TRUE(
        WaitFor([&] { return ReadBytes(readerLog).find("passed 0xffe1\n") != std::string::npos; },
                std::chrono::seconds(10)))
        << "no key was offered to the reader";
    app->Key("KP_Enter");
    app->Type("+1");
    app->Key("Return");
    ExpectDisplay("16");
    EXPECT_TRUE(app->HasAccessibleNode("label\t15 + 1 = 16\t")) << "keypad Enter pressed =";
}

// The window's pixels, as a PNG file's bytes.
std::string Pixels(const std::string& folder, const std::string& window)
{
    const std::string shot = folder + "/shot.png";
    ::Run({SCREENSHOT_TOOL, shot, window});
    return ReadBytes(shot);
}

// The accessibility bus stops (hung, or held in a debugger) before the first key: the key waits
// for the reader at most as long as the registry would, the next key is drawn at once, and
// SIGTERM ends the program as promptly as ever, saving where the window was moved.
TEST_F(ScreenReader, AStoppedBusAtTheFirstKeyNeverFreezesTheWindow)
{
    const auto reader = StartReader(folder.path().string() + "/reader", "0");
    StartAndWaitForWindow();
    // Read once through the bus, as a reader finds it at start.
    ASSERT_TRUE(WaitFor([&] { return app->HasAccessibleNode("frame\tCalculator\t"); },
                        std::chrono::seconds(10)));
    // The reading program's exit tells the registry, which tells the window, whose toolkit
    // then asks the registry for its listeners and waits for the answer (Qt's bridge does,
    // in any Qt window): a bus stopped in that instant holds the window until it runs again.
    // That is the toolkit's, not the key offer's; stop the bus once it has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const pid_t bus = AccessibilityBusDaemon();
    ASSERT_GT(bus, 0) << "no accessibility bus found";
    StoppedProcess stopped(bus);
    app->Type("2");
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    const std::string before = Pixels(folder.path().string(), app->window());
    app->Type("3");
    // From once the key is sent: starting the typing tool alone takes a good part of a second
    // on a loaded machine.
    const auto typed = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] { return Pixels(folder.path().string(), app->window()) != before; },
                        std::chrono::seconds(2)))
        << "the window did not draw a key typed after the wait";
    const auto drawn = std::chrono::steady_clock::now() - typed;
    EXPECT_LT(drawn, std::chrono::milliseconds(1000));
    Xdotool({"windowmove", "--sync", app->window(), "200", "150"});
    Geometry moved;
    ASSERT_TRUE(WaitFor(
        [&] {
            moved = app->OuterGeometry();
            return moved.x > 100;
        },
        std::chrono::seconds(5)));
    const auto signalled = std::chrono::steady_clock::now();
    kill(app->pid(), SIGTERM);
    EXPECT_EQ(app->WaitForExit(), 0);
    const auto ended = std::chrono::steady_clock::now() - signalled;
    EXPECT_LT(ended, std::chrono::milliseconds(1000)) << "SIGTERM took that long";
    EXPECT_TRUE(ReadBytes(app->placementFile())
                    .starts_with("[Form]\nX=" + std::to_string(moved.x) +
                                 "\nY=" + std::to_string(moved.y) + "\n"))
        << ReadBytes(app->placementFile());
}

// A reader that stops answering (hung, or held in a debugger) keeps the key it was offered:
// the window does not act on it too, and the next keys reach the window at once.
TEST_F(ScreenReader, AFrozenReaderCostsOneKeyAndTheNextGoOn)
{
    const std::string readerLog = folder.path().string() + "/reader";
    const auto reader = StartReader(readerLog, "0");
    StartAndWaitForWindow();
    app->Type("12+3");
    app->Key("Return");
    ExpectDisplay("15");
    {
        StoppedProcess frozen(reader->pid());
        app->Key("KP_Enter");
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        EXPECT_TRUE(app->HasAccessibleNode("label\t12 + 3 = 15\t")) << "keypad Enter pressed =";
        const std::string before = Pixels(folder.path().string(), app->window());
        app->Type("7");
        const auto typed = std::chrono::steady_clock::now(); // as above, from the sent key
        EXPECT_TRUE(WaitFor([&] { return Pixels(folder.path().string(), app->window()) != before; },
                            std::chrono::seconds(2)))
            << "the window did not draw a key typed after the wait";
        EXPECT_LT(std::chrono::steady_clock::now() - typed, std::chrono::milliseconds(1000));
    }
    EXPECT_TRUE(
        WaitFor([&] { return ReadBytes(readerLog).find("taken 0xff8d\n") != std::string::npos; },
                std::chrono::seconds(10)))
        << "the reader never got keypad Enter";
    app->Type("+1");
    app->Key("Return");
    ExpectDisplay("8");
    EXPECT_TRUE(app->HasAccessibleNode("label\t7 + 1 = 8\t"));
}

// Once a stopped bus runs again, the keys are offered again: keypad Enter, which the reader
// takes, never presses "＝".
TEST_F(ScreenReader, KeysAreOfferedAgainOnceTheBusAnswers)
{
    const auto reader = StartReader(folder.path().string() + "/reader", "0.4");
    StartAndWaitForWindow();
    app->Type("12+3");
    app->Key("Return");
    ExpectDisplay("15");
    const pid_t bus = AccessibilityBusDaemon();
    ASSERT_GT(bus, 0) << "no accessibility bus found";
    {
        StoppedProcess stopped(bus);
        // Left to the reader, which gets it once the bus runs again.
        app->Key("shift");
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    app->Key("KP_Enter");
    app->Type("+1");
    app->Key("Return");
    ExpectDisplay("16");
    EXPECT_TRUE(app->HasAccessibleNode("label\t15 + 1 = 16\t")) << "keypad Enter pressed =";
}

// One run of the program in a locale: what is typed on the main keys, what is heard, and
// the history line as a reader reads it (whole, also where the screen cuts it).
struct LocaleCase {
    const char* name;
    const char* locale;
    const char* typed;
    const char* heard;
    const char* brailled;
    const char* history;
};

class LocaleRuns : public ScreenReader, public testing::WithParamInterface<LocaleCase>
{
};

TEST_P(LocaleRuns, TypedKeysGiveTheHeardResult)
{
    const LocaleCase& c = GetParam();
    setenv("LC_ALL", c.locale, 1);
    StartAndWaitForWindow();
    setenv("LC_ALL", "C.UTF-8", 1);
    app->Type(c.typed);
    app->Key("Return");
    const std::string history = std::string("label\t") + c.history + "\t";
    EXPECT_TRUE(WaitFor(
        [&] {
            return app->HasAccessibleNode(history + c.history) || app->HasAccessibleNode(history);
        },
        std::chrono::seconds(10)))
        << "the history line never read " << c.history;
    EXPECT_TRUE(WaitFor([&] { return !Heard().empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(Heard(), std::vector<std::string>{c.heard});
    EXPECT_EQ(Brailled(), std::vector<std::string>{c.brailled});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LocaleRuns,
    testing::Values(
        LocaleCase{"GermanCommaKeyIsThePoint", "de_DE.UTF-8", "1,5+1,5", "3", "3", "1,5 + 1,5 = 3"},
        // The French voice drops a lone comma: it is told as a word, and
        // brailled as written.
        LocaleCase{"FrenchCommaIsToldAsAWord", "fr_FR.UTF-8", "1,5+3", "4 virgule 5", "4,5",
                   "1 virgule 5 + 3 = 4 virgule 5"},
        LocaleCase{"SpanishCommaIsToldAsWritten", "es_ES.UTF-8", "1,5+3", "4,5", "4,5",
                   "1,5 + 3 = 4,5"},
        LocaleCase{"JapanesePointIsToldInKana", "ja_JP.UTF-8", "1.5+3", "4 てん 5", "4.5",
                   "1 てん 5 + 3 = 4 てん 5"},
        LocaleCase{"ChinesePointIsToldAsAWord", "zh_CN.UTF-8", "1.5+3", "4点5", "4.5",
                   "1点5 + 3 = 4点5"},
        LocaleCase{"CommaIsIgnoredWhereThePointIsTheSeparator", "C.UTF-8", "1,5+1", "16", "16",
                   "15 + 1 = 16"},
        // Too wide for the default window: drawn cut on the left, read whole.
        LocaleCase{"ClippedHistoryIsReadWhole", "C.UTF-8", "1234567890.12345+3", "1234567893.12345",
                   "1234567893.12345", "1234567890.12345 + 3 = 1234567893.12345"}),
    [](const testing::TestParamInfo<LocaleCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace e2e
