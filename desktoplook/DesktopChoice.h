#pragma once
// What the desktop has said about the window's look, and which look that makes. The
// sources in order: high contrast (the portal's GNOME key, or a theme named for it), KDE's
// own colours, the portal's dark or light preference, a theme named dark; else the
// toolkit's own look.
#include "WindowLook.h"

#include <optional>
#include <string>
#include <variant>

namespace calc
{

struct DesktopSettings {
    std::optional<unsigned> colorScheme;    // the portal's: 0 none, 1 dark, 2 light
    std::optional<bool> highContrast;       // the portal's org.gnome.desktop.a11y.interface
    std::string themeName;                  // XSETTINGS Net/ThemeName, empty when none
    std::optional<DesktopColors> kdeColors; // kdeglobals' window colours, on KDE only
    bool operator==(const DesktopSettings&) const = default;
};

using LookChoice = std::variant<ColorScheme, DesktopColors>;

LookChoice ChosenLook(const DesktopSettings& settings);
WindowLook LookToShow(const DesktopSettings& settings, const QPalette& toolkitPalette);

} // namespace calc
