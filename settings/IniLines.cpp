#include "IniLines.h"

#include <algorithm>
#include <cstring>

namespace calc
{
namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFileMark = '\x1A';

// The line ending that starts at a "\r" or "\n".
std::string_view LineEndingAt(std::string_view text, std::size_t at)
{
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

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
        // The name runs to the last ']'; what follows it is neither name nor error.
        const std::size_t close = text.substr(0, last).rfind(']');
        if (close != std::string_view::npos && close > first) {
            line.kind = IniLineKind::Section;
            line.nameBegin = SkipSpaces(text, first + 1, close);
            line.nameEnd = TrimSpacesBack(text, line.nameBegin, close);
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

std::size_t Occurrences(std::string_view text, char c)
{
    std::size_t count = 0;
    if (text.empty()) return 0;
    for (const char* at = text.data(); const void* found = std::memchr(at, c, text.end() - at);
         at = static_cast<const char*>(found) + 1)
        ++count;
    return count;
}

// Finds the line breaks (CR or LF) from left to right. Each of the two characters is looked
// for with memchr, and the next one found is kept until the scan passes it, so the text is
// read once for each rather than once per line.
class LineBreaks
{
public:
    explicit LineBreaks(std::string_view text) : text_(text) {}

    // The first break at or after from; npos when there is none.
    std::size_t From(std::size_t from)
    {
        nextLf_ = Next(nextLf_, '\n', from);
        nextCr_ = Next(nextCr_, '\r', from);
        return std::min(nextLf_, nextCr_);
    }

private:
    std::size_t Next(std::size_t known, char c, std::size_t from) const
    {
        if (known != kUnknown && (known == std::string_view::npos || known >= from)) return known;
        if (from >= text_.size()) return std::string_view::npos;
        const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())
                     : std::string_view::npos;
    }

    static constexpr std::size_t kUnknown = std::string_view::npos - 1;
    std::string_view text_;
    std::size_t nextLf_ = kUnknown;
    std::size_t nextCr_ = kUnknown;
};

} // namespace

IniDocument ParseIni(std::string_view text)
{
    IniDocument document;
    std::size_t position = 0;
    if (text.starts_with(kByteOrderMark)) position = kByteOrderMark.size();
    document.contentEnd =
        text.ends_with(kEndOfFileMark) && text.size() > position ? text.size() - 1 : text.size();
    const std::string_view content = text.substr(0, document.contentEnd);
    LineBreaks breaks(content);
    const std::size_t firstBreak = breaks.From(position);
    if (firstBreak != std::string_view::npos) {
        document.lineEnding = LineEndingAt(content, firstBreak);
    }

    // One allocation for the lines: every line but the last ends in an LF or a lone CR.
    document.lines.reserve(Occurrences(content, '\n') + Occurrences(content, '\r') + 1);
    while (position < content.size()) {
        IniLine line;
        line.begin = position;
        const std::size_t lineBreak = breaks.From(position);
        if (lineBreak == std::string_view::npos) {
            line.end = content.size();
            line.next = content.size();
            line.hasLineEnding = false;
        } else {
            line.end = lineBreak;
            line.next = lineBreak + LineEndingAt(content, lineBreak).size();
        }
        Classify(text, line);
        document.lines.push_back(line);
        position = line.next;
    }
    return document;
}

} // namespace calc
