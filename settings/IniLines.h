#pragma once
// Splits profile-file text into classified lines with byte offsets; never edits or allocates
// copies of the text, so the caller can rewrite one range and keep every other byte.
#include <cstddef>
#include <string_view>
#include <vector>

namespace calc
{

enum class IniLineKind {
    Blank,   // only spaces and tabs
    Comment, // first non-space byte is ';' or '#'
    Section, // first non-space byte is '[' and a ']' follows on the line
    Key,     // "key=value" with a non-empty key
    Other,   // anything else, kept as it is
};

// All offsets index the parsed text.
struct IniLine {
    IniLineKind kind = IniLineKind::Other;
    std::size_t begin = 0;     // first byte, after the byte-order mark on the first line
    std::size_t end = 0;       // one past the last content byte, before the line ending
    std::size_t next = 0;      // first byte of the next line
    bool hasLineEnding = true; // false for a last line that stops without one
    // Section name (between the '[' and the last ']') or key name, without surrounding spaces.
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    // Key value without the spaces after "=" and at the end of the line.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

struct IniDocument {
    // The ending new lines get: the text's first line ending, "\n" when it has none.
    std::string_view lineEnding = "\n";
    // Where the lines stop: before a final end-of-file mark (0x1A), else the text's size.
    std::size_t contentEnd = 0;
    std::vector<IniLine> lines;
};

// A line ends at "\n", "\r\n" or a lone "\r". A last byte 0x1A is the end-of-file mark, not
// part of any line. Any bytes are accepted.
IniDocument ParseIni(std::string_view text);

} // namespace calc
