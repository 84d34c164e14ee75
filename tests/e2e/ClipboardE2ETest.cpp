// The display's text copied from a button's focus and read back by another client, and text
// another client offers pasted into the display, through the X server's selections.
#include "CalculatorApp.h"
#include "ChildProcess.h"
#include "DesktopSession.h"
#include "FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace e2e
{
namespace
{

// Reads the text of the named X selection ("clipboard" or "primary") with xclip -o. Its standard
// output is captured and its errors are dropped.
std::string Selection(const char* selection)
{
    ChildSetup setup;
    setup.args = {"xclip", "-o", "-selection", selection};
    setup.output = Stream::Captured;
    setup.errors = Stream::Null;
    return Run(std::move(setup)).output;
}

class Clipboard : public testing::Test
{
protected:
    // LC_ALL is set only around the launch, so the calculator gets the case's locale. Restoring
    // C.UTF-8 afterwards makes the later xclip runs use the session's default.
    void Start(const char* locale)
    {
        setenv("LC_ALL", locale, 1);
        app = std::make_unique<CalculatorApp>(folder.path().string());
        app->StartAndWaitForWindow();
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    void TearDown() override
    {
        // app is still null when a test stops before Start, as the paste test can at its first
        // ASSERT.
        if (app && app->Running()) app->CloseThroughWindowManager();
    }
    // The display's text as a reader finds it, whatever the language of its name: with the
    // minus sign where the screen shows a hyphen.
    bool DisplayShows(std::string text)
    {
        // Replacing from the same position still moves on, because U+2212 is not '-': "-2" becomes
        // "−2".
        for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos;)
            text.replace(at, 1, "\u2212");
        return WaitFor(
            [&] {
                // The tab before the text anchors the match, so "15" does not match a node ending
                // in "115".
                for (const std::string& node : app->AccessibleNodes())
                    if (node.starts_with("text\t") && node.ends_with("\t" + text)) return true;
                return false;
            },
            std::chrono::seconds(10));
    }

    TempFolder folder;
    std::unique_ptr<CalculatorApp> app;
};

struct CopyCase {
    const char* name;
    const char* locale;
    const char* typed;
    const char* copied;
};

class CopyFromAButton : public Clipboard, public testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyFromAButton, PutsTheDisplayOnTheClipboardAndTheSelection)
{
    const CopyCase& c = GetParam();
    Start(c.locale);
    app->Type(c.typed);
    app->Key("Return");
    ASSERT_TRUE(DisplayShows(c.copied));
    // The window holds the focus after Return; two tabs reach the first button.
    app->Key("Tab Tab");
    for (const char* shortcut : {"ctrl+c", "ctrl+Insert"}) {
        SCOPED_TRACE(shortcut);
        ::Run({"sh", "-c", "printf old | xclip -selection clipboard; printf old | xclip"});
        ASSERT_EQ(Selection("clipboard"), "old");
        app->Key(shortcut);
        // Only the clipboard is polled. The primary is checked once, after the clipboard has
        // arrived.
        EXPECT_TRUE(
            WaitFor([&] { return Selection("clipboard") == c.copied; }, std::chrono::seconds(5)))
            << Selection("clipboard");
        EXPECT_EQ(Selection("primary"), c.copied);
    }
    EXPECT_TRUE(DisplayShows(c.copied)) << "the copy changes the display";
}

// The German case types a decimal comma and expects "2,5", so the copy keeps the locale's
// separator.
INSTANTIATE_TEST_SUITE_P(Locales, CopyFromAButton,
                         testing::Values(CopyCase{"English", "en_US.UTF-8", "12+3", "15"},
                                         CopyCase{"German", "de_DE.UTF-8", "1,5+1", "2,5"}),
                         [](const testing::TestParamInfo<CopyCase>& row) {
                             return std::string(row.param.name);
                         });

struct PasteCase {
    const char* name;
    const char* offered;
    const char* result; // after ＋ 1 ＝
};

class PasteFromAnotherProgram : public Clipboard, public testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteFromAnotherProgram, IsReadAsTheNumberItShows)
{
    const PasteCase& c = GetParam();
    // The offered text goes to a file in the test's folder, because xclip serves a file's
    // contents.
    const std::string offered = folder.path().string() + "/offered";
    std::ofstream(offered) << c.offered;
    // xclip in the foreground serves the clipboard until the test lets it go.
    ChildSetup serve;
    serve.args = {"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", offered};
    serve.output = Stream::Null;
    serve.errors = Stream::Null;
    ChildProcess owner(std::move(serve));
    // Reading the text back shows that xclip owns the clipboard before the calculator starts and
    // pastes.
    ASSERT_TRUE(
        WaitFor([&] { return Selection("clipboard") == c.offered; }, std::chrono::seconds(5)));
    Start("C.UTF-8");
    app->Key("Tab ctrl+v");
    // Each case adds 1 to the pasted number. "１２" is read as 12 and gives 13. "12\n" gives 13
    // without its newline. "−3" gives "-2", which DisplayShows turns back into "−2".
    ASSERT_TRUE(app->Press({"Plus", "1", "Equals"}));
    EXPECT_TRUE(DisplayShows(c.result));
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteFromAnotherProgram,
                         testing::Values(PasteCase{"FullWidthDigits", "１２", "13"},
                                         PasteCase{"SpreadsheetCell", "12\n", "13"},
                                         PasteCase{"MinusSign", "−3", "-2"}),
                         [](const testing::TestParamInfo<PasteCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace e2e
