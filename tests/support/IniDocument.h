#pragma once
// Every line of a placement-file text at once, for checks that look at a whole file.
#include "IniLines.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace calc
{

struct IniDocument {
    std::string_view lineEnding;
    std::size_t contentEnd = 0;
    std::vector<IniLine> lines;
};

// Fills document, keeping the room its lines had, so that a caller parsing over and over
// (the fuzzer) allocates only for a text longer than any before.
inline void ParseIni(std::string_view text, IniDocument& document)
{
    IniLineReader reader(text);
    document.lineEnding = reader.lineEnding();
    document.contentEnd = reader.contentEnd();
    document.lines.clear();
    for (IniLine line; reader.Next(line);) document.lines.push_back(line);
}

inline IniDocument ParseIni(std::string_view text)
{
    IniDocument document;
    ParseIni(text, document);
    return document;
}

} // namespace calc
