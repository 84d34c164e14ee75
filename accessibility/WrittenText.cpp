/*
 * Replaces every ASCII hyphen with U+2212, keeping the length unchanged.
 */
#include "WrittenText.h"

namespace calc
{

QString WrittenText(QString text)
{
    return text.replace(QLatin1Char('-'), QChar(0x2212));
}

} // namespace calc
