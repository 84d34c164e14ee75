#pragma once
// One profile (INI) file: read once when opened, saved whole and atomically on every write.
// Keeps every byte it was not asked to change; does not watch the file for outside edits.
#include <optional>
#include <string>
#include <string_view>

namespace calc
{

class TIniFile
{
public:
    // Never throws for file trouble: a missing or unreadable file reads as empty.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }
    // The bytes as they are on disk after the last successful write.
    const std::string& Text() const { return text_; }

    // The value without the spaces after "=" and at the end of its line.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The value as ParseProfileInteger reads it; defaultValue when absent or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Saves at once. On IniWriteError the file and Text() stay as they were. A file that
    // existed but could not be read is never written, so its bytes cannot be lost.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

private:
    std::string path_;
    std::string text_;
    bool unreadable_ = false;
};

} // namespace calc
