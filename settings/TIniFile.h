#pragma once
// The placement file as the window reads and saves it: read once when opened; writes change
// the text in memory, and the file is replaced once, whole and atomically, by UpdateFile or on
// release. Keeps every byte (for a UTF-16 file every character) it was not asked to change;
// does not watch the file for outside edits. Reads no file but this one.
#include "IniEncoding.h"

#include <string>
#include <string_view>

namespace calc
{

class TIniFile
{
public:
    // Never throws for file trouble: a missing or unreadable file reads as empty.
    explicit TIniFile(std::string path);
    // Saves what UpdateFile has not saved yet; errors are swallowed, as a destructor must.
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The value as ReadIniInteger reads it, with every write applied, saved or not;
    // defaultValue when absent or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Changes the text only. A file that existed but could not be read (or decoded) is never
    // written: AtomicFileError at once, so its bytes cannot be lost. std::invalid_argument
    // for names and values that would not read back, the text unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Replaces the file with the text when a write changed it; a file that was missing when
    // read is created, and one that appeared since is left as it is (AtomicFileError), as
    // is a file the text would make too large to read again. On AtomicFileError the
    // change stays unsaved.
    void UpdateFile();

private:
    std::string path_;
    IniText text_;
    bool unreadable_ = false;
    bool missing_ = false; // no file when read: a save never replaces one
    bool unsaved_ = false;
};

} // namespace calc
