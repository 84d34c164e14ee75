#pragma once
// Tabbing into a line edit selects its text, as always, but only once the focus itself has
// been announced: a screen reader then names the control before it reads the selection.
class QLineEdit;

namespace calc
{

void SelectAfterFocusOnTab(QLineEdit* edit);

} // namespace calc
