/*
 * Splits text into lines and classifies each one by trimming spaces and tabs and looking at its
 * first byte. IniLineReader drops a leading UTF-8 byte-order mark and a final 0x1A from what it
 * reads. Every offset it hands out still indexes the full text, because the content it walks is a
 * prefix of that text. Next finds each line break, records where the next line starts, and lets
 * Classify fill in the kind and the name and value ranges.
 */
#include "IniLines.h"

namespace calc
{
namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFileMark = '\x1A';

// The first CR or LF at or after from; npos when there is none.
std::size_t NextBreak(std::string_view text, std::size_t from)
{
    for (; from < text.size(); ++from) {
        if (text[from] == '\n' || text[from] == '\r') return from;
    }
    return std::string_view::npos;
}

// The line ending that starts at a "\r" or "\n".
std::string_view LineEndingAt(std::string_view text, std::size_t at)
{
    if (text[at] == '\n') return "\n";
    // A CR followed by LF counts as one two-byte ending, so "\r\n" never yields an empty line
    // between the two bytes.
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
        const std::size_t inLine = text.substr(first, last - first).rfind(']');
        if (inLine != std::string_view::npos && inLine > 0) {
            const std::size_t close = first + inLine;
            line.kind = IniLineKind::Section;
            line.nameBegin = SkipSpaces(text, first + 1, close);
            line.nameEnd = TrimSpacesBack(text, line.nameBegin, close);
        } else {
            line.kind = IniLineKind::Other;
        }
        return;
    }
    // Only the first '=' splits the line: in "a = b=c" the key is "a" and the value is "b=c".
    const std::size_t equals = text.substr(0, last).find('=', first);
    if (equals == std::string_view::npos) {
        line.kind = IniLineKind::Other;
        return;
    }
    const std::size_t keyEnd = TrimSpacesBack(text, first, equals);
    // A line such as "=x" has no key, so it is kept as Other.
    if (keyEnd == first) {
        line.kind = IniLineKind::Other;
        return;
    }
    line.kind = IniLineKind::Key;
    line.nameBegin = first;
    line.nameEnd = keyEnd;
    // An empty value, as in "a=", gets valueBegin equal to valueEnd.
    line.valueBegin = SkipSpaces(text, equals + 1, last);
    line.valueEnd = last;
}

} // namespace

IniLineReader::IniLineReader(std::string_view text) : text_(text)
{
    if (text.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
    const bool marked = text.ends_with(kEndOfFileMark) && text.size() > position_;
    content_ = text.substr(0, marked ? text.size() - 1 : text.size());
}

// Looked for only when asked: a read never needs it.
std::string_view IniLineReader::lineEnding() const
{
    const std::size_t firstBreak = NextBreak(content_, 0);
    return firstBreak == std::string_view::npos ? "\n" : LineEndingAt(content_, firstBreak);
}

bool IniLineReader::Next(IniLine& line)
{
    // A text that ends in a line break yields no empty line after it: for "a\n" the second call
    // returns false.
    if (position_ >= content_.size()) return false;
    line = IniLine{};
    line.begin = position_;
    const std::size_t lineBreak = NextBreak(content_, position_);
    if (lineBreak == std::string_view::npos) {
        line.end = content_.size();
        line.next = content_.size();
        line.hasLineEnding = false;
    } else {
        line.end = lineBreak;
        line.next = lineBreak + LineEndingAt(content_, lineBreak).size();
    }
    // Classify reads text_ with the same offsets, since content_ starts at the same byte.
    Classify(text_, line);
    position_ = line.next;
    return true;
}

} // namespace calc
