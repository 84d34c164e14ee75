// The settings file as the calculator saves its window placement, on arbitrary file bytes.
// The first 16 bytes are the four values (native int32) for X, Y, W and H; the rest is the
// file. After the four writes and the one update the values must read back from a fresh
// TIniFile, and every line of the old text must still be there, in order, with only the four
// values changed. A UTF-16 file is compared as the text it decodes to, and must come back in
// its own encoding; one that cannot be decoded must be refused and left as it was.
// One input in sixteen, picked by a hash of its bytes, goes through a real file, replaced
// atomically in a RAM folder without syncs, and nothing may be left beside it; every other
// input goes through bytes held in memory, where the reading, editing and encoding are the
// same and run many times faster than any file system call allows.
#include "AtomicFile.h"
#include "FileBytes.h"
#include "FolderListing.h"
#include "FuzzCheck.h"
#include "IniLines.h"
#include "IniValues.h"
#include "ProfileEncoding.h"
#include "ProfileStorage.h"
#include "TIniFile.h"
#include "TempFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// Each old line in order, as the new file must show it: the value of the first X, Y, W and
// H in the first [Form] section replaced, everything else byte for byte. Returns the number
// of lines the writes have to add (missing keys, and the header when there is no section).
std::size_t ExpectedOldLines(std::string_view old, const calc::IniDocument& document,
                             const std::array<std::string, 4>& values,
                             std::vector<std::string>& expected)
{
    const auto& lines = document.lines;
    for (const calc::IniLine& line : lines) expected.emplace_back(Content(old, line));
    std::size_t header = 0;
    const auto name = [&](const calc::IniLine& line) {
        return old.substr(line.nameBegin, line.nameEnd - line.nameBegin);
    };
    while (header < lines.size() && !(lines[header].kind == calc::IniLineKind::Section &&
                                      SameNameIgnoringCase(name(lines[header]), "Form")))
        ++header;
    if (header == lines.size()) return 1 + kKeys.size();
    std::array<bool, 4> found{};
    for (std::size_t i = header + 1;
         i < lines.size() && lines[i].kind != calc::IniLineKind::Section; ++i) {
        if (lines[i].kind != calc::IniLineKind::Key) continue;
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            if (found[k] || !SameNameIgnoringCase(name(lines[i]), kKeys[k])) continue;
            found[k] = true;
            const calc::IniLine& line = lines[i];
            expected[i] = std::string(old.substr(line.begin, line.valueBegin - line.begin)) +
                          values[k] +
                          std::string(old.substr(line.valueEnd, line.end - line.valueEnd));
        }
    }
    std::size_t added = 0;
    for (const bool f : found) added += f ? 0 : 1;
    return added;
}

void CheckLinesKept(std::string_view old, std::string_view now,
                    const std::array<std::string, 4>& values)
{
    const calc::IniDocument before = calc::ParseIni(old);
    const calc::IniDocument after = calc::ParseIni(now);
    const auto context = [&] { return "file " + Escaped(old) + " became " + Escaped(now); };
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    FUZZ_EXPECT(old.starts_with(kUtf8Mark) == now.starts_with(kUtf8Mark),
                context() + ": byte-order mark changed");

    std::vector<std::string> expected;
    const std::size_t added = ExpectedOldLines(old, before, values, expected);
    // An added line is "[Form]" or one of the keys with its value, nothing else.
    const auto isAddedLine = [&](std::string_view content) {
        if (content == "[Form]") return true;
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            if (content == std::string(kKeys[k]) + "=" + values[k]) return true;
        return false;
    };
    std::size_t j = 0;
    std::size_t extra = 0;
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
        const calc::IniLine& line = before.lines[i];
        // A last line without a line ending may get one when lines are added after it.
        const auto matches = [&](const calc::IniLine& candidate) {
            return Content(now, candidate) == expected[i] &&
                   (!line.hasLineEnding || Ending(now, candidate) == Ending(old, line));
        };
        for (; j < after.lines.size() && !matches(after.lines[j]); ++j, ++extra) {
            FUZZ_EXPECT(isAddedLine(Content(now, after.lines[j])),
                        context() + ": unexpected line " + Escaped(Content(now, after.lines[j])));
        }
        FUZZ_EXPECT(j < after.lines.size(), context() + ": old line " + std::to_string(i + 1) +
                                                " " + Escaped(expected[i]) +
                                                " lost, changed or moved");
        ++j;
    }
    for (; j < after.lines.size(); ++j, ++extra) {
        FUZZ_EXPECT(isAddedLine(Content(now, after.lines[j])),
                    context() + ": unexpected line " + Escaped(Content(now, after.lines[j])));
    }
    FUZZ_EXPECT(extra == added, context() + ": " + std::to_string(extra) +
                                    " lines added, expected " + std::to_string(added));
    FUZZ_EXPECT(before.contentEnd == old.size() || now.ends_with('\x1A'),
                context() + ": the end-of-file mark is no longer last");
}

