#pragma once
// Workaround (Qt 6.4, Orca): a line edit's text reads as runs of one character.
// Line edits as assistive technology reads them: Qt 6.4 reports every character of a line
// edit as an attribute run of its own, empty at that, and Orca, which reads a line run by
// run, then speaks all but the last character ("1" for "19"). This interface reports the
// whole text as one run, and is Qt's own in everything else a reader uses. The program has
// no password fields, so the text is always the one shown.
namespace calc
{

// Call once, before the first line edit exists.
void ReadLineEditsWhole();

} // namespace calc
