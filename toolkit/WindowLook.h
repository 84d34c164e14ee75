#pragma once
// The window's colours for each of the desktop's choices: the toolkit's own (light), dark,
// high contrast (light and dark), or the colours a desktop states for its windows. Each
// comes with the outline its buttons and display wear where the toolkit's own, a shade of
// the window colour, would hardly stand out.
#include <QColor>
#include <QPalette>

#include <optional>

namespace calc
{

enum class ColorScheme { Default, Dark, HighContrast, HighContrastDark };

// The colours a desktop states for its windows: KDE's window, view, button and selection
// groups, background and text each.
struct DesktopColors {
    QColor window, windowText, view, viewText, button, buttonText, selection, selectionText;
    bool operator==(const DesktopColors&) const = default;
};

struct WindowLook {
    QPalette palette;
    std::optional<QColor> outline; // empty: the toolkit's own
};

// toolkitPalette: the palette the toolkit gives the window when the desktop says nothing;
// that look keeps it, with a deeper highlight if its selected text would be faint.
WindowLook LookOfScheme(ColorScheme scheme, const QPalette& toolkitPalette);
WindowLook LookOfColors(const DesktopColors& colors);

// The default button is told apart by its fill, the highlight mixed into the button colour,
// so that no ring but the focus's is ever shown.
QColor DefaultButtonFill(const QPalette& palette);
// The focus ring on a button of that fill: the highlight, darkened or lightened towards
// the button's text until it stands out from the fill.
QColor FocusRingColor(const QPalette& palette, const QColor& fill);

// What the ring must reach against the button colour and the shades of it the style draws
// the face with; the margin above 3:1 covers the rest of the shading.
constexpr double kFocusRingContrast = 4.0;

} // namespace calc
