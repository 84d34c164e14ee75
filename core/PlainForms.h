#pragma once
// What a user types or pastes into the display, in the plain forms the number reading takes:
// an input method commits full-width digits, a web page writes the minus sign U+2212, and a
// spreadsheet cell comes with its line break. Only what surely belongs to a number changes;
// anything else is left for the reading to judge.
#include <cstddef>
#include <string>
#include <string_view>

namespace calc
{

struct EditedText {
    std::u32string text;
    std::size_t caret = 0; // in characters, from the start of text
};

// Full-width digits, point, comma, plus and minus, U+2212 and U+FF0D become their ASCII
// forms, and white space (Unicode's, the ideographic space included) before and after the
// text goes. caret is where the caret stood in text; the result's caret stands between the
// same two characters, or at the nearer end of what is left.
EditedText PlainForms(std::u32string_view text, std::size_t caret);

} // namespace calc
