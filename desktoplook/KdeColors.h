#pragma once
// The colours KDE Plasma keeps for windows in kdeglobals: the groups [Colors:Window],
// [Colors:View], [Colors:Button] and [Colors:Selection], each with BackgroundNormal and
// ForegroundNormal as "red,green,blue".
#include "WindowLook.h"

#include <optional>
#include <string_view>

namespace calc
{

// Empty when the text states no window colours. A group left out takes the window's.
std::optional<DesktopColors> KdeColors(std::string_view kdeglobals);

} // namespace calc
