// The settings file as the calculator saves its window placement, on arbitrary file bytes.
// The first 16 bytes are the four values (native int32) for X, Y, W and H; the rest is the
// file. After the four writes and the one update the values must read back from a fresh
// TIniFile, and the file must have exactly the lines the rule below gives, each ending as
// that rule says. A UTF-16 file is compared as the text it decodes to, and must come back in
// its own encoding; one that cannot be decoded must be refused and left as it was.
// One input in sixteen, picked by a hash of its bytes, goes through a real file, replaced
// atomically in a RAM folder without syncs, and nothing may be left beside it; every other
// input goes through bytes held in memory, where the reading, editing and encoding are the
// same and run many times faster than any file system call allows.
#include "AtomicFile.h"
#include "FileBytes.h"
#include "FolderListing.h"
#include "FuzzCheck.h"
#include "IniDocument.h"
#include "IniValues.h"
#include "PlacementEncoding.h"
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
    const calc::IniDocument before = calc::ParseIni(old);
    const calc::IniDocument after = calc::ParseIni(now);
    const auto context = [&] { return "file " + Escaped(old) + " became " + Escaped(now); };
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    FUZZ_EXPECT(old.starts_with(kUtf8Mark) == now.starts_with(kUtf8Mark),
                context() + ": byte-order mark changed");
    FUZZ_EXPECT(before.contentEnd == old.size() || now.ends_with('\x1A'),
                context() + ": the end-of-file mark is no longer last");

    Expectation expected;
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
    // Valid until the next call.
    const std::string& bytes()
    {
        if (!onDisk_) return memory_.held;
        read_ = ReadBytes(path_);
        return read_;
    }

private:
    bool onDisk_;
    const std::string& path_;
    MemoryStorage memory_;
    std::string read_;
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
    const std::optional<calc::PlacementText> decoded = calc::DecodePlacementBytes(bytes);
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
    const std::string& nowBytes = store.bytes();
    const std::optional<calc::PlacementText> reread = calc::DecodePlacementBytes(nowBytes);
    FUZZ_EXPECT(reread && reread->encoding == decoded->encoding,
                "file " + Escaped(bytes) + " saved as " + Escaped(nowBytes) +
                    " in another encoding");
    const std::string_view now = reread->text;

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
