#pragma once
// Reads the integer of a profile value the way Delphi's StrToInt does; nothing else.
#include <optional>
#include <string_view>

namespace calc
{

// Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X" (the sign goes
// first: "-$10" is -16). The whole text must be the number: no spaces, no trailing bytes.
// Empty, malformed or beyond the signed 32-bit range gives nullopt.
std::optional<int> ParseProfileInteger(std::string_view text);

} // namespace calc
