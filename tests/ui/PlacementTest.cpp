#include "FormFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace
{

std::string ReadBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const QString& path, const std::string& bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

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
    QString file() const { return folder.filePath(QStringLiteral("calculator.ini")); }

    QTemporaryDir folder;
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
    ASSERT_EQ(chmod(QFile::encodeName(file()).constData(), 0444), 0);
    auto form = Open();
    form->move(50, 60);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_TRUE(report.messages.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
}

TEST_F(Placement, UnusablePathsFallBackAndCloseQuietly)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("calculator.ini"))); // a folder
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(report.messages.isEmpty());

    auto missing = std::make_unique<TForm1>(
        TForm1::Environment{report, ".", folder.filePath(QStringLiteral("no/such/x.ini"))});
    missing->show();
    EXPECT_TRUE(missing->close());
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("no"))).exists());
}

TEST_F(Placement, WindowOffEveryScreenOpensAtTheDefaultPlaceWithItsSize)
{
    WriteBytes(file(), "[Form]\nX=-9000\nY=12000\nW=300\nH=220\n");
    auto form = Open();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 300, 220));
    EXPECT_EQ(ReadBytes(file()), "[Form]\nX=-9000\nY=12000\nW=300\nH=220\n");
}

} // namespace
