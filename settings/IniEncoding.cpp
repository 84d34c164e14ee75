/*
 * Converts between placement-file bytes and UTF-8 text. DecodeIniBytes turns a file marked as
 * UTF-16 (either byte order) into UTF-8 and passes any other file through unchanged.
 * EncodeIniBytes walks the UTF-8 back into 16-bit units through ForEachUnit and NextCode.
 * CanEncode runs the same walk without output, so it accepts exactly the text EncodeIniBytes
 * takes. Lone surrogates travel as three-byte sequences both ways, which keeps every code unit of
 * a decoded file.
 */
#include "IniEncoding.h"

#include <cstdint>
#include <stdexcept>

namespace calc
{
namespace
{

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

std::uint32_t ByteAt(std::string_view bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the shortest form for 0 to 0x10FFFF; surrogates get three bytes like any other value
// below 0x10000. Example: 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    const auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// Reads one UTF-8 sequence at i (surrogates allowed) and advances i; nullopt for bytes that
// are no such sequence, overlong forms included.
std::optional<std::uint32_t> NextCode(std::string_view text, std::size_t& i)
{
    const std::uint32_t lead = ByteAt(text, i);
    int length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Callers keep i below the size, so this subtraction cannot wrap.
    if (text.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
    for (int k = 1; k < length; ++k) {
        const std::uint32_t next = ByteAt(text, i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    // least rejects overlong forms: E0 80 80 builds 0, which is below 0x800.
    if (code < least || code > 0x10FFFF) return std::nullopt;
    i += static_cast<std::size_t>(length);
    return code;
}

template <class Unit> bool ForEachUnit(std::string_view text, Unit&& unit)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto code = NextCode(text, i);
        if (!code) return false;
        if (*code < 0x10000) {
            unit(*code);
        } else {
            // Example: 0x1F600 minus 0x10000 is 0xF600, giving the units D83D and DE00.
            unit(0xD800 + ((*code - 0x10000) >> 10));
            unit(0xDC00 + ((*code - 0x10000) & 0x3FF));
        }
    }
    return true;
}

} // namespace

std::optional<IniText> DecodeIniBytes(std::string_view bytes)
{
    IniText result;
    if (bytes.starts_with(kLittleEndianMark)) {
        result.encoding = IniEncoding::Utf16LittleEndian;
    } else if (bytes.starts_with(kBigEndianMark)) {
        result.encoding = IniEncoding::Utf16BigEndian;
    } else {
        result.text = bytes;
        return result;
    }
    // The length counts the mark too, so one stray final byte fails the whole decode.
    if (bytes.size() % 2 != 0) return std::nullopt;
    const bool big = result.encoding == IniEncoding::Utf16BigEndian;
    const auto unitAt = [&](std::size_t i) {
        return big ? ByteAt(bytes, i) << 8 | ByteAt(bytes, i + 1)
                   : ByteAt(bytes, i + 1) << 8 | ByteAt(bytes, i);
    };
    result.text.reserve(bytes.size());
    // Starts at 2 to skip the mark, which is not kept in the text.
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        const std::uint32_t unit = unitAt(i);
        // A high surrogate joins only the unit right after it: D83D DE00 becomes 0x10000 + 0xF400
        // + 0x200 = 0x1F600. A high surrogate at the end, or before anything else, is written
        // alone.
        if (IsHighSurrogate(unit) && i + 2 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            AppendUtf8(result.text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(result.text, unit);
        }
    }
    return result;
}

bool CanEncode(IniEncoding encoding, std::string_view text)
{
    return encoding == IniEncoding::Bytes || ForEachUnit(text, [](std::uint32_t) {});
}

std::string EncodeIniBytes(IniEncoding encoding, std::string_view text)
{
    if (encoding == IniEncoding::Bytes) return std::string(text);
    const bool big = encoding == IniEncoding::Utf16BigEndian;
    std::string bytes(big ? kBigEndianMark : kLittleEndianMark);
    // Each UTF-8 byte yields at most two output bytes, so the output never grows past this.
    bytes.reserve(2 + text.size() * 2);
    const auto unit = [&](std::uint32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        const char pair[2] = {big ? high : low, big ? low : high};
        bytes.append(pair, 2);
    };
    // The throw discards the partly built bytes, so no half-encoded result reaches the caller.
    if (!ForEachUnit(text, unit)) throw std::invalid_argument("text that is not UTF-8");
    return bytes;
}

} // namespace calc
