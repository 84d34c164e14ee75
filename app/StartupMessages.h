#pragma once
// What the toolkit says while it starts: held back until it is clear that it started. If it
// cannot start, a session without any display gets one line that says what to do; any
// other failure shows the toolkit's own first lines. Either way the program exits with 1.
namespace calc
{

// The most lines a failure shows: enough for the toolkit's reason and its list of
// platforms; the rest is repetition.
constexpr int kMaxFailureLines = 6;

void HoldStartupMessages(const char* programName);
void ReleaseStartupMessages();

} // namespace calc
