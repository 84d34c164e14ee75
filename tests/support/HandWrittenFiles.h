#pragma once
// Placement files as people write them by hand or other programs' settings services leave
// them: one table that every layer runs, from the text edits to the running program. Each
// file is read for its four values; saving all four must change only those values and add
// the missing keys, keeping every other byte (for UTF-16, every other character).
#include "Utf16Bytes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum class FileEncoding { Bytes, Utf16Little, Utf16Big };

using Placement = std::array<int, 4>; // X, Y, W, H

// The keys in the order of a Placement, and what a missing one reads as: the top-left
// corner and the window's default size.
inline constexpr std::array<std::string_view, 4> kPlacementKeys = {"X", "Y", "W", "H"};
inline constexpr Placement kPlacementDefaults = {0, 0, 320, 240};

struct HandWrittenFile {
    const char* name;
    FileEncoding encoding;
    std::u16string before; // the file's characters; for Bytes, each one byte
    Placement values;      // as read, a missing key as its default
    std::u16string after;  // once a placement is saved: "{X}" … "{H}" stand for its values
};

inline std::string BytesOf(std::u16string_view text, FileEncoding encoding)
{
    if (encoding != FileEncoding::Bytes) {
        return Utf16Bytes(text, encoding == FileEncoding::Utf16Big);
    }
    std::string bytes;
    for (const char16_t unit : text) bytes += static_cast<char>(unit);
    return bytes;
}

inline std::string BytesBefore(const HandWrittenFile& file)
{
    return BytesOf(file.before, file.encoding);
}

inline std::string BytesAfter(const HandWrittenFile& file, const Placement& saved)
{
    std::u16string text = file.after;
    for (std::size_t k = 0; k < kPlacementKeys.size(); ++k) {
        const std::u16string mark = u"{" + std::u16string(1, kPlacementKeys[k][0]) + u"}";
        const std::string digits = std::to_string(saved[k]);
        const std::u16string value(digits.begin(), digits.end());
        for (std::size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), value);
        }
    }
    return BytesOf(text, file.encoding);
}

// Every file holds X, Y and W, so the running program opens where it says.
inline const std::vector<HandWrittenFile>& HandWrittenFiles()
{
    static const std::vector<HandWrittenFile> kFiles = {
        {"header with trailing text",
         FileEncoding::Bytes,
         u"[Form] ; saved by hand\nX=300\nY=200\nW=400\n",
         {300, 200, 400, 240},
         u"[Form] ; saved by hand\nX={X}\nY={Y}\nW={W}\nH={H}\n"},
        {"quoted values",
         FileEncoding::Bytes,
         u"[Form]\nX=\"300\"\nY='200'\nW=\"400\"\nH='0x12C'\n",
         {300, 200, 400, 300},
         u"[Form]\nX={X}\nY={Y}\nW={W}\nH={H}\n"},
        {"UTF-16 little-endian, lone surrogate, no final line ending",
         FileEncoding::Utf16Little,
         u"; 電卓 \xD800 \U0001F5A9\r\n[Form]\r\nX=300\r\nY=200\r\nW=400",
         {300, 200, 400, 240},
         u"; 電卓 \xD800 \U0001F5A9\r\n[Form]\r\nX={X}\r\nY={Y}\r\nW={W}\r\nH={H}"},
        {"UTF-16 big-endian, lone surrogate, a section after the placement",
         FileEncoding::Utf16Big,
         u"[Other]\nK=\xDC00値\n[Form]\nW=400\nX=300\nY=200\n[電卓]\n",
         {300, 200, 400, 240},
         u"[Other]\nK=\xDC00値\n[Form]\nW={W}\nX={X}\nY={Y}\nH={H}\n[電卓]\n"},
        {"lone CR line endings",
         FileEncoding::Bytes,
         u"[Form]\rX=300\rY=200\rW=400\r",
         {300, 200, 400, 240},
         u"[Form]\rX={X}\rY={Y}\rW={W}\rH={H}\r"},
        {"end-of-file mark",
         FileEncoding::Bytes,
         u"; kept\r\n[Form]\r\nX=300\r\nY=200\r\nW=400\r\n\x1A",
         {300, 200, 400, 240},
         u"; kept\r\n[Form]\r\nX={X}\r\nY={Y}\r\nW={W}\r\nH={H}\r\n\x1A"},
    };
    return kFiles;
}
