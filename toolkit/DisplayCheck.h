#pragma once
// Before the toolkit starts: pick the X display where both X and Wayland are offered (a
// Wayland client cannot place its own window), and turn the toolkit's abort on a missing
// display into one line that says what to do.
namespace calc
{

void PreferPlatformThatKeepsPlacement();
void ExitCleanlyWhenNoDisplay(const char* programName);
void RestoreDefaultMessageHandler();

} // namespace calc
