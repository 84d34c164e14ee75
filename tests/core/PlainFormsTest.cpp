/*
 * Tests PlainForms, which turns full-width digits, point, comma and signs and the minus sign into
 * ASCII and strips white space and line breaks around the number. Space inside the number and
 * other full-width letters and signs stay as they are. Each row also gives a caret, counted in
 * code points, and the caret it should move to in the plain text. Both texts are compared after
 * encoding with Utf8.
 */
#include "PlainForms.h"

#include <gtest/gtest.h>

#include <string>

namespace calc
{
namespace
{

// Picks the byte count from the code point's size: one byte below 0x80, two below 0x800, three
// below 0x10000, four above. For example, U+3000 gives E3 80 80.
std::string Utf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(PlainForms, NumberFormsBecomeAsciiAndSurroundingSpaceGoes)
{
    struct Case {
        const char* row;
        std::u32string text;
        std::size_t caret;
        std::u32string plain;
        std::size_t plainCaret;
    };
    // Removed leading characters before the caret shift it left: "  12" with caret 3 gives 1. A
    // caret inside the leading space goes to 0, and one in the trailing space goes to the end of
    // the plain text.
    for (const Case& c : {
             Case{"full-width digits, as an input method commits them", U"１２", 2, U"12", 2},
             Case{"every full-width digit", U"０１２３４５６７８９", 5, U"0123456789", 5},
             Case{"full-width point, comma, plus and minus", U"＋１．５，－", 3, U"+1.5,-", 3},
             Case{"the minus sign", U"−3", 1, U"-3", 1},
             Case{"the full-width minus", U"－３", 2, U"-3", 2},
             Case{"a spreadsheet cell's line break", U"12\n", 3, U"12", 2},
             Case{"a Windows line break", U"12\r\n", 4, U"12", 2},
             Case{"a trailing space, the caret before it", U"12 ", 2, U"12", 2},
             Case{"a trailing tab", U"12\t", 3, U"12", 2},
             Case{"a leading space, the caret after the digits", U" 12", 3, U"12", 2},
             Case{"a leading space, the caret inside the digits", U"  12", 3, U"12", 1},
             Case{"the caret inside the leading space", U"  12", 1, U"12", 0},
             Case{"the ideographic space", U"\u3000１２\u3000", 3, U"12", 2},
             Case{"a no-break space and a line separator", U"\u00A012\u2028", 0, U"12", 0},
             Case{"only white space", U" \t\n\u3000", 2, U"", 0},
             Case{"empty", U"", 0, U"", 0},
             Case{"grouping inside the number stays", U" 1 234 ", 7, U"1 234", 5},
             Case{"a thin grouping space inside stays", U"1\u202F234", 2, U"1\u202F234", 2},
             Case{"plain text unchanged", U"1.5e-3", 4, U"1.5e-3", 4},
             Case{"other full-width letters and signs stay", U"１ｅ５＝", 4, U"1ｅ5＝", 4},
             Case{"the hyphen and the ideographic full stop stay", U"‐1。5", 1, U"‐1。5", 1},
             Case{"a character beyond the BMP stays", U"１😀", 2, U"1😀", 2},
         }) {
        SCOPED_TRACE(c.row);
        const EditedText plain = PlainForms(c.text, c.caret);
        // The u32string values are compared as UTF-8 byte strings, so a mismatch is reported as
        // ordinary std::string text.
        EXPECT_EQ(Utf8(plain.text), Utf8(c.plain));
        EXPECT_EQ(plain.caret, c.plainCaret);
    }
}

} // namespace
} // namespace calc
