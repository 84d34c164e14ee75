#pragma once
// Number text as a reader's braille line and text review should get it: as the screen
// writes it, with each "-" given as the minus sign. The sign is what the speech services
// read as the language's minus ("9E minus 5"), where the hyphen is "dash" or not heard at
// all ("nine E five"), and braille tables write it as a minus. Digits, separators and
// length stay: an offset into it is an offset into the shown text.
#include <QString>

namespace calc
{

QString WrittenText(QString text);

} // namespace calc
