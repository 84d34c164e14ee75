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

inline IniDocument ParseIni(std::string_view text)
{
    IniLineReader reader(text);
    IniDocument document{reader.lineEnding(), reader.contentEnd(), {}};
    // A first guess of eight bytes a line saves most of the regrowing on long files.
    document.lines.reserve(text.size() / 8 + 1);
    for (IniLine line; reader.Next(line);) document.lines.push_back(line);
    return document;
}

} // namespace calc
