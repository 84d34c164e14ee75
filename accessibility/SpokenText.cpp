#include "SpokenText.h"

namespace calc
{

QString SpokenText(QString text)
{
    return text.replace(QLatin1Char('-'), QChar(0x2212));
}

} // namespace calc
