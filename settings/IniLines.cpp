#include "IniLines.h"

namespace calc
{
namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t SkipSpaces(std::string_view text, std::size_t from, std::size_t to)
{
    while (from < to && IsSpace(text[from])) ++from;
    return from;
}

std::size_t TrimSpacesBack(std::string_view text, std::size_t from, std::size_t to)
{
    while (to > from && IsSpace(text[to - 1])) --to;
    return to;
}

void Classify(std::string_view text, IniLine& line)
{
    const std::size_t first = SkipSpaces(text, line.begin, line.end);
    const std::size_t last = TrimSpacesBack(text, first, line.end);
    if (first == last) {
        line.kind = IniLineKind::Blank;
        return;
    }
    const char lead = text[first];
    if (lead == ';' || lead == '#') {
        line.kind = IniLineKind::Comment;
        return;
    }
    if (lead == '[') {
        if (last - first >= 2 && text[last - 1] == ']') {
            line.kind = IniLineKind::Section;
            line.nameBegin = SkipSpaces(text, first + 1, last - 1);
            line.nameEnd = TrimSpacesBack(text, line.nameBegin, last - 1);
        } else {
            line.kind = IniLineKind::Other;
        }
        return;
    }
    const std::size_t equals = text.substr(0, last).find('=', first);
    if (equals == std::string_view::npos) {
        line.kind = IniLineKind::Other;
        return;
    }
    const std::size_t keyEnd = TrimSpacesBack(text, first, equals);
    if (keyEnd == first) {
        line.kind = IniLineKind::Other;
        return;
    }
    line.kind = IniLineKind::Key;
    line.nameBegin = first;
    line.nameEnd = keyEnd;
    line.valueBegin = SkipSpaces(text, equals + 1, last);
    line.valueEnd = last;
}

} // namespace

IniDocument ParseIni(std::string_view text)
{
    IniDocument document;
    std::size_t position = 0;
    if (text.starts_with(kByteOrderMark)) {
        document.hasByteOrderMark = true;
        position = kByteOrderMark.size();
    }
    const std::size_t firstNewline = text.find('\n', position);
    if (firstNewline != std::string_view::npos && firstNewline > position &&
        text[firstNewline - 1] == '\r') {
        document.lineEnding = "\r\n";
    }

    while (position < text.size()) {
        IniLine line;
        line.begin = position;
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos) {
            line.end = text.back() == '\r' ? text.size() - 1 : text.size();
            line.next = text.size();
            line.hasLineEnding = false;
        } else {
            line.end = newline > position && text[newline - 1] == '\r' ? newline - 1 : newline;
            line.next = newline + 1;
        }
        Classify(text, line);
        document.lines.push_back(line);
        position = line.next;
    }
    return document;
}

} // namespace calc
