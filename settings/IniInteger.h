#pragma once
// Reads the integer of a placement-file value; nothing else.
#include <optional>
#include <string_view>

namespace calc
{

// The whole text must be the number: decimal with an optional sign, or hexadecimal after "$",
// "0x" or "0X" (the sign goes first: "-$10" is -16), within the signed 32-bit range. No
// spaces, no trailing bytes. Empty, malformed or out-of-range text gives nullopt.
std::optional<int> ParseIniInteger(std::string_view text);

} // namespace calc
