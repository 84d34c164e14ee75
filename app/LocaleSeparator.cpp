/*
 * Gives the system locale's decimal point as a standard string.
 */
#include "LocaleSeparator.h"

#include <QLocale>

namespace calc
{

std::string DecimalSeparatorOfUserLocale()
{
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace calc