// One file's bytes in memory.
class MemoryStorage final : public calc::ProfileStorage
{
public:
    calc::StoredBytes Read(const std::string&, std::string& bytes) const override
    {
        bytes = held;
        return calc::StoredBytes::Read;
    }
    void Replace(const std::string&, std::string_view bytes) const override { held = bytes; }

    mutable std::string held;
};

// The file the input is written to, in memory or on disk, with the same calls for both.
class Store
{
public:
    Store(bool onDisk, const std::string& path) : onDisk_(onDisk), path_(path) {}
    const calc::ProfileStorage& storage() const { return onDisk_ ? calc::FileStorage() : memory_; }
    void Write(std::string_view bytes)
    {
        if (onDisk_)
            WriteBytes(path_, bytes);
        else
            memory_.held = bytes;
    }
    std::string bytes() const { return onDisk_ ? ReadBytes(path_) : memory_.held; }

private:
    bool onDisk_;
    const std::string& path_;
    MemoryStorage memory_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder for the whole run, under TMPDIR (scripts/fuzz.sh puts it in RAM).
    static const TempFolder kFolder;
    static const std::string kPath = kFolder / "settings.ini";
    static const bool unsynced = (calc::SetDiskSync(false), true);
    (void)unsynced;
    std::array<std::int32_t, 4> numbers{};
    if (size < sizeof numbers) return 0;
    std::memcpy(numbers.data(), data, sizeof numbers);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + sizeof numbers,
                                 size - sizeof numbers);
    std::array<std::string, 4> values;
    for (std::size_t k = 0; k < kKeys.size(); ++k) values[k] = std::to_string(numbers[k]);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool onDisk = std::hash<std::string_view>{}(input) % 16 == 0;
    Store store(onDisk, kPath);
    store.Write(bytes);
    const std::optional<calc::ProfileText> decoded = calc::DecodeProfileBytes(bytes);
    if (!decoded) {
        bool refused = false;
        try {
            calc::TIniFile ini(kPath, store.storage());
            ini.WriteInteger("Form", "X", numbers[0]);
        } catch (const calc::IniWriteError&) {
            refused = true;
        }
        FUZZ_EXPECT(refused, "undecodable file " + Escaped(bytes) + " was not refused");
        FUZZ_EXPECT(store.bytes() == bytes, "undecodable file " + Escaped(bytes) + " changed");
        return 0;
    }
    const std::string_view old = decoded->text;
    try {
        calc::TIniFile ini(kPath, store.storage());
        FUZZ_EXPECT(ini.text() == old,
                    "TIniFile read " + Escaped(ini.text()) + " from " + Escaped(bytes));
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            ini.WriteInteger("Form", kKeys[k], numbers[k]);
        FUZZ_EXPECT(store.bytes() == bytes,
                    "file " + Escaped(bytes) + " changed before the update");
        ini.UpdateFile();
    } catch (const std::exception& e) {
        FuzzFailure("writing the placement does not throw",
                    "file " + Escaped(bytes) + ": " + e.what());
    }
    const std::string nowBytes = store.bytes();
    const std::optional<calc::ProfileText> reread = calc::DecodeProfileBytes(nowBytes);
    FUZZ_EXPECT(reread && reread->encoding == decoded->encoding,
                "file " + Escaped(bytes) + " saved as " + Escaped(nowBytes) +
                    " in another encoding");
    const std::string_view now = reread->text;

    // The file is exactly what the pure edits make of the old text, and nothing is left over.
    std::string edited(old);
    for (std::size_t k = 0; k < kKeys.size(); ++k)
        edited = calc::SetIniValue(edited, "Form", kKeys[k], values[k]);
    FUZZ_EXPECT(nowBytes == calc::EncodeProfileBytes(decoded->encoding, edited),
                "file " + Escaped(bytes) + " saved as " + Escaped(nowBytes) + ", edits give " +
                    Escaped(edited));
    if (onDisk) {
        const std::vector<std::string> entries = FolderListing(kFolder.path());
        FUZZ_EXPECT(entries.size() == 1 && entries[0] == "settings.ini",
                    "files left beside the settings file");
    }

    const calc::TIniFile fresh(kPath, store.storage());
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const auto context = [&] {
            return "file " + Escaped(old) + " saved as " + Escaped(now) + ": key " +
                   std::string(kKeys[k]);
        };
        // The file's bytes were checked above; this reads them back as the program does.
        FUZZ_EXPECT(fresh.ReadInteger("Form", kKeys[k], ~numbers[k]) == numbers[k],
                    context() + " does not read back " + values[k]);
    }
    CheckLinesKept(old, now, values);
    return 0;
}
