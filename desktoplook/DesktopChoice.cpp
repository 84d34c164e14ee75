#include "DesktopChoice.h"

#include <QString>

namespace calc
{
namespace
{

bool NameHas(const std::string& name, const char* word)
{
    return QString::fromStdString(name).contains(QLatin1String(word), Qt::CaseInsensitive);
}

} // namespace

LookChoice ChosenLook(const DesktopSettings& s)
{
    constexpr unsigned kPreferDark = 1;
    constexpr unsigned kPreferLight = 2;
    // GNOME's "HighContrastInverse" and a theme named dark ask for light text on black.
    const bool darkName = NameHas(s.themeName, "dark") || NameHas(s.themeName, "inverse");
    if (s.highContrast.value_or(false) || NameHas(s.themeName, "highcontrast")) {
        const bool dark =
            s.colorScheme == kPreferDark || (s.colorScheme != kPreferLight && darkName);
        return dark ? ColorScheme::HighContrastDark : ColorScheme::HighContrast;
    }
    if (s.kdeColors) return *s.kdeColors;
    if (s.colorScheme == kPreferDark) return ColorScheme::Dark;
    if (s.colorScheme == kPreferLight) return ColorScheme::Default;
    // Xfce's portal says "no preference" whatever its theme: the theme's name tells.
    if (darkName) return ColorScheme::Dark;
    return ColorScheme::Default;
}

WindowLook LookToShow(const DesktopSettings& settings, const QPalette& toolkitPalette)
{
    const LookChoice choice = ChosenLook(settings);
    if (const auto* colors = std::get_if<DesktopColors>(&choice)) return LookOfColors(*colors);
    return LookOfScheme(std::get<ColorScheme>(choice), toolkitPalette);
}

} // namespace calc
