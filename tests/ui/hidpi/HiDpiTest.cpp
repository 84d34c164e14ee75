// The window at device pixel ratio 2: layout and fonts stay in logical pixels, and what is
// painted has twice as many device pixels, drawn at that density rather than blown up.
#include "FormFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace
{

constexpr double kRatio = 2.0;

// Bounds of the caption's ink: pixels much darker than the light button face.
QRect InkBounds(const QImage& image, const QRect& area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 96) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Aligned 2x2 blocks whose pixels differ. An image painted at ratio 1 and scaled up by two
// has none: every logical pixel became a uniform block.
int VaryingBlocks(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                ++count;
        }
    return count;
}

class HiDpi : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form->resize(400, 600);
        QTRY_COMPARE_WITH_TIMEOUT(grid()->geometry(), QRect(0, 57, 400, 543), 2000);
    }
};

TEST_F(HiDpi, WindowRunsAtTwiceTheDensity)
{
    EXPECT_EQ(form->devicePixelRatio(), kRatio);
    EXPECT_EQ(form->windowHandle()->devicePixelRatio(), kRatio);
    EXPECT_EQ(form->screen()->devicePixelRatio(), kRatio);
}

TEST_F(HiDpi, LayoutAndCaptionsStayInLogicalPixels)
{
    EXPECT_EQ(form->size(), QSize(400, 600));
    // 543 / 4 = 135.75 per row; captions are half of that: 67.875 -> 68.
    const double itemWidth = 400 / 4.0;
    const double itemHeight = 543 / 4.0;
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(i);
        const QRect g = button(i)->geometry();
        EXPECT_NEAR(g.width(), itemWidth, 1);
        EXPECT_NEAR(g.height(), itemHeight, 1);
        EXPECT_NEAR(g.x(), ((i - 1) % 4) * itemWidth, 0.5);
        EXPECT_NEAR(g.y(), ((i - 1) / 4) * itemHeight, 0.5);
        EXPECT_EQ(button(i)->font().pixelSize(), 68);
    }
    EXPECT_EQ(button(16)->geometry().bottomRight(), QPoint(399, 542));
}

TEST_F(HiDpi, GridIsPaintedAtDevicePixels)
{
    const QPixmap shot = grid()->grab();
    EXPECT_EQ(shot.devicePixelRatio(), kRatio);
    ASSERT_EQ(shot.size(), grid()->size() * kRatio);
    const QImage image = shot.toImage();

    // The "8" key: its ink is the font's ink box at twice the size, so the caption was
    // rasterised at 136 device pixels rather than at 68 and enlarged.
    QPushButton* eight = button(2);
    ASSERT_EQ(eight->text(), QStringLiteral("8"));
    const QRect key(eight->geometry().topLeft() * kRatio, eight->size() * kRatio);
    const QRect inner = key.adjusted(8, 8, -8, -8); // clear of the frame
    const QRect ink = InkBounds(image, inner);
    ASSERT_FALSE(ink.isEmpty()) << "no caption drawn";
    const QRect glyph = QFontMetrics(eight->font()).tightBoundingRect(QStringLiteral("8"));
    EXPECT_NEAR(ink.width(), glyph.width() * kRatio, 4);
    EXPECT_NEAR(ink.height(), glyph.height() * kRatio, 4);
    EXPECT_NEAR(ink.center().x(), key.center().x(), 4) << "caption centred in the key";

    // Antialiased edges at device density vary within 2x2 blocks.
    EXPECT_GT(VaryingBlocks(image, ink), 100);
    auto stats=[&](const QImage& im, QRect r, const char* what){ int dark=0, mid=0; for(int y=r.top();y<=r.bottom();++y) for(int x=r.left();x<=r.right();++x){int g=qGray(im.pixel(x,y)); if(g<64) ++dark; else if(g<192) ++mid;} printf("%s: dark %d mid %d ratio %.3f\n", what, dark, mid, double(mid)/dark); };
    stats(image, ink.adjusted(-2,-2,2,2), "sharp");
    QImage one(grid()->size(), QImage::Format_ARGB32_Premultiplied); one.fill(Qt::white); grid()->render(&one);
    QImage big = one.scaled(one.size()*2);
    stats(big, ink.adjusted(-2,-2,2,2), "nearest");
    QImage smooth = one.scaled(one.size()*2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    stats(smooth, ink.adjusted(-2,-2,2,2), "smooth");
    for (int b : {1,4,12,15,16}) { QPushButton* k=button(b); QRect kr(k->geometry().topLeft()*2, k->size()*2); QRect in=InkBounds(image, kr.adjusted(8,8,-8,-8)); printf("%s ", qPrintable(k->text())); stats(image, in.adjusted(-2,-2,2,2), "sharp"); stats(big, in.adjusted(-2,-2,2,2), "  nearest"); stats(smooth, in.adjusted(-2,-2,2,2), "  smooth");}
}

} // namespace
