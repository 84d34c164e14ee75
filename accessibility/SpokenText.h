#pragma once
// Number text as a reader should hear it. Speech services read the ASCII hyphen as "dash"
// ("Strich" in German), so a subtraction or a negative number would not sound like one;
// the minus sign U+2212 is read as "minus" in every language. Only what is spoken changes:
// the screen keeps the hyphen.
#include <QString>

namespace calc
{

// The text with every "-" written as "−".
QString SpokenText(QString text);

} // namespace calc
