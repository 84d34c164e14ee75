/*
 * Tests the text-level functions FindIniValue, UnquoteIniValue, ReadIniString, ReadIniInteger and
 * SetIniValue. Lookups match section and key ignoring ASCII case, and the first match wins. Writes
 * change only the written key's line, or add lines in the file's own line-ending style. The tests
 * use hand-written files, case tables and random bytes, and check that every byte not written
 * stays as it was.
 */
#include "IniValues.h"

#include "HandWrittenFiles.h"
#include "RandomIniBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{
namespace
{

using namespace std::string_literals;

TEST(ValueEdits, FindsFirstMatchingSectionAndKeyIgnoringAsciiCase)
{
    // "X=0" comes before any section, so it belongs to none. The second "[Form]" holds W=7, and
    // ";W=5" is a comment.
    const std::string_view text = "X=0\n"
                                  "[ form ]\n"
                                  " X = 12  \n"
                                  "x=99\n"
                                  "Y=\n"
                                  ";W=5\n"
                                  "Eq=a=b\n"
                                  "[Form]\n"
                                  "W=7\n"
                                  "[Other] ; after the name\n"
                                  "x=1\n";
    struct Case {
        std::string_view section;
        std::string_view key;
        std::optional<std::string_view> expected;
    };
    // Form/W gives nullopt because only the first matching section is searched, and its W line is
    // a comment. The empty section does not match the keys above the first header.
    const Case cases[] = {
        {"Form", "X", "12"},
        {"FORM", "x", "12"},
        {"Form", "Y", ""},
        {"Form", "W", std::nullopt},
        {"Form", "Eq", "a=b"},
        {"Other", "X", "1"},
        {"Missing", "X", std::nullopt},
        {"", "X", std::nullopt},
        {"Form", "Z", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindIniValue(text, c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(FindIniValue("[Form]\r\nX=5\r\n", "Form", "X"), "5");
    EXPECT_EQ(FindIniValue("\xEF\xBB\xBF[Form]\nX=5", "Form", "X"), "5");
    EXPECT_EQ(FindIniValue("[Form]\nX=5\r", "Form", "X"), "5");
    // A multi-byte section name must match byte for byte. The s literal keeps the value's NUL,
    // which must come back whole.
    EXPECT_EQ(FindIniValue("[\xC3\x84]\nX=\x00\xff"s, "\xC3\x84", "X"), "\x00\xff"s);
}

TEST(ValueEdits, UnquotingRemovesOnePairOfMatchingQuotes)
{
    struct Case {
        std::string_view value;
        std::string_view expected;
    };
    // Quotes are removed only when the first and last characters are the same quote and the value
    // is at least two long. So "''''" loses just its outer pair.
    const Case cases[] = {
        {"\"400\"", "400"}, {"'400'", "400"}, {"\"\"", ""},   {"\"'4'\"", "'4'"},
        {"\"4'", "\"4'"},   {"\"", "\""},     {"4\"", "4\""}, {"\"a\" \"b\"", "a\" \"b"},
        {"400", "400"},     {"", ""},         {"''''", "''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnquoteIniValue(c.value), c.expected) << c.value;
    }
}

TEST(ValueEdits, ReadingTrimsTheValueAndRemovesOnePairOfQuotes)
{
    // Q keeps its inner spaces because trimming happens before unquoting. S keeps both marks
    // because they differ.
    const std::string_view text = "[Form]\r\nName =  a b \r\nQ=\" a b \"\r\nS=\"12'\r\nH=\r\n";
    struct Case {
        std::string_view key;
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {"Name", "a b"}, {"Q", " a b "}, {"S", "\"12'"}, {"H", ""}, {"Gone", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadIniString(text, "Form", c.key), c.expected) << c.key;
    }
}

// Expected outputs show the order X=100, Y=200, W=300, H=400, matching kPlacementKeys.
constexpr Placement kSaved = {100, 200, 300, 400};

// Writes the window placement the way the program saves it.
std::string WritePlacement(std::string text)
{
    // Each key is set on the text returned by the previous call, so the result holds all four.
    for (std::size_t k = 0; k < kPlacementKeys.size(); ++k) {
        text = SetIniValue(text, "Form", kPlacementKeys[k], std::to_string(kSaved[k]));
    }
    return text;
}

// This layer sees text: the UTF-16 files are the encoding's and the file object's.
TEST(ValueEdits, HandWrittenFilesReadTheirValuesAndKeepEveryOtherByte)
{
    for (const HandWrittenFile& file : HandWrittenFiles()) {
        if (file.encoding != FileEncoding::Bytes) continue;
        SCOPED_TRACE(file.name);
        const std::string text = BytesBefore(file);
        for (std::size_t k = 0; k < kPlacementKeys.size(); ++k) {
            EXPECT_EQ(
                ReadIniInteger(text, "Form", kPlacementKeys[k]).value_or(kPlacementDefaults[k]),
                file.values[k])
                << kPlacementKeys[k];
        }
        EXPECT_EQ(WritePlacement(text), BytesAfter(file, kSaved));
    }
}

TEST(ValueEdits, WritingPlacementKeepsEveryOtherByte)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The expected results show these rules. A key already present is rewritten in place, keeping
    // its case, spacing and trailing blanks. Added keys go right after the section's last key,
    // before blank lines and comments. Added lines take the file's first line ending. A lone CR is
    // not used before an existing LF, since the pair would read as one ending. A final 0x1A stays
    // the last byte, and a missing final newline stays missing.
    const Case cases[] = {
        {"missing file", "", "[Form]\nX=100\nY=200\nW=300\nH=400\n"},
        {"sections, comments, spacing and case",
         "; Calculator settings\n"
         "[General]\n"
         "Digits=15\n"
         "\n"
         "[Form]\n"
         "X = 10\n"
         "w=5   \n"
         "; size follows\n"
         "\n"
         "[Recent]\n"
         "Last=1+2\n",
         "; Calculator settings\n"
         "[General]\n"
         "Digits=15\n"
         "\n"
         "[Form]\n"
         "X = 100\n"
         "w=300   \n"
         "Y=200\n"
         "H=400\n"
         "; size follows\n"
         "\n"
         "[Recent]\n"
         "Last=1+2\n"},
        {"byte-order mark, CRLF, no final newline, no section",
         "\xEF\xBB\xBF[General]\r\nDigits=15",
         "\xEF\xBB\xBF[General]\r\nDigits=15\r\n[Form]\r\nX=100\r\nY=200\r\nW=300\r\nH=400"},
        {"duplicate sections and keys go to the first",
         "[form]\nX=1\nx=2\n[Other]\nX=3\n[FORM]\nY=4\nW=5\nH=6\n",
         "[form]\nX=100\nx=2\nY=200\nW=300\nH=400\n[Other]\nX=3\n[FORM]\nY=4\nW=5\nH=6\n"},
        {"blank line and comment stay after the section's keys", "[Form]\r\nX=1\r\n\r\n; end\r\n",
         "[Form]\r\nX=100\r\nY=200\r\nW=300\r\nH=400\r\n\r\n; end\r\n"},
        {"bare header as the last line", "[Other]\nA=1\n\n[Form]",
         "[Other]\nA=1\n\n[Form]\nX=100\nY=200\nW=300\nH=400"},
        {"a lone CR at the end ends the line; added lines take the first ending", "[Form]\r\nX=1\r",
         "[Form]\r\nX=100\rY=200\r\nW=300\r\nH=400\r\n"},
        {"lone CR line endings, a new section", "[Other]\rA=1",
         "[Other]\rA=1\r[Form]\rX=100\rY=200\rW=300\rH=400"},
        {"an added lone CR cannot join the LF after it", "[Form]\rA=1\n\n",
         "[Form]\rA=1\nX=100\r\nY=200\r\nW=300\r\nH=400\r\n\n"},
        {"end-of-file mark stays the last byte after a new section", "[Other]\nA=1\x1A",
         "[Other]\nA=1\n[Form]\nX=100\nY=200\nW=300\nH=400\x1A"},
        {"keys before any section are not the section's", "X=1\n[Other]\n",
         "X=1\n[Other]\n[Form]\nX=100\nY=200\nW=300\nH=400\n"},
        {"binary bytes elsewhere", "[Bin]\nK=\x00\xff\xfe\n\x00\n[Form]\nX=\x01\n"s,
         "[Bin]\nK=\x00\xff\xfe\n\x00\n[Form]\nX=100\nY=200\nW=300\nH=400\n"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WritePlacement(c.before), c.after) << c.name;
    }
}

TEST(ValueEdits, RejectsNamesAndValuesThatWouldNotReadBack)
{
    struct Case {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };
    // Each would read back differently: a newline or ']' in a section name, edge spaces, an empty
    // key, '=' in a key, a key that starts like a comment or a header, or a CR or LF in a value.
    const Case cases[] = {
        {"Fo\nrm", "X", "1"}, {"Form]", "X", "1"}, {" Form", "X", "1"},  {"Form", "", "1"},
        {"Form", "X=", "1"},  {"Form", " X", "1"}, {"Form", "X\t", "1"}, {"Form", ";X", "1"},
        {"Form", "#X", "1"},  {"Form", "[X", "1"}, {"Form", "X", "1\r"}, {"Form", "X", "a\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(SetIniValue("[Form]\nX=1\n", c.section, c.key, c.value), std::invalid_argument)
            << c.section << "/" << c.key << "/" << c.value;
    }
}

// Any bytes: the written key reads back and no other key's reading changes.
TEST(ValueEdits, WriteOnRandomBytesChangesOnlyItsKey)
{
    // Other sections and keys, the empty section and a key named like the section included, whose
    // lookups must not change.
    const std::string_view sections[] = {"Form", "Other", "", "X"};
    const std::string_view keys[] = {"X", "Y", "Z", "Form", "12"};
    std::mt19937 random(77);
    for (int round = 0; round < 5000; ++round) {
        const std::string before = RandomIniBytes(random);
        // The value contains NUL and 0xFF, so the write is checked on bytes that are not text.
        const std::string after = SetIniValue(before, "Form", "X", "4\x00\xff"s);
        // Reading back with different case also confirms the lookup ignores ASCII case.
        ASSERT_EQ(FindIniValue(after, "form", "x"), "4\x00\xff"s) << testing::PrintToString(before);
        for (auto section : sections) {
            for (auto key : keys) {
                if (section == "Form" && key == "X") continue;
                ASSERT_EQ(FindIniValue(after, section, key), FindIniValue(before, section, key))
                    << section << "/" << key << " in " << testing::PrintToString(before);
            }
        }
    }
}

} // namespace
} // namespace calc
