#pragma once
// Workaround (Qt's X plugin): the hide is flushed at once, as Qt 6.4 does but no API promises.
// Takes a top-level window off the screen before anything slow runs. The toolkit sends its
// queued requests to the display when the event loop next waits; a save that waits for the
// disk must not hold back the request that takes the window away.
class QWidget;

namespace calc
{

// Hides the window and hands what the toolkit has queued for the display to the server now.
void HideNow(QWidget* window);

} // namespace calc
