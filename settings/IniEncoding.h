#pragma once
// Turns the placement file's bytes into the text the line machinery reads, and back. A file that
// starts with a UTF-16 byte-order mark is decoded to UTF-8; any other file is its own text.
// Knows nothing about lines, sections or keys.
#include <optional>
#include <string>
#include <string_view>

namespace calc
{

enum class IniEncoding {
    Bytes,             // no UTF-16 mark: the bytes are the text
    Utf16LittleEndian, // starts with FF FE
    Utf16BigEndian,    // starts with FE FF
};

struct IniText {
    IniEncoding encoding = IniEncoding::Bytes;
    std::string text; // UTF-8 without the UTF-16 mark, for a UTF-16 file
};

// A surrogate without its partner is kept as its own three-byte sequence (ED A0 80 …
// ED BF BF), so every code unit comes back on encoding. UTF-16 bytes of odd number cannot
// come back whole: nullopt.
std::optional<IniText> DecodeIniBytes(std::string_view bytes);

// Whether EncodeIniBytes can take this text: always for Bytes; for UTF-16, UTF-8 with
// lone surrogates allowed as above.
bool CanEncode(IniEncoding encoding, std::string_view text);

// The file's bytes for the text, with the mark for UTF-16. Text CanEncode refuses throws
// std::invalid_argument.
std::string EncodeIniBytes(IniEncoding encoding, std::string_view text);

} // namespace calc
