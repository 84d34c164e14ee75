#include "IniLines.h"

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

std::string_view Slice(std::string_view text, std::size_t begin, std::size_t end)
{
    return text.substr(begin, end - begin);
}

TEST(IniLinesTest, ClassifiesLinesAndTrimsNamesAndValues)
{
    const std::string_view text = "; note\n"
                                  "  # also a note\n"
                                  " [ Form ] \n"
                                  "\t\n"
                                  "  Left Key  =  a = b  \n"
                                  "=no key\n"
                                  "[broken\n"
                                  "plain words\n"
                                  "Empty=\n"
                                  "[]";
    struct Expected {
        IniLineKind kind;
        std::string_view name;
        std::string_view value;
    };
    const std::vector<Expected> expected = {
        {IniLineKind::Comment, "", ""},
        {IniLineKind::Comment, "", ""},
        {IniLineKind::Section, "Form", ""},
        {IniLineKind::Blank, "", ""},
        {IniLineKind::Key, "Left Key", "a = b"},
        {IniLineKind::Other, "", ""},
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
        if (line.kind == IniLineKind::Section || line.kind == IniLineKind::Key) {
            EXPECT_EQ(Slice(text, line.nameBegin, line.nameEnd), expected[i].name) << "line " << i;
        }
        if (line.kind == IniLineKind::Key) {
            EXPECT_EQ(Slice(text, line.valueBegin, line.valueEnd), expected[i].value)
                << "line " << i;
        }
    }
}

TEST(IniLinesTest, FindsByteOrderMarkAndLineEndings)
{
    struct Case {
        std::string_view text;
        bool bom;
        std::string_view ending;
        std::vector<std::string_view> contents;
        bool lastEnded;
    };
    const Case cases[] = {
        {"a\nb\n", false, "\n", {"a", "b"}, true},
        {"a\r\nb", false, "\r\n", {"a", "b"}, false},
        {"a\nb\r\n", false, "\n", {"a", "b"}, true}, // the first ending decides
        {"\xEF\xBB\xBF[Form]\r\n", true, "\r\n", {"[Form]"}, true},
        {"\xEF\xBB\xBF", true, "\n", {}, true},
        {"a\rb\n", false, "\n", {"a\rb"}, true}, // a lone CR is content
        {"a\r", false, "\n", {"a"}, false},      // except as the unfinished CRLF at the end
        {"\n\n", false, "\n", {"", ""}, true},
        {"", false, "\n", {}, true},
    };
    for (const auto& c : cases) {
        const IniDocument document = ParseIni(c.text);
        EXPECT_EQ(document.hasByteOrderMark, c.bom) << c.text;
        EXPECT_EQ(document.lineEnding, c.ending) << c.text;
        std::vector<std::string_view> contents;
        for (const IniLine& line : document.lines) {
            contents.push_back(Slice(c.text, line.begin, line.end));
        }
        EXPECT_EQ(contents, c.contents) << c.text;
        if (!document.lines.empty()) {
            EXPECT_EQ(document.lines.back().hasLineEnding, c.lastEnded) << c.text;
        }
    }
}

TEST(IniLinesTest, LinesTileAnyBytesWithRangesInsideTheirLine)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomIniBytes(random);
        const IniDocument document = ParseIni(text);
        std::size_t position = document.hasByteOrderMark ? 3 : 0;
        for (const IniLine& line : document.lines) {
            ASSERT_EQ(line.begin, position);
            ASSERT_LE(line.begin, line.end);
            ASSERT_LE(line.end, line.next);
            ASSERT_LE(line.next - line.end, 2u);
            if (line.kind == IniLineKind::Section || line.kind == IniLineKind::Key) {
                ASSERT_LE(line.begin, line.nameBegin);
                ASSERT_LE(line.nameBegin, line.nameEnd);
                ASSERT_LE(line.nameEnd, line.end);
            }
            if (line.kind == IniLineKind::Key) {
                ASSERT_LT(line.nameEnd, line.valueBegin);
                ASSERT_LE(line.valueBegin, line.valueEnd);
                ASSERT_LE(line.valueEnd, line.end);
            }
            position = line.next;
        }
        ASSERT_EQ(position, text.size());
    }
}

} // namespace
} // namespace calc
