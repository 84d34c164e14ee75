// The window's looks: contrast measured on each palette, and the style's buttons drawn
// offscreen and measured as the eye sees them: the focus ring's thickness and contrast on
// a plain and on the default button, and the default button's mark, which is no ring.
#include "Contrast.h"
#include "LookStyle.h"
#include "WindowLook.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace calc
{
namespace
{

TEST(Contrast, RatiosOfKnownPairs)
{
    struct Row {
        const char* a;
        const char* b;
        double ratio;
    };
    const std::vector<Row> rows = {
        {"#000000", "#ffffff", 21.0}, {"#ffffff", "#ffffff", 1.0}, {"#777777", "#ffffff", 4.48},
        {"#ffffff", "#777777", 4.48}, {"#595959", "#ffffff", 7.0}, {"#0000ff", "#000000", 2.44},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " on " + row.b);
        EXPECT_NEAR(ContrastRatio(QColor(row.a), QColor(row.b)), row.ratio, 0.01);
    }
}

TEST(Contrast, TheWayStopsAtTheFirstColourThatStandsOut)
{
    const QColor grey("#777777");
    EXPECT_EQ(ContrastingOnTheWay(grey, Qt::black, Qt::white, 3.0), grey) << "already 4.48";
    const QColor reached = ContrastingOnTheWay(QColor("#eeeeee"), Qt::black, Qt::white, 4.5);
    EXPECT_EQ(reached, Mixed(QColor("#eeeeee"), Qt::black, 0.55)) << "5.33:1";
    EXPECT_LT(ContrastRatio(Mixed(QColor("#eeeeee"), Qt::black, 0.5), Qt::white), 4.5)
        << "the step before it, 4.48:1";
    EXPECT_EQ(ContrastingOnTheWay(Qt::white, QColor("#eeeeee"), Qt::white, 3.0), QColor("#eeeeee"))
        << "nothing on the way reaches it: the end";
}

struct LookRow {
    const char* name;
    WindowLook look;
    double text; // the least contrast its text must reach
    bool ownOutline;
};

QPalette FusionPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// Breeze Dark, Plasma's dark colours, as kdeglobals states them.
const DesktopColors kBreezeDark{"#2a2e32", "#fcfcfc", "#1b1e20", "#fcfcfc",
                                "#31363b", "#fcfcfc", "#3daee9", "#fcfcfc"};

std::vector<LookRow> Looks()
{
    return {
        {"light, the toolkit's own", LookOfScheme(ColorScheme::Default, FusionPalette()), 4.5,
         false},
        {"dark", LookOfScheme(ColorScheme::Dark, FusionPalette()), 4.5, true},
        {"high contrast", LookOfScheme(ColorScheme::HighContrast, FusionPalette()), 7.0, true},
        {"high contrast dark", LookOfScheme(ColorScheme::HighContrastDark, FusionPalette()), 7.0,
         true},
    };
}

TEST(WindowLook, TextStandsOutOnEverySurfaceAndOutlinesFromTheWindow)
{
    for (const LookRow& row : Looks()) {
        SCOPED_TRACE(row.name);
        const QPalette& p = row.look.palette;
        const auto pair = [&p](QPalette::ColorRole text, QPalette::ColorRole surface) {
            return ContrastRatio(p.color(text), p.color(surface));
        };
        EXPECT_GE(pair(QPalette::WindowText, QPalette::Window), row.text);
        EXPECT_GE(pair(QPalette::Text, QPalette::Base), row.text);
        EXPECT_GE(pair(QPalette::ButtonText, QPalette::Button), row.text);
        EXPECT_GE(pair(QPalette::HighlightedText, QPalette::Highlight), row.text);
        EXPECT_GE(ContrastRatio(p.color(QPalette::ButtonText), DefaultButtonFill(p)), row.text)
            << "on the default button";
        ASSERT_EQ(row.look.outline.has_value(), row.ownOutline);
        if (row.look.outline) {
            EXPECT_GE(ContrastRatio(*row.look.outline, p.color(QPalette::Window)), 3.0);
        }
    }
}

TEST(WindowLook, WithoutAWordFromTheDesktopTheToolkitsPaletteStaysButForAFaintHighlight)
{
    QPalette odd = FusionPalette();
    odd.setColor(QPalette::Window, QColor("#123456"));
    odd.setColor(QPalette::Highlight, QColor("#202080"));
    const WindowLook kept = LookOfScheme(ColorScheme::Default, odd);
    EXPECT_EQ(kept.palette, odd) << "white on #202080 stands at 11:1";
    EXPECT_FALSE(kept.outline);

    const QPalette fusion = FusionPalette();
    const QPalette deepened = LookOfScheme(ColorScheme::Default, fusion).palette;
    EXPECT_NE(deepened.color(QPalette::Highlight), fusion.color(QPalette::Highlight));
    QPalette rest = deepened;
    rest.setColor(QPalette::Active, QPalette::Highlight,
                  fusion.color(QPalette::Active, QPalette::Highlight));
    rest.setColor(QPalette::Inactive, QPalette::Highlight,
                  fusion.color(QPalette::Inactive, QPalette::Highlight));
    EXPECT_EQ(rest, fusion) << "only the highlight changes";
}

TEST(WindowLook, ADesktopsColoursAreKeptAndGivenAnOutlineThatStandsOut)
{
    const WindowLook look = LookOfColors(kBreezeDark);
    EXPECT_EQ(look.palette.color(QPalette::Window), kBreezeDark.window);
    EXPECT_EQ(look.palette.color(QPalette::Text), kBreezeDark.viewText);
    EXPECT_EQ(look.palette.color(QPalette::Base), kBreezeDark.view);
    EXPECT_EQ(look.palette.color(QPalette::Button), kBreezeDark.button);
    EXPECT_EQ(look.palette.color(QPalette::HighlightedText), kBreezeDark.selectionText);
    EXPECT_GE(ContrastRatio(look.palette.color(QPalette::Highlight), kBreezeDark.selectionText),
              4.5)
        << "Breeze's own blue leaves white text at 2.4:1";
    ASSERT_TRUE(look.outline);
    EXPECT_GE(ContrastRatio(*look.outline, kBreezeDark.window), 3.0);
    EXPECT_LT(ContrastRatio(*look.outline, kBreezeDark.window), 3.6) << "no starker than needed";
}

// A button drawn by the style as the window draws it, focused or not.
QImage Button(const LookStyle& style, const QPalette& palette, bool isDefault, bool focused)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Window));
    QStyleOptionButton option;
    option.rect = image.rect();
    option.palette = palette;
    option.text = QStringLiteral("7");
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (isDefault) option.features |= QStyleOptionButton::DefaultButton;
    // As after a Tab: the toolkit marks focus that the keyboard moved.
    if (focused) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButton, &option, &painter);
    return image;
}

