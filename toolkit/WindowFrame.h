#pragma once
// A top-level window's outer bounds, frame and title bar included, as the placement file
// keeps them. The frame's size is known only once the window manager has framed the
// window, so an outer size set before that is applied again when the frame appears.
#include <QRect>

class QWidget;

namespace calc
{

QRect OuterBounds(const QWidget* window);

void SetOuterLeft(QWidget* window, int left);
void SetOuterTop(QWidget* window, int top);
void SetOuterWidth(QWidget* window, int width);
void SetOuterHeight(QWidget* window, int height);

// Whether any part of the rectangle lies in the available area of some screen.
bool ReachableOnSomeScreen(const QRect& outer);

} // namespace calc
