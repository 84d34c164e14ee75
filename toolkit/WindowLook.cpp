#include "WindowLook.h"

#include "Contrast.h"

namespace calc
{
namespace
{

struct SchemeColors {
    QColor window, windowText, base, text, button, buttonText, highlight, highlightedText, outline;
};

// Text stands at 9:1 or more on the dark scheme's surfaces, at 15:1 or more in high
// contrast; the outlines at 3:1 or more against the window.
const SchemeColors kDark{"#2b2b2b", "#ececec", "#1f1f1f", "#ececec", "#3a3a3a",
                         "#ececec", "#2f6fb5", "#ffffff", "#858585"};
const SchemeColors kHighContrast{"#ffffff", "#000000", "#ffffff", "#000000", "#ffffff",
                                 "#000000", "#0033a0", "#ffffff", "#000000"};
const SchemeColors kHighContrastDark{"#000000", "#ffffff", "#000000", "#ffffff", "#000000",
                                     "#ffffff", "#ffe14d", "#000000", "#ffffff"};

QPalette PaletteOf(const SchemeColors& c)
{
    // The two-colour constructor derives the shades (light, mid, dark, shadow) the style
    // draws bevels with; the roles the window shows are set after.
    QPalette p(c.button, c.window);
    const auto all = [&p](QPalette::ColorRole role, const QColor& color) {
        p.setColor(QPalette::All, role, color);
    };
    all(QPalette::Window, c.window);
    all(QPalette::WindowText, c.windowText);
    all(QPalette::Base, c.base);
    all(QPalette::AlternateBase, c.window);
    all(QPalette::Text, c.text);
    all(QPalette::Button, c.button);
    all(QPalette::ButtonText, c.buttonText);
    all(QPalette::BrightText, c.windowText);
    all(QPalette::Highlight, c.highlight);
    all(QPalette::HighlightedText, c.highlightedText);
    all(QPalette::ToolTipBase, c.base);
    all(QPalette::ToolTipText, c.text);
    all(QPalette::PlaceholderText, Mixed(c.text, c.base, 0.4));
    all(QPalette::Link, c.highlight);
    all(QPalette::LinkVisited, c.highlight);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Mixed(p.color(role), c.window, 0.5));
    return p;
}

// Selected text must stand out as all text does: a highlight too faint for it is deepened,
// darker under light text and lighter under dark text. Fusion's own blue gives white 3.7:1.
QPalette WithReadableHighlight(QPalette p)
{
    const QColor text = p.color(QPalette::HighlightedText);
    const QColor away = RelativeLuminance(text) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight,
                   ContrastingOnTheWay(p.color(group, QPalette::Highlight), away, text, 4.5));
    return p;
}

} // namespace

WindowLook LookOfScheme(ColorScheme scheme, const QPalette& toolkitPalette)
{
    switch (scheme) {
    case ColorScheme::Default: break;
    case ColorScheme::Dark: return {PaletteOf(kDark), kDark.outline};
    case ColorScheme::HighContrast: return {PaletteOf(kHighContrast), kHighContrast.outline};
    case ColorScheme::HighContrastDark:
        return {PaletteOf(kHighContrastDark), kHighContrastDark.outline};
    }
    return {WithReadableHighlight(toolkitPalette), std::nullopt};
}

WindowLook LookOfColors(const DesktopColors& colors)
{
    const SchemeColors c{colors.window,    colors.windowText,    colors.view,
                         colors.viewText,  colors.button,        colors.buttonText,
                         colors.selection, colors.selectionText, QColor()};
    // The desktop's colours are the user's; the outline is ours, the first shade from the
    // window towards its text that stands out from the window, and so is a deeper highlight
    // where the desktop's would leave selected text faint.
    return {WithReadableHighlight(PaletteOf(c)),
            ContrastingOnTheWay(colors.window, colors.windowText, colors.window, 3.0)};
}

QColor DefaultButtonFill(const QPalette& palette)
{
    return Mixed(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 0.3);
}

QColor FocusRingColor(const QPalette& palette, const QColor& fill)
{
    // The style shades the face: lighter at the top, darker at the bottom, and dark faces
    // lighter all over. The ring stands out from each shade.
    const QColor shades[] = {fill, fill.lighter(135), fill.darker(115)};
    const QColor start = palette.color(QPalette::Highlight);
    const QColor toward = palette.color(QPalette::ButtonText);
    constexpr int kSteps = 20;
    for (int step = 0; step < kSteps; ++step) {
        const QColor candidate = Mixed(start, toward, double(step) / kSteps);
        bool standsOut = true;
        for (const QColor& shade : shades)
            standsOut = standsOut && ContrastRatio(candidate, shade) >= kFocusRingContrast;
        if (standsOut) return candidate;
    }
    return toward;
}

} // namespace calc
