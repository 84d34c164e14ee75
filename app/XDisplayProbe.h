#pragma once
// Whether an X display that takes connections also answers them. A stopped or hung X
// server still accepts a connection (the kernel queues it), and the toolkit would then wait
// for its greeting forever; asking first, with a deadline, lets start-up go elsewhere.
#include <chrono>
#include <string>

namespace calc
{

// True when a connection to the display opened but the server sent nothing back within
// timeout. False when it answered, and also when no connection could be made or the
// display is not a local one: those fail at once in the toolkit, with its own message.
// A signal that comes meanwhile neither shortens the wait nor counts as an answer.
bool XDisplayIsSilent(const std::string& display, std::chrono::milliseconds timeout);

} // namespace calc
