#include "TIniFile.h"

#include "AtomicFile.h"
#include "IniValues.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace calc
{
TIniFile::TIniFile(std::string path) : path_(std::move(path))
{
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(path_, bytes);
    unreadable_ = outcome == ReadOutcome::Unreadable;
    missing_ = outcome == ReadOutcome::Missing;
    auto decoded = DecodeIniBytes(bytes);
    if (!decoded) {
        unreadable_ = true;
        return;
    }
    text_ = std::move(*decoded);
}

TIniFile::~TIniFile()
{
    try {
        UpdateFile();
    } catch (...) {
        // Whoever needs to know of a failure calls UpdateFile first.
    }
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return ReadIniInteger(text_.text, section, key).value_or(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (unreadable_) throw AtomicFileError("will not overwrite the unreadable file " + path_);
    if (!CanEncode(text_.encoding, value)) throw std::invalid_argument("value not in UTF-8");
    std::string updated = SetIniValue(text_.text, section, key, value);
    if (updated == text_.text) return;
    text_.text = std::move(updated);
    unsaved_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::UpdateFile()
{
    if (!unsaved_) return;
    const std::string bytes = EncodeIniBytes(text_.encoding, text_.text);
    // The next start would leave such a file alone, and every save after it too.
    if (bytes.size() > kLargestPlacementFile)
        throw AtomicFileError(path_ + " would grow beyond the " +
                              std::to_string(kLargestPlacementFile) +
                              " bytes a start reads, so it is left as it is");
    // A file read as missing may stand there by now, written by someone else: it is not
    // ours to replace with what was meant for an empty file.
    ReplaceFileAtomically(path_, bytes, missing_ ? SaveOver::Nothing : SaveOver::File);
    unsaved_ = false;
    missing_ = false;
}

} // namespace calc
