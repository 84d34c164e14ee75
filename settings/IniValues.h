#pragma once
// Looks up and rewrites one key of placement-file text, keeping every other byte as it was.
// Knows nothing about files on disk.
#include <optional>
#include <string>
#include <string_view>

namespace calc
{

// Names match ASCII case-insensitively. Only the first section of a name counts, and in it
// only the first key of a name. Keys before the first section header belong to no section.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// The value with one pair of matching quotes around it ("..." or '...') removed.
std::string_view UnquoteIniValue(std::string_view value);

// What the program reads: the value found, unquoted.
std::optional<std::string_view> ReadIniString(std::string_view text, std::string_view section,
                                              std::string_view key);
// That value as ParseIniInteger reads it; nullopt when missing or not such a number.
std::optional<int> ReadIniInteger(std::string_view text, std::string_view section,
                                  std::string_view key);

// Returns text with the value set: replaced in place (quotes included), else added after the
// section's last line that is neither blank nor a comment, else added with a new section at
// the end, before an end-of-file mark. Added lines take the text's first line ending (a lone
// CR that would fall right before a LF is written as CRLF, so the two cannot merge).
// Throws std::invalid_argument for a name or value that would not read back the same
// (line breaks anywhere, "=" in the key, "]" in the section, spaces around a name).
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace calc