struct Ring {
    int left = 0, right = 0, top = 0, bottom = 0; // thickness at the middle of each side
    double leastContrast = 21;
    int changed = 0;
};

// The pixels that change between the two images along the middle row and column, counted
// from each edge inwards; the first run of changed pixels on each side is the ring there.
Ring RingBetween(const QImage& before, const QImage& after)
{
    Ring ring;
    const auto changed = [&](int x, int y) {
        if (before.pixel(x, y) == after.pixel(x, y)) return false;
        ring.leastContrast = std::min(ring.leastContrast, ContrastRatio(QColor(before.pixel(x, y)),
                                                                        QColor(after.pixel(x, y))));
        return true;
    };
    const auto run = [&](int from, int step, int count, auto at) {
        int i = from;
        while (count-- > 0 && !at(i)) { // the button's own edge
            i += step;
        }
        int thickness = 0;
        while (count-- > 0 && at(i)) {
            ++thickness;
            i += step;
        }
        return thickness;
    };
    const int midY = before.height() / 2, midX = before.width() / 2;
    const int w = before.width(), h = before.height();
    ring.left = run(0, 1, w / 3, [&](int x) { return changed(x, midY); });
    ring.right = run(w - 1, -1, w / 3, [&](int x) { return changed(x, midY); });
    ring.top = run(0, 1, h / 3, [&](int y) { return changed(midX, y); });
    ring.bottom = run(h - 1, -1, h / 3, [&](int y) { return changed(midX, y); });
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ring.changed += before.pixel(x, y) != after.pixel(x, y);
    return ring;
}

TEST(LookStyle, FocusRingIsTwoPixelsAtThreeToOneOnEveryButtonInEveryLook)
{
    LookStyle style;
    std::vector<LookRow> looks = Looks();
    looks.push_back({"Breeze Dark", LookOfColors(kBreezeDark), 4.5, true});
    for (const LookRow& row : looks) {
        for (const bool isDefault : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (isDefault ? ", the default button" : ""));
            style.Apply(row.look);
            const QPalette& p = row.look.palette;
            const Ring ring =
                RingBetween(Button(style, p, isDefault, false), Button(style, p, isDefault, true));
            EXPECT_GE(ring.left, kFocusRingWidth);
            EXPECT_GE(ring.right, kFocusRingWidth);
            EXPECT_GE(ring.top, kFocusRingWidth);
            EXPECT_GE(ring.bottom, kFocusRingWidth);
            EXPECT_GE(ring.leastContrast, 3.0);
            // Only the ring changes: 2 px around an 80 × 40 button, not its face or label.
            EXPECT_LE(ring.changed, 2 * kFocusRingWidth * (80 + 40));
        }
    }
}

// A ring is a frame that stands out from the face it lies on. Unfocused, no button wears one:
// where the focused button's ring lies, every button, the default one too, shows its own
// face colour.
TEST(LookStyle, NoButtonWearsARingUntilFocused)
{
    LookStyle style;
    for (const LookRow& row : Looks()) {
        style.Apply(row.look);
        const QPalette& p = row.look.palette;
        for (const bool isDefault : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (isDefault ? ", the default button" : ""));
            const QImage unfocused = Button(style, p, isDefault, false);
            const QImage focused = Button(style, p, isDefault, true);
            const QColor face = unfocused.pixel(12, 20); // between the edge and the label
            double most = 1;
            for (int y = 0; y < unfocused.height(); ++y)
                for (int x = 0; x < unfocused.width(); ++x)
                    if (unfocused.pixel(x, y) != focused.pixel(x, y))
                        most = std::max(most, ContrastRatio(QColor(unfocused.pixel(x, y)), face));
            EXPECT_LT(most, 1.5);
        }
        EXPECT_NE(Button(style, p, true, false), Button(style, p, false, false))
            << "the default button is marked";
    }
}

} // namespace
} // namespace calc

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
