#pragma once
// Whether an X display that takes connections also answers them. A stopped or hung X
// server still accepts a connection (the kernel queues it), and the toolkit would then wait
// for its greeting forever; asking first, with a deadline, lets start-up go elsewhere. A
// display that is merely slow (a loaded machine, a forwarded display) answers within it.
#include <chrono>
#include <functional>
#include <string>

namespace calc
{

// How long an X display may take to send its first answer, and what happens meanwhile.
struct XDisplayWait {
    std::chrono::milliseconds bound{0};
    // Called once, when the display has been silent this long.
    std::chrono::milliseconds notice{0};
    std::function<void()> stillSilent = nullptr;
    // A descriptor that becomes readable when the user asks the program to end (-1: none).
    // The wait ends then, as if the bound had passed; what made it readable is left there.
    int endRequested = -1;
};

// True when a connection to the display opened (or its queue stayed full) but the server
// sent nothing back within the bound, or the user asked to end before it did. False when it
// answered, and also when no connection could be made or the display is not a local one: those fail
// at once in the toolkit, with its own message. Any other signal that comes meanwhile neither
// shortens the wait nor counts as an answer.
bool XDisplayIsSilent(const std::string& display, const XDisplayWait& wait);

} // namespace calc
