/*
 * Tests DecodeIniBytes, EncodeIniBytes and CanEncode. Decoding only switches to UTF-16 when the
 * bytes start with a UTF-16 byte-order mark; every other input stays as bytes. UTF-16 is turned
 * into UTF-8 text without the mark. Re-encoding each decoded result with its own encoding must
 * give back exactly the original bytes. The three tests use a table of marked and unmarked inputs,
 * random code units in both byte orders, and malformed UTF-8 that UTF-16 encoding must refuse.
 */
#include "IniEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{
namespace
{

using namespace std::string_literals;

TEST(Encoding, OnlyAUtf16MarkChangesTheEncoding)
{
    struct Case {
        std::string bytes;
        IniEncoding encoding;
        std::string text;
    };
    // A UTF-8 mark stays plain bytes. Only the first UTF-16 mark is consumed, and a second one
    // decodes as text. A surrogate pair becomes one four-byte UTF-8 sequence.
    const Case cases[] = {
        {"[Form]\n", IniEncoding::Bytes, "[Form]\n"},
        {"\xEF\xBB\xBFX=1", IniEncoding::Bytes, "\xEF\xBB\xBFX=1"},
        {"X\0=\0"s, IniEncoding::Bytes, "X\0=\0"s}, // no mark, no guess
        {"\xFF\xFEX\0=\0"s, IniEncoding::Utf16LittleEndian, "X="},
        {"\xFE\xFF\0X\0="s, IniEncoding::Utf16BigEndian, "X="},
        {"\xFF\xFE\xFF\xFE", IniEncoding::Utf16LittleEndian,
         "\xEF\xBB\xBF"}, // a second mark is text
        {"\xFE\xFF\x30\x02\xD8\x3D\xDE\x00"s, IniEncoding::Utf16BigEndian,
         "\xE3\x80\x82\xF0\x9F\x98\x80"},
        {"\xFF\xFE", IniEncoding::Utf16LittleEndian, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto decoded = DecodeIniBytes(c.bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->encoding, c.encoding);
        EXPECT_EQ(decoded->text, c.text);
        // The round trip must rebuild the mark and the byte order from the encoding alone.
        EXPECT_EQ(EncodeIniBytes(decoded->encoding, decoded->text), c.bytes);
    }
    // An odd byte count after the mark leaves half a code unit, and decoding then gives no value.
    EXPECT_EQ(DecodeIniBytes("\xFF\xFEX"), std::nullopt) << "half a code unit";
    EXPECT_EQ(DecodeIniBytes("\xFE\xFF\0X\0"s), std::nullopt);
}

// Any code units, lone surrogates included, come back as they were in both byte orders.
TEST(Encoding, RandomCodeUnitsSurviveDecodingAndEncoding)
{
    std::mt19937 random(16);
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::uniform_int_distribution<int> surrogate(0xD800, 0xDFFF);
    for (int round = 0; round < 5000; ++round) {
        // Odd rounds use the big-endian mark and put the high byte first; even rounds use
        // little-endian.
        std::string bytes = round % 2 ? "\xFE\xFF" : "\xFF\xFE";
        for (int n = length(random); n > 0; --n) {
            // kind is drawn up to twice. Surrogates come 1/4 of the time, 'A' 3/4 x 1/4 = 3/16,
            // and any unit the remaining 9/16.
            const int u = kind(random) == 0   ? surrogate(random)
                          : kind(random) == 1 ? 'A'
                                              : unit(random);
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            bytes += round % 2 ? high : low;
            bytes += round % 2 ? low : high;
        }
        const auto decoded = DecodeIniBytes(bytes);
        ASSERT_TRUE(decoded.has_value());
        // The decoded text must still be encodable even when it holds lone surrogates.
        ASSERT_TRUE(CanEncode(decoded->encoding, decoded->text));
        ASSERT_EQ(EncodeIniBytes(decoded->encoding, decoded->text), bytes)
            << testing::PrintToString(bytes);
    }
}

TEST(Encoding, Utf16RefusesTextThatIsNotUtf8)
{
    // Stray continuation bytes, overlong forms, cut-off sequences and code points beyond the
    // Unicode range.
    for (const std::string_view text :
         {"\xFF", "\x80", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE3\x81", "\xF4\x90\x80\x80",
          "\xF5\x80\x80\x80", "a\xE3\x81"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_FALSE(CanEncode(IniEncoding::Utf16LittleEndian, text));
        // Bytes encoding accepts any text, valid UTF-8 or not.
        EXPECT_TRUE(CanEncode(IniEncoding::Bytes, text));
        EXPECT_THROW(EncodeIniBytes(IniEncoding::Utf16BigEndian, text), std::invalid_argument);
    }
}

} // namespace
} // namespace calc
