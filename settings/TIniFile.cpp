#include "TIniFile.h"

#include "AtomicFile.h"
#include "IniValues.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace calc
{
TIniFile::TIniFile(std::string path, const ProfileStorage& storage)
    : path_(std::move(path)), storage_(&storage)
{
    std::string bytes;
    unreadable_ = storage_->Read(path_, bytes) == StoredBytes::Unreadable;
    auto decoded = DecodePlacementBytes(bytes);
    if (!decoded) {
        unreadable_ = true;
        return;
    }
    encoding_ = decoded->encoding;
    text_ = std::move(decoded->text);
}

TIniFile::~TIniFile()
{
    try {
        UpdateFile();
    } catch (...) {
        // Whoever needs to know of a failure calls UpdateFile first.
    }
}

std::optional<std::string> TIniFile::ReadString(std::string_view section,
                                                std::string_view key) const
{
    const auto value = ReadIniString(text_, section, key);
    if (!value) return std::nullopt;
    return std::string(*value);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return ReadIniInteger(text_, section, key).value_or(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (unreadable_) throw IniWriteError("will not overwrite the unreadable file " + path_);
    if (!CanEncode(encoding_, value)) throw std::invalid_argument("value not in UTF-8");
    std::string updated = SetIniValue(text_, section, key, value);
    if (updated == text_) return;
    text_ = std::move(updated);
    unsaved_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::UpdateFile()
{
    if (!unsaved_) return;
    storage_->Replace(path_, EncodePlacementBytes(encoding_, text_));
    unsaved_ = false;
}

} // namespace calc
