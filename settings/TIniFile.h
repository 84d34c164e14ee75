#pragma once
// The placement file (INI): read once when opened; writes change the text in memory, and the
// file is replaced once, whole and atomically, by UpdateFile or on release. Keeps every byte
// (for a UTF-16 file every character) it was not asked to change; does not watch the file
// for outside edits.
#include "AtomicFile.h"
#include "PlacementEncoding.h"
#include "ProfileStorage.h"

#include <optional>
#include <string>
#include <string_view>

namespace calc
{

class TIniFile
{
public:
    // Never throws for file trouble: a missing or unreadable file reads as empty.
    explicit TIniFile(std::string path, const ProfileStorage& storage = FileStorage());
    // Saves what UpdateFile has not saved yet; errors are swallowed, as a destructor must.
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The text with every write applied, saved or not; UTF-8 for a UTF-16 file.
    const std::string& text() const { return text_; }

    // The value as ReadIniString reads it.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    // The value as ReadIniInteger reads it; defaultValue when absent or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Changes the text only. A file that existed but could not be read (or decoded) is never
    // written: IniWriteError at once, so its bytes cannot be lost. std::invalid_argument for
    // names and values that would not read back, text() unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Replaces the file with the text when a write changed it. On IniWriteError the file
    // stays as it was and the change stays unsaved.
    void UpdateFile();

private:
    std::string path_;
    const ProfileStorage* storage_;
    std::string text_;
    PlacementEncoding encoding_ = PlacementEncoding::Bytes;
    bool unreadable_ = false;
    bool unsaved_ = false;
};

} // namespace calc
