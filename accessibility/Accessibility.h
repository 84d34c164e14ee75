#pragma once
// Everything the program tells assistive technology beyond Qt's defaults, set up in one
// place: the interfaces of the window, its plain panels and its line edits, the result
// notification's, the selection of a line edit reached by Tab after its focus is announced,
// and the names of the controls in the user's language.
#include <QLocale>

namespace calc
{

// Call once the application object exists and before any control does: a control's first
// accessibility event fixes its interface, and its names are translated as it is made.
// windowClass is the class of the program's main window. A later call changes the language
// for controls made after it.
void InstallAccessibility(const char* windowClass, const QLocale& language);

} // namespace calc
