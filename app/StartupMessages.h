#pragma once
// What the toolkit says while it starts: held back until it is clear that it started, and
// its abort on a missing display turned into one line that says what to do.
namespace calc
{

void ExitCleanlyWhenNoDisplay(const char* programName);
void RestoreDefaultMessageHandler();

} // namespace calc
