#pragma once
// Before the toolkit starts: which window system to use when the session offers several.
namespace calc
{

// Where both an X display and a Wayland display are offered and the user chose no Qt
// platform, picks X: a Wayland client cannot place its own window.
void PreferPlatformThatKeepsPlacement();

} // namespace calc
