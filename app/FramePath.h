#pragma once
// How the window's frames reach an X server. Through shared memory, the toolkit first waits
// for the server to say it has done with the previous frame: a round trip on every key's
// way to the screen. This window's frames are small, and through the socket they arrive
// sooner (about 0.3 ms a key on a local server).

namespace calc
{

// Sends the frames through the socket (the toolkit's QT_XCB_NO_MITSHM, which any value
// turns on, so there is no way back to shared memory). Call before the application object
// is made.
void SendFramesThroughTheSocket();

} // namespace calc
