#pragma once
// The decimal separator of the user's number settings, as UTF-8, read once at start.
#include <string>

namespace calc
{

std::string DecimalSeparatorOfUserLocale();

} // namespace calc
