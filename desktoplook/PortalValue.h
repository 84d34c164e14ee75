#pragma once
// The values the desktop portal's Settings interface gives. Read answers a variant that
// xdg-desktop-portal 1.16 wraps in a second variant (v(v(u))); SettingChanged and newer
// portals give one wrapping; whatever the depth, the value inside counts.
#include <QVariant>

#include <optional>

namespace calc
{

// The value inside however many variant wrappings there are.
QVariant PortalValue(const QVariant& answer);
// "color-scheme": 0 no preference, 1 prefer dark, 2 prefer light; empty when it is no
// unsigned number or another one.
std::optional<unsigned> PortalColorScheme(const QVariant& answer);
// A key that holds a boolean, such as GNOME's "high-contrast"; empty when it holds none.
std::optional<bool> PortalBoolean(const QVariant& answer);

} // namespace calc
