#include "FormFixture.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "TempFolder.h"

#include <QScreen>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A window on a placement file in a folder of its own. The offscreen platform draws a thin
// frame, so the outer bounds are a little larger than the client area, as on a desktop.
class Placement : public testing::Test
{
protected:
    std::unique_ptr<TForm1> Open()
    {
        auto form = std::make_unique<TForm1>(TForm1::Environment{report, ".", file()});
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    std::string file() const { return folder / "calculator.ini"; }
    // The frame's extra width and height: the offscreen platform pushes a window whose
    // frame starts off the screen's left or top edge back by up to that much.
    QSize FrameSize()
    {
        auto probe = Open();
        return probe->frameGeometry().size() - probe->size();
    }

    TempFolder folder;
    RecordingReport report;
};

TEST_F(Placement, NoFileOpensAtTheDefaultsAndCloseWritesTheFourKeys)
{
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 320, 240));
    form->move(30, 40);
    form->resize(400, 300);
    const QRect outer = form->frameGeometry();
    ASSERT_EQ(outer.topLeft(), QPoint(30, 40));
    form->close();
    EXPECT_EQ(ReadBytes(file()), "[Form]\nX=30\nY=40\nW=" + std::to_string(outer.width()) +
                                     "\nH=" + std::to_string(outer.height()) + "\n");
    auto again = Open();
    EXPECT_EQ(again->frameGeometry(), outer);
}

TEST_F(Placement, WidthTextsReadAsIntegersOrTheDefault)
{
    struct Case {
        const char* text;
        int width;
    };
    for (const Case& c : {Case{"abc", 320}, Case{"0x200", 512}, Case{"$200", 512}, Case{"", 320},
                          Case{"500", 500}, Case{"4294967296", 320}}) {
        SCOPED_TRACE(c.text);
        WriteBytes(file(), std::string("[Form]\nW=") + c.text + "\n");
        auto form = Open();
        EXPECT_EQ(form->frameGeometry().width(), c.width);
        EXPECT_EQ(form->frameGeometry().height(), 240);
    }
}

TEST_F(Placement, SavedSizeIsAppliedAndTheButtonsFitIt)
{
    const int frameHeight = [&] {
        auto probe = Open();
        return probe->frameGeometry().height() - probe->height();
    }();
    // A client area 57 + 144 high: the grid is 144 high, buttons 36, captions 18.
    const int h = 201 + frameHeight;
    WriteBytes(file(), "[Form]\nX=10\nY=20\nW=360\nH=" + std::to_string(h) + "\n");
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(10, 20, 360, h));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button6"));
    EXPECT_EQ(button->height(), 36);
    EXPECT_EQ(button->font().pixelSize(), 18);
}

TEST_F(Placement, OtherBytesSurviveTheSave)
{
    const std::string before = "\xEF\xBB\xBF; settings\r\n[Other]\r\nX=1\r\n\r\n[form]\r\n"
                               "  x = 7 ; not a comment\r\nKeep=yes\r\n";
    WriteBytes(file(), before);
    auto form = Open();
    form->move(3, 4);
    const QRect outer = form->frameGeometry();
    form->close();
    EXPECT_EQ(ReadBytes(file()), "\xEF\xBB\xBF; settings\r\n[Other]\r\nX=1\r\n\r\n[form]\r\n"
                                 "  x = 3\r\nKeep=yes\r\nY=4\r\nW=" +
                                     std::to_string(outer.width()) +
                                     "\r\nH=" + std::to_string(outer.height()) + "\r\n");
}

TEST_F(Placement, ReadOnlyFileIsLeftAloneAndClosingGoesOn)
{
    const std::string before = "[Form]\nX=1\nY=2\nW=300\nH=200\n";
    WriteBytes(file(), before);
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    auto form = Open();
    form->move(50, 60);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_TRUE(report.messages.isEmpty());
    EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"calculator.ini"})
        << "no temporary file left behind";
}

