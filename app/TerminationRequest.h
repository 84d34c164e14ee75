#pragma once
// A request to stop (SIGTERM, as a logout or `kill` sends it) handled as a close of the
// window, so that the program ends the way its close box ends it and keeps its placement.
#include <functional>

namespace calc
{

// From now on SIGTERM runs action on the event loop's thread, after the current event.
// Needs the application object.
void OnTerminationRequest(std::function<void()> action);

} // namespace calc
