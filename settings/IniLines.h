#pragma once
// Splits profile-file bytes into classified lines with byte offsets; never edits or allocates
// copies of the text, so the caller can rewrite one range and keep every other byte.
#include <cstddef>
#include <string_view>
#include <vector>

namespace calc
{

enum class IniLineKind {
    Blank,   // only spaces and tabs
    Comment, // first non-space byte is ';' or '#'
    Section, // "[name]", spaces allowed around the brackets and the name
    Key,     // "key=value" with a non-empty key
    Other,   // anything else, kept as it is
};

// All offsets index the parsed text.
struct IniLine {
    IniLineKind kind = IniLineKind::Other;
    std::size_t begin = 0;     // first byte, after the byte-order mark on the first line
    std::size_t end = 0;       // one past the last content byte, before the line ending
    std::size_t next = 0;      // first byte of the next line
    bool hasLineEnding = true; // false for a last line that stops without "\n"
    // Section or key name without its surrounding spaces.
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    // Key value without the spaces after "=" and at the end of the line.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

struct IniDocument {
    bool hasByteOrderMark = false;
    // The ending new lines get: "\r\n" when the first line ending is CRLF, else "\n".
    std::string_view lineEnding = "\n";
    std::vector<IniLine> lines;
};

// A line ends at "\n" or "\r\n". A lone "\r" is content, except as the very last byte, where it
// is the unfinished half of a CRLF. Any bytes are accepted.
IniDocument ParseIni(std::string_view text);

} // namespace calc