TEST_F(Placement, UnusablePathsFallBackAndCloseQuietly)
{
    ASSERT_TRUE(std::filesystem::create_directory(file())); // a folder
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(report.messages.isEmpty());

    auto missing =
        std::make_unique<TForm1>(TForm1::Environment{report, ".", folder / "no/such/x.ini"});
    missing->show();
    EXPECT_TRUE(missing->close());
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST_F(Placement, WindowOffEveryScreenOpensAtTheDefaultPlaceWithItsSize)
{
    WriteBytes(file(), "[Form]\nX=-9000\nY=12000\nW=300\nH=220\n");
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 300, 220));
    EXPECT_EQ(ReadBytes(file()), "[Form]\nX=-9000\nY=12000\nW=300\nH=220\n");
}

// Every boundary of the 32-bit range in each key. The offscreen screen is at (0, 0): of these
// values only 0 and -1 leave a 320 x 240 window on it, so every other X or Y opens at 0. A
// width or height opens clamped between the window's smallest outer size and the screen's.
// Run under UndefinedBehaviorSanitizer, no value may overflow.
TEST_F(Placement, EveryBoundaryOfTheIntegerRangeOpensOnTheScreen)
{
    const QSize frame = FrameSize();
    QSize smallest;
    QSize screen;
    {
        auto probe = Open();
        smallest = probe->minimumSize().expandedTo({1, 1}) + frame;
        screen = probe->screen()->availableGeometry().size();
    }
    const int boundaries[] = {INT_MIN, INT_MIN + 1, -32769,  -32768, 32767,
                              32768,   INT_MAX - 1, INT_MAX, 0,      -1};
    for (const char* key : {"X", "Y", "W", "H"}) {
        for (const int value : boundaries) {
            SCOPED_TRACE(std::string(key) + "=" + std::to_string(value));
            WriteBytes(file(), "[Form]\n" + std::string(key) + "=" + std::to_string(value) + "\n");
            auto form = Open();
            const QRect outer = form->frameGeometry();
            const auto clamped = [&](int least, int most) {
                return std::clamp(value, least, most);
            };
            EXPECT_EQ(outer.width(),
                      key[0] == 'W' ? clamped(smallest.width(), screen.width()) : 320);
            EXPECT_EQ(outer.height(),
                      key[0] == 'H' ? clamped(smallest.height(), screen.height()) : 240);
            const bool kept = value == 0 || value == -1;
            const int x = key[0] == 'X' && kept ? value : 0;
            const int y = key[0] == 'Y' && kept ? value : 0;
            EXPECT_LE(std::abs(outer.x() - x), x < 0 ? frame.width() : 0);
            EXPECT_LE(std::abs(outer.y() - y), y < 0 ? frame.height() : 0);
        }
    }
}

// A saved width beyond the screen's opens as wide as the screen. The place stays where the
// window, so shrunk, still shows on the screen, and is 0 where it would not.
TEST_F(Placement, WidthBeyondTheScreenShrinksToIt)
{
    struct Case {
        int x;
        int width;
        int openedX;
    };
    const int frame = FrameSize().width();
    // -32768 + 33000 - 1 = 231 reaches the screen as saved, but not once no wider than it.
    for (const Case& c : {Case{-32768, 33000, 0}, Case{-300, 33000, -300}, Case{400, 32369, 400}}) {
        SCOPED_TRACE(std::to_string(c.x) + " + " + std::to_string(c.width));
        WriteBytes(file(),
                   "[Form]\nX=" + std::to_string(c.x) + "\nW=" + std::to_string(c.width) + "\n");
        auto form = Open();
        EXPECT_LE(std::abs(form->frameGeometry().x() - c.openedX), c.openedX < 0 ? frame : 0);
        EXPECT_EQ(form->frameGeometry().width(), form->screen()->availableGeometry().width());
    }
}

// A window of no size would show nothing of the calculator: it opens at the smallest size
// whose buttons are half their design size (80 x 40), captions still 10 pixels high.
TEST_F(Placement, NoSizeOpensWithButtonsStillReadable)
{
    WriteBytes(file(), "[Form]\nW=0\nH=0\n");
    auto form = Open();
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button6"));
    EXPECT_GE(button->width(), 40);
    EXPECT_GE(button->height(), 20);
    EXPECT_GE(button->font().pixelSize(), 10);
}

} // namespace
