#pragma once
// Workaround (Qt 6.4): a plain window reads as a client area, a plain frame as a frame.
// The roles of the widgets that only hold others. Qt reports a plain top-level widget as an
// anonymous client area, where readers expect a window they announce by its name, and a
// frame that draws no frame as a second frame, which readers take for another window.
namespace calc
{

// The top-level widgets of this class are windows. Once, before the first such widget.
void PresentAsWindow(const char* className);

// A QFrame that draws no frame is a plain grouping of its children. Once.
void PresentPlainFramesAsGroupings();

} // namespace calc
