#pragma once
// The ways a session ends besides the close box: SIGTERM (logout, `kill`), SIGHUP (the
// terminal or the login session went away), SIGINT (Ctrl+C) and the session manager's
// request to save before logout or shutdown. Each is handled as the window's own close or
// save, so that every ending keeps the placement.
#include <functional>

namespace calc
{

// Catches SIGTERM, SIGHUP and SIGINT, so that none of them can kill the program or
// interrupt a save half way: each waits until the event loop reads it. Call at the start of
// main, once the standard streams are open.
void CatchEndingSignals();

// A descriptor that becomes readable once a caught signal has come and stays so until the
// event loop has handled it, for a wait before the toolkit starts (-1 when nothing is
// caught).
int EndingSignalFd();

// From now on each caught signal runs action on the event loop's thread, one at a time and
// between events; one that came before this call runs as soon as the loop starts. Needs
// the application object.
void OnTerminationRequest(std::function<void()> action);

// Runs action when the session manager asks the program to save its state (before logout,
// shutdown or a checkpoint). The program goes on running: the session manager ends it
// afterwards, if it means to.
void OnSessionSaveRequest(std::function<void()> action);

} // namespace calc
