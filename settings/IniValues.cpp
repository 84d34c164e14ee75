#include "IniValues.h"

#include "IniInteger.h"
#include "IniLines.h"

#include <initializer_list>
#include <stdexcept>

namespace calc
{
namespace
{

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::string_view Name(std::string_view text, const IniLine& line)
{
    return text.substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// Where a key lives. The reading stops at the key, or else at the end of its section; the
// rest of the text is never read unless the section is missing.
struct Location {
    std::optional<IniLine> header;
    std::optional<IniLine> keyLine;
    // The section's last line that is neither blank nor a comment (the header when none);
    // known only when the key is missing.
    IniLine anchor;
    // Whether the text's last line stops without a line ending; known only when the section
    // is missing, because only then has every line been read.
    bool endsOpen = false;
};

Location Locate(std::string_view text, IniLineReader& reader, std::string_view section,
                std::string_view key)
{
    Location found;
    IniLine line;
    while (reader.Next(line)) {
        if (!found.header) {
            found.endsOpen = !line.hasLineEnding;
            if (line.kind == IniLineKind::Section && SameName(Name(text, line), section)) {
                found.header = line;
                found.anchor = line;
            }
            continue;
        }
        if (line.kind == IniLineKind::Section) break;
        if (line.kind == IniLineKind::Key && SameName(Name(text, line), key)) {
            found.keyLine = line;
            break;
        }
        if (line.kind != IniLineKind::Blank && line.kind != IniLineKind::Comment)
            found.anchor = line;
    }
    return found;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool HasOuterSpace(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    return s.empty() || space(s.front()) || space(s.back());
}

void CheckArguments(std::string_view section, std::string_view key, std::string_view value)
{
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        (!section.empty() && HasOuterSpace(section))) {
        throw std::invalid_argument("unusable section name");
    }
    if (HasLineBreak(key) || HasOuterSpace(key) || key.find('=') != std::string_view::npos ||
        key.front() == ';' || key.front() == '#' || key.front() == '[') {
        throw std::invalid_argument("unusable key name");
    }
    if (HasLineBreak(value)) throw std::invalid_argument("value with a line break");
}

// The text with the bytes from..to replaced by the pieces, built in one allocation.
std::string Spliced(std::string_view text, std::size_t from, std::size_t to,
                    std::initializer_list<std::string_view> first,
                    std::initializer_list<std::string_view> second = {})
{
    std::size_t size = text.size() - (to - from);
    for (const auto pieces : {first, second}) {
        for (const std::string_view piece : pieces) size += piece.size();
    }
    std::string result;
    result.reserve(size);
    result.append(text.substr(0, from));
    for (const auto pieces : {first, second}) {
        for (const std::string_view piece : pieces) result.append(piece);
    }
    result.append(text.substr(to));
    return result;
}

} // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key)
{
    IniLineReader reader(text);
    const Location found = Locate(text, reader, section, key);
    if (!found.keyLine) return std::nullopt;
    const IniLine& line = *found.keyLine;
    return text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::string_view UnquoteIniValue(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string_view> ReadIniString(std::string_view text, std::string_view section,
                                              std::string_view key)
{
    const auto value = FindIniValue(text, section, key);
    if (!value) return std::nullopt;
    return UnquoteIniValue(*value);
}

std::optional<int> ReadIniInteger(std::string_view text, std::string_view section,
                                  std::string_view key)
{
    const auto value = ReadIniString(text, section, key);
    if (!value) return std::nullopt;
    return ParseIniInteger(*value);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value)
{
    CheckArguments(section, key, value);
    IniLineReader reader(text);
    const Location found = Locate(text, reader, section, key);
    const std::string_view eol = reader.lineEnding();

    if (found.keyLine) {
        const IniLine& line = *found.keyLine;
        return Spliced(text, line.valueBegin, line.valueEnd, {value});
    }

    // A last line without a line ending stays so: the break goes before the new text.
    const auto insertLines = [&](std::size_t at, bool afterOpenLine,
                                 std::initializer_list<std::string_view> lines) {
        if (afterOpenLine) return Spliced(text, at, at, {eol}, lines);
        // A lone CR right before a LF would join it into one CRLF and swallow a line.
        const bool wouldJoin = eol == "\r" && at < text.size() && text[at] == '\n';
        return Spliced(text, at, at, lines, {wouldJoin ? "\r\n" : eol});
    };

    if (found.header) {
        return insertLines(found.anchor.next, !found.anchor.hasLineEnding, {key, "=", value});
    }
    // New lines go before an end-of-file mark, which stays the last byte.
    return insertLines(reader.contentEnd(), found.endsOpen,
                       {"[", section, "]", eol, key, "=", value});
}

} // namespace calc
