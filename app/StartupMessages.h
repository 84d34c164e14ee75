#pragma once
// What the toolkit says while it starts: held back until it is clear that it started. If it
// cannot start, a session without any display gets one line that says what to do; any
// other failure shows the toolkit's own first lines. Either way the program exits with 1.
namespace calc
{

void HoldStartupMessages(const char* programName);
void ReleaseStartupMessages();

} // namespace calc
