// The window at device pixel ratio 2: layout and fonts stay in logical pixels, and what is
// painted has twice as many device pixels, drawn at that density rather than blown up.
#include "FormFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <ostream>

// Readable failures: gtest finds these by argument-dependent lookup, so they sit beside Qt's.
static void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}
static void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}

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

// How much of a caption is antialiased fringe rather than solid ink. The fringe is about a
// pixel wide at any density, so painting at twice the density halves this share; an image
// painted at density 1 and enlarged keeps it, or widens it when smoothed.
double FringeShare(const QImage& image, const QRect& area)
{
    int solid = 0;
    int fringe = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            if (gray < 64)
                ++solid;
            else if (gray < 192)
                ++fringe;
        }
    return solid ? double(fringe) / solid : 1.0;
}

class HiDpi : public FormTest
{
protected:
    // The grid fills the window below the 57-pixel panel.
    static constexpr QRect kGrid{0, 57, 400, 543};

    void SetUp() override
    {
        FormTest::SetUp();
        if (HasFatalFailure()) return;
        form->resize(400, 600);
        // QTRY_COMPARE would only log a mismatch here, unseen by gtest; the assertion below
        // reports a timeout.
        static_cast<void>(QTest::qWaitFor([this] { return grid()->geometry() == kGrid; }, 2000));
        ASSERT_EQ(grid()->geometry(), kGrid);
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
    for (const GridResizeCase& c : kGridResizeCases) ExpectButtonsFillTheGrid(c);
    EXPECT_EQ(form->size(), kGridResizeCases[std::size(kGridResizeCases) - 1].client);
}

TEST_F(HiDpi, GridIsPaintedAtDevicePixels)
{
    const QPixmap shot = grid()->grab();
    EXPECT_EQ(shot.devicePixelRatio(), kRatio);
    ASSERT_EQ(shot.size(), grid()->size() * kRatio);
    const QImage image = shot.toImage();

    // The "8" key: its ink is the font's ink box at twice the size, centred in the key.
    QPushButton* eight = ButtonAt(2);
    ASSERT_EQ(eight->text(), QStringLiteral("8"));
    const QRect key(eight->geometry().topLeft() * kRatio, eight->size() * kRatio);
    const QRect inner = key.adjusted(8, 8, -8, -8); // clear of the frame
    const QRect ink = InkBounds(image, inner);
    ASSERT_FALSE(ink.isEmpty()) << "no caption drawn";
    const QRect glyph = QFontMetrics(eight->font()).tightBoundingRect(QStringLiteral("8"));
    EXPECT_NEAR(ink.width(), glyph.width() * kRatio, 4);
    EXPECT_NEAR(ink.height(), glyph.height() * kRatio, 4);
    EXPECT_NEAR(ink.center().x(), key.center().x(), 4) << "caption centred in the key";

    // The same key painted at density 1, as the reference for the fringe.
    QImage single(grid()->size(), QImage::Format_RGB32);
    single.fill(Qt::white);
    grid()->render(&single);
    const QRect singleInk = InkBounds(single, eight->geometry().adjusted(4, 4, -4, -4));
    ASSERT_FALSE(singleInk.isEmpty());
    const double sharp = FringeShare(image, ink.adjusted(-2, -2, 2, 2));
    const double reference = FringeShare(single, singleInk.adjusted(-1, -1, 1, 1));
    EXPECT_LT(sharp, 0.7 * reference) << "fringe share " << sharp << " at ratio 2, " << reference
                                      << " at ratio 1: the caption looks enlarged, not sharp";
}

} // namespace
