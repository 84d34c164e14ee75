#include "FormFixture.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "TempFolder.h"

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
        auto form = std::make_unique<TForm1>(
            TForm1::Environment{report, ".", QString::fromStdString(file())});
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

    auto missing = std::make_unique<TForm1>(
        TForm1::Environment{report, ".", QString::fromStdString(folder / "no/such/x.ini")});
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

// Every boundary of the 32-bit range in each key. The offscreen screen is 800 x 600 at (0, 0):
// of these values only 0 and -1 leave a 320 x 240 window on it, so every other X or Y opens
// at 0. A width or height opens clamped between the window's smallest outer size and the
// coordinate range's 32767. Run under UndefinedBehaviorSanitizer, no value may overflow.
TEST_F(Placement, EveryBoundaryOfTheIntegerRangeOpensInsideTheCoordinateRange)
{
    const QSize frame = FrameSize();
    const QSize smallest = [&] {
        auto probe = Open();
        return probe->minimumSize().expandedTo({1, 1}) + frame;
    }();
    const int boundaries[] = {INT_MIN, INT_MIN + 1, -32769,  -32768, 32767,
                              32768,   INT_MAX - 1, INT_MAX, 0,      -1};
    for (const char* key : {"X", "Y", "W", "H"}) {
        for (const int value : boundaries) {
            SCOPED_TRACE(std::string(key) + "=" + std::to_string(value));
            WriteBytes(file(), "[Form]\n" + std::string(key) + "=" + std::to_string(value) + "\n");
            auto form = Open();
            const QRect outer = form->frameGeometry();
            const auto clamped = [&](int least) { return std::clamp(value, least, 32767); };
            EXPECT_EQ(outer.width(), key[0] == 'W' ? clamped(smallest.width()) : 320);
            EXPECT_EQ(outer.height(), key[0] == 'H' ? clamped(smallest.height()) : 240);
            const bool kept = value == 0 || value == -1;
            const int x = key[0] == 'X' && kept ? value : 0;
            const int y = key[0] == 'Y' && kept ? value : 0;
            EXPECT_LE(std::abs(outer.x() - x), x < 0 ? frame.width() : 0);
            EXPECT_LE(std::abs(outer.y() - y), y < 0 ? frame.height() : 0);
        }
    }
}

// The rectangle as saved must lie in -32768 ... 32767; one pixel past either end and the
// window opens at the default place, even when part of it would cover the screen.
TEST_F(Placement, RectangleOnePixelPastTheCoordinateRangeIsUnreachable)
{
    struct Case {
        int x;
        int width;
        int openedX;
    };
    const int frame = FrameSize().width();
    // -32768 + 33000 - 1 = 231 and 400 + 32368 - 1 = 32767 stay inside.
    for (const Case& c : {Case{-32768, 33000, -32768}, Case{-32769, 33000, 0},
                          Case{400, 32368, 400}, Case{400, 32369, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + " + " + std::to_string(c.width));
        WriteBytes(file(),
                   "[Form]\nX=" + std::to_string(c.x) + "\nW=" + std::to_string(c.width) + "\n");
        auto form = Open();
        EXPECT_LE(std::abs(form->frameGeometry().x() - c.openedX), c.openedX < 0 ? frame : 0);
        EXPECT_EQ(form->frameGeometry().width(), std::min(c.width, 32767));
    }
}

} // namespace
