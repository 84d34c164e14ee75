/*
 * Tests ParseIni, which splits text into IniLine records made of byte offsets into that text. Each
 * record holds its kind, the line's range, the start of the next line, and the name and value
 * ranges for sections and keys. The document also records the first line ending and contentEnd.
 * The tests cover line classification and trimming, the byte-order mark, line endings and the
 * end-of-file mark, and a random check that the lines tile the text exactly.
 */
#include "IniDocument.h"

#include "RandomIniBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace calc
{
namespace
{

// Turns a begin/end offset pair into a view. It relies on end >= begin, which the tiling test
// asserts.
std::string_view Slice(std::string_view text, std::size_t begin, std::size_t end)
{
    return text.substr(begin, end - begin);
}

TEST(LineReading, ClassifiesLinesAndTrimsNamesAndValues)
{
    const std::string_view text = "; note\n"
                                  "  # also a note\n"
                                  " [ Form ] \n"
                                  "\t\n"
                                  "  Left Key  =  a = b  \n"
                                  "=no key\n"
                                  "[Form] ; saved by hand\n"
                                  "[Form]x\n"
                                  "[a]b]\n"
                                  "[broken\n"
                                  "plain words\n"
                                  "Empty=\n"
                                  "[]";
    struct Expected {
        IniLineKind kind;
        std::string_view name;
        std::string_view value;
    };
    // "=no key" is Other because the key is empty. Text after ']' does not stop a section.
    // "[broken" lacks ']', so it is Other. "[]" is a section with an empty name. A value is
    // trimmed at its edges but keeps an inner '='.
    const std::vector<Expected> expected = {
        {IniLineKind::Comment, "", ""},
        {IniLineKind::Comment, "", ""},
        {IniLineKind::Section, "Form", ""},
        {IniLineKind::Blank, "", ""},
        {IniLineKind::Key, "Left Key", "a = b"},
        {IniLineKind::Other, "", ""},
        {IniLineKind::Section, "Form", ""},
        {IniLineKind::Section, "Form", ""},
        {IniLineKind::Section, "a]b", ""}, // up to the last ']'
        {IniLineKind::Other, "", ""},
        {IniLineKind::Other, "", ""},
        {IniLineKind::Key, "Empty", ""},
        {IniLineKind::Section, "", ""},
    };
    const IniDocument document = ParseIni(text);
    ASSERT_EQ(document.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const IniLine& line = document.lines[i];
        EXPECT_EQ(line.kind, expected[i].kind) << "line " << i;
        // Name and value offsets are checked only for the kinds that have them.
        if (line.kind == IniLineKind::Section || line.kind == IniLineKind::Key) {
            EXPECT_EQ(Slice(text, line.nameBegin, line.nameEnd), expected[i].name) << "line " << i;
        }
        if (line.kind == IniLineKind::Key) {
            EXPECT_EQ(Slice(text, line.valueBegin, line.valueEnd), expected[i].value)
                << "line " << i;
        }
    }
}

TEST(LineReading, FindsByteOrderMarkLineEndingsAndEndOfFileMark)
{
    struct Case {
        std::string_view text;
        bool bom;
        std::string_view ending;
        std::vector<std::string_view> contents;
        bool lastEnded;
        std::size_t contentEnd;
    };
    // With no line ending in the text, lineEnding is "\n". A final 0x1A is excluded from
    // contentEnd and belongs to no line. In "a\r\r\nb" the first CR ends "a", and the CR LF then
    // ends an empty line.
    const Case cases[] = {
        {"a\nb\n", false, "\n", {"a", "b"}, true, 4},
        {"a\r\nb", false, "\r\n", {"a", "b"}, false, 4},
        {"a\nb\r\n", false, "\n", {"a", "b"}, true, 5}, // the first ending decides
        {"a\rb\r", false, "\r", {"a", "b"}, true, 4},   // a lone CR ends a line
        {"a\r\r\nb", false, "\r", {"a", "", "b"}, false, 5},
        {"\xEF\xBB\xBF[Form]\r\n", true, "\r\n", {"[Form]"}, true, 11},
        {"\xEF\xBB\xBF", true, "\n", {}, true, 3},
        {"a\r\n\x1A", false, "\r\n", {"a"}, true, 3}, // the mark is no line
        {"a\x1A", false, "\n", {"a"}, false, 1},
        {"\x1A\x1A", false, "\n", {"\x1A"}, false, 1}, // only the last byte is the mark
        {"\n\n", false, "\n", {"", ""}, true, 2},
        {"", false, "\n", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const IniDocument document = ParseIni(c.text);
        if (!document.lines.empty()) {
            // With a byte-order mark, the first line starts at offset 3, after the mark.
            EXPECT_EQ(document.lines.front().begin, c.bom ? 3u : 0u) << "the mark is no line's";
        }
        EXPECT_EQ(document.lineEnding, c.ending);
        EXPECT_EQ(document.contentEnd, c.contentEnd);
        std::vector<std::string_view> contents;
        for (const IniLine& line : document.lines) {
            contents.push_back(Slice(c.text, line.begin, line.end));
        }
        EXPECT_EQ(contents, c.contents);
        if (!document.lines.empty()) {
            EXPECT_EQ(document.lines.back().hasLineEnding, c.lastEnded);
        }
    }
}

TEST(LineReading, LinesTileAnyBytesWithRangesInsideTheirLine)
{
    // A fixed seed makes every failing round repeatable.
    std::mt19937 random(20240611);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomIniBytes(random);
        const IniDocument document = ParseIni(text);
        // Position starts after a byte-order mark, because no line owns the mark.
        std::size_t position = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        for (const IniLine& line : document.lines) {
            // Each line must start where the previous one's next points, so there are no gaps or
            // overlaps.
            ASSERT_EQ(line.begin, position);
            ASSERT_LE(line.begin, line.end);
            ASSERT_LE(line.end, line.next);
            // A line ending is at most two bytes, CR LF.
            ASSERT_LE(line.next - line.end, 2u);
            if (line.kind == IniLineKind::Section || line.kind == IniLineKind::Key) {
                ASSERT_LE(line.begin, line.nameBegin);
                ASSERT_LE(line.nameBegin, line.nameEnd);
                ASSERT_LE(line.nameEnd, line.end);
            }
            if (line.kind == IniLineKind::Key) {
                // Strictly less, because the '=' sits between the key's name and its value.
                ASSERT_LT(line.nameEnd, line.valueBegin);
                ASSERT_LE(line.valueBegin, line.valueEnd);
                ASSERT_LE(line.valueEnd, line.end);
            }
            position = line.next;
        }
        ASSERT_EQ(position, document.contentEnd);
        // Lines run up to contentEnd. That is either the end of the text or one byte short of it
        // when the last byte is 0x1A.
        ASSERT_TRUE(position == text.size() ||
                    (position + 1 == text.size() && text.back() == '\x1A'));
    }
}

} // namespace
} // namespace calc
