// The placement file's text as the calculator saves its window placement, on arbitrary file
// bytes, all in memory. The first 16 bytes are the four values (native int32) for X, Y, W and
// H; the rest is the file. The bytes are decoded, the four values set and the text encoded
// again, as a save does; the result must decode in the file's own encoding, read back the four
// values, and have exactly the lines the rule below gives, each ending as that rule says. A
// UTF-16 file is compared as the text it decodes to; only UTF-16 of an odd byte count may be
// refused, and any file that is not changed must encode back to its own bytes.
#include "FuzzCheck.h"
#include "IniDocument.h"
#include "IniEncoding.h"
#include "IniValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

constexpr std::array<std::string_view, 4> kKeys = {"X", "Y", "W", "H"};

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Content(std::string_view text, const calc::IniLine& line)
{
    return text.substr(line.begin, line.end - line.begin);
}

std::string_view Ending(std::string_view text, const calc::IniLine& line)
{
    return text.substr(line.end, line.next - line.end);
}

// The lines the new file must have, in order: every old line, with the value of the first X,
// Y, W and H of the first [Form] section replaced; the keys that were missing, as "key=value"
// in that order, right after that section's last line that is neither blank nor a comment
// (its header when there is none); or, when there is no such section, "[Form]" and the four
// keys after the last line. Written from that rule alone, not from the code under test.
struct Expectation {
    std::vector<std::string_view> contents; // views of the old text or of owned
    std::size_t addedAt = 0;                // where the added lines start
    std::size_t added = 0;
    std::array<std::string, 9> owned; // changed and added lines
};

void Expect(std::string_view old, const calc::IniDocument& before,
            const std::array<std::string, 4>& values, Expectation& expected)
{
    const auto& lines = before.lines;
    const auto name = [&](const calc::IniLine& line) {
        return old.substr(line.nameBegin, line.nameEnd - line.nameBegin);
    };
    expected.contents.clear();
    expected.contents.reserve(lines.size() + 1 + kKeys.size());
    for (const calc::IniLine& line : lines) expected.contents.push_back(Content(old, line));
    std::size_t owned = 0;
    const auto add = [&](std::string line) {
        expected.owned[owned] = std::move(line);
        return std::string_view(expected.owned[owned++]);
    };

    std::size_t header = 0;
    while (header < lines.size() && !(lines[header].kind == calc::IniLineKind::Section &&
                                      SameNameIgnoringCase(name(lines[header]), "Form")))
        ++header;
    std::vector<std::string_view> addedLines;
    if (header == lines.size()) {
        expected.addedAt = lines.size();
        addedLines.push_back("[Form]");
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            addedLines.push_back(add(std::string(kKeys[k]) + "=" + values[k]));
    } else {
        std::array<bool, 4> found{};
        std::size_t anchor = header;
        for (std::size_t i = header + 1;
             i < lines.size() && lines[i].kind != calc::IniLineKind::Section; ++i) {
            const calc::IniLine& line = lines[i];
            if (line.kind != calc::IniLineKind::Blank && line.kind != calc::IniLineKind::Comment)
                anchor = i;
            if (line.kind != calc::IniLineKind::Key) continue;
            for (std::size_t k = 0; k < kKeys.size(); ++k) {
                if (found[k] || !SameNameIgnoringCase(name(line), kKeys[k])) continue;
                found[k] = true;
                expected.contents[i] = add(
                    std::string(old.substr(line.begin, line.valueBegin - line.begin)) + values[k] +
                    std::string(old.substr(line.valueEnd, line.end - line.valueEnd)));
            }
        }
        expected.addedAt = anchor + 1;
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            if (!found[k]) addedLines.push_back(add(std::string(kKeys[k]) + "=" + values[k]));
    }
    expected.added = addedLines.size();
    expected.contents.insert(expected.contents.begin() +
                                 static_cast<std::ptrdiff_t>(expected.addedAt),
                             addedLines.begin(), addedLines.end());
}

