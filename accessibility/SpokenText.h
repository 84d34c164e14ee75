#pragma once
// Number text as a reader should hear it. Speech services read the ASCII hyphen as "dash"
// ("Strich" in German), so a subtraction or a negative number would not sound like one,
// and they part the decimal separator from the digits after it ("4 ,5"), after which some
// voices drop it: French hears 4,5 as "quatre cinq", Japanese 4.5 as "shi go". Each "-" is
// told as the user's language says minus, and the separator as the language says it: the
// sign itself where the language's voice reads it ("−", "Komma" for ","), or a word that
// stands apart from the digits ("moins", "virgule", "てん"). Only what is spoken changes:
// the screen keeps its text.
#include <QString>

namespace calc
{

// separator is the decimal separator the text was written with.
QString SpokenText(const QString& text, const QString& separator);

} // namespace calc
