#pragma once
// Presents a plain top-level widget to assistive technology as a window, so screen readers
// announce it by its caption; Qt would report it as an anonymous client area.
namespace calc
{

void PresentAsWindow(const char* className);

} // namespace calc
