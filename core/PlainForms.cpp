/*
 * Brings typed or pasted text to the plain forms the number reading takes. White space at both
 * ends is cut, full-width digits, point, comma and signs and U+2212 become ASCII, and the caret is
 * moved to match.
 */
#include "PlainForms.h"

#include <algorithm>

namespace calc
{
namespace
{

// Unicode's White_Space characters.
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

char32_t PlainForm(char32_t c)
{
    // The full-width block U+FF01..U+FF5E mirrors ASCII U+0021..U+007E.
    constexpr char32_t kFullWidthOffset = 0xFF01 - 0x21;
    const bool fullWidthDigit = c >= U'０' && c <= U'９';
    if (fullWidthDigit || c == U'．' || c == U'，' || c == U'＋' || c == U'－')
        return c - kFullWidthOffset;
    if (c == U'−') return U'-';
    return c;
}

} // namespace

EditedText PlainForms(std::u32string_view text, std::size_t caret)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    EditedText plain;
    plain.text.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) plain.text += PlainForm(text[i]);
    // A caret inside the cut white space goes to the nearer end: with 2 leading spaces, caret 1
    // becomes 0.
    plain.caret = std::clamp(caret, begin, end) - begin;
    return plain;
}

} // namespace calc