void CheckLinesKept(std::string_view old, std::string_view now,
                    const std::array<std::string, 4>& values)
{
    // Kept from input to input, with the room they have grown to.
    static calc::IniDocument before;
    static calc::IniDocument after;
    static Expectation expected;
    calc::ParseIni(old, before);
    calc::ParseIni(now, after);
    const auto context = [&] { return "file " + Escaped(old) + " became " + Escaped(now); };
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    FUZZ_EXPECT(old.starts_with(kUtf8Mark) == now.starts_with(kUtf8Mark),
                context() + ": byte-order mark changed");
    FUZZ_EXPECT(before.contentEnd == old.size() || now.ends_with('\x1A'),
                context() + ": the end-of-file mark is no longer last");

    Expect(old, before, values, expected);
    FUZZ_EXPECT(after.lines.size() == expected.contents.size(),
                context() + ": " + std::to_string(after.lines.size()) + " lines, expected " +
                    std::to_string(expected.contents.size()));
    for (std::size_t j = 0; j < after.lines.size(); ++j) {
        FUZZ_EXPECT(Content(now, after.lines[j]) == expected.contents[j],
                    context() + ": line " + std::to_string(j + 1) + " is " +
                        Escaped(Content(now, after.lines[j])) + ", expected " +
                        Escaped(expected.contents[j]));
    }

    // An old line keeps its line ending. Any other line but the last takes the text's first
    // line ending (a lone CR may become CRLF, so that it cannot join a LF after it); the last
    // line ends as the old last line did.
    const auto isAdded = [&](std::size_t j) {
        return j >= expected.addedAt && j < expected.addedAt + expected.added;
    };
    for (std::size_t j = 0; j < after.lines.size(); ++j) {
        const std::string_view ending = Ending(now, after.lines[j]);
        const auto where = [&] {
            return context() + ": line " + std::to_string(j + 1) + " ends in " + Escaped(ending);
        };
        if (j + 1 == after.lines.size()) {
            const bool ended = before.lines.empty() || before.lines.back().hasLineEnding;
            FUZZ_EXPECT(after.lines[j].hasLineEnding == ended, where());
        }
        const std::size_t i = j < expected.addedAt ? j : j - expected.added;
        if (!isAdded(j) && before.lines[i].hasLineEnding) {
            FUZZ_EXPECT(ending == Ending(old, before.lines[i]), where());
        } else if (j + 1 < after.lines.size()) {
            FUZZ_EXPECT(ending == before.lineEnding ||
                            (before.lineEnding == "\r" && ending == "\r\n"),
                        where());
        }
    }
}

} // namespace

// Every allocation here is a few hundred bytes at most, so a quarantine of 10 MB still holds the
// frees of thousands of inputs; the default 256 MB kept every allocation on fresh pages, and
// their first touch took a fifth of each run.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=10";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::int32_t, 4> numbers{};
    if (size < sizeof numbers) return 0;
    std::memcpy(numbers.data(), data, sizeof numbers);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + sizeof numbers,
                                 size - sizeof numbers);
    std::array<std::string, 4> values;
    for (std::size_t k = 0; k < kKeys.size(); ++k) values[k] = std::to_string(numbers[k]);

    const std::optional<calc::IniText> decoded = calc::DecodeIniBytes(bytes);
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    FUZZ_EXPECT(decoded.has_value() == !(utf16 && bytes.size() % 2 != 0),
                "file " + Escaped(bytes) + (decoded ? " decoded" : " refused"));
    if (!decoded) return 0;
    const std::string_view old = decoded->text;
    FUZZ_EXPECT(calc::EncodeIniBytes(decoded->encoding, old) == bytes,
                "file " + Escaped(bytes) + " does not encode back to itself");

    std::string now;
    std::string nowBytes;
    try {
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            now = calc::SetIniValue(k == 0 ? old : now, "Form", kKeys[k], values[k]);
        nowBytes = calc::EncodeIniBytes(decoded->encoding, now);
    } catch (const std::exception& e) {
        FuzzFailure("writing the placement does not throw",
                    "file " + Escaped(bytes) + ": " + e.what());
    }
    const std::optional<calc::IniText> reread = calc::DecodeIniBytes(nowBytes);
    FUZZ_EXPECT(reread && reread->encoding == decoded->encoding && reread->text == now,
                "file " + Escaped(bytes) + " saved as " + Escaped(nowBytes) +
                    " does not decode to its text in its own encoding");

    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        FUZZ_EXPECT(calc::ReadIniInteger(now, "Form", kKeys[k]) == numbers[k],
                    "file " + Escaped(old) + " saved as " + Escaped(now) + ": key " +
                        std::string(kKeys[k]) + " does not read back " + values[k]);
    }
    CheckLinesKept(old, now, values);
    return 0;
}
