#pragma once
// Workaround (Qt 6.4): Tab selects a line edit's text before its focus is announced.
// Tabbing into a line edit selects its text, as always, but only once the focus itself has
// been announced: a screen reader then names the control before it reads the selection.
namespace calc
{

// For every line edit of the application; once, after the application object exists.
void SelectAfterFocusOnTab();

} // namespace calc
