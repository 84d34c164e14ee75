#pragma once
// Number text as a reader should hear it. Speech services read the ASCII hyphen as "dash"
// ("Strich" in German), so a subtraction or a negative number would not sound like one.
// Each "-" is told as the user's language says minus: the minus sign U+2212, which the
// English and German voices read as "minus", or a word where the language's voice would
// not ("moins", "マイナス"). Only what is spoken changes: the screen keeps the hyphen.
#include <QString>

namespace calc
{

QString SpokenText(const QString& text);

} // namespace calc
