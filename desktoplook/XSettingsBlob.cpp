/*
 * Parses the XSETTINGS blob with a bounds-checked cursor. Reader tracks one offset, and every read
 * checks the bytes left before it moves. XSettingsStrings reads the header and then each setting's
 * fields in turn. It stops at the first read that fails or the first unknown type, so the map
 * holds only the settings before that point.
 */
#include "XSettingsBlob.h"

#include <cstdint>
#include <optional>

namespace calc
{
namespace
{

// Reads the blob front to back in the byte order its first byte names.
class Reader
{
public:
    Reader(const QByteArray& blob, bool mostSignificantFirst)
        : blob_(blob), msbFirst_(mostSignificantFirst)
    {
    }
    std::optional<std::uint32_t> Number(int bytes)
    {
        if (!Has(bytes)) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto byte =
                static_cast<std::uint8_t>(blob_[at_ + (msbFirst_ ? i : bytes - 1 - i)]);
            value = (value << 8) | byte;
        }
        at_ += bytes;
        return value;
    }
    std::optional<std::string> Text(std::uint32_t length)
    {
        if (!Has(length)) return std::nullopt;
        std::string text(blob_.constData() + at_, length);
        // Names and strings are padded to four bytes, so a length of 5 moves the cursor by 8.
        at_ += Padded(length);
        return text;
    }
    bool Skip(std::uint32_t bytes)
    {
        if (!Has(bytes)) return false;
        at_ += bytes;
        return true;
    }

private:
    static qsizetype Padded(std::uint32_t length) { return (qsizetype(length) + 3) / 4 * 4; }
    // Padding can move the cursor past the end. The difference is then negative, so this and every
    // later check fails.
    bool Has(std::uint32_t bytes) const { return qsizetype(bytes) <= blob_.size() - at_; }

    const QByteArray& blob_;
    bool msbFirst_;
    qsizetype at_ = 0;
};

enum SettingType : std::uint32_t { kInteger = 0, kString = 1, kColor = 2 };

} // namespace

std::map<std::string, std::string> XSettingsStrings(const QByteArray& blob)
{
    std::map<std::string, std::string> strings;
    if (blob.isEmpty()) return strings;
    // A zero first byte means least significant first; any other value means most significant
    // first.
    Reader in(blob, blob[0] != 0);
    if (!in.Skip(4) || !in.Number(4)) return strings; // byte order and padding, serial
    const std::optional<std::uint32_t> count = in.Number(4);
    // If the count cannot be read, the loop never runs.
    for (std::uint32_t i = 0; count && i < *count; ++i) {
        const auto type = in.Number(1);
        if (!type || !in.Skip(1)) break;
        const auto nameLength = in.Number(2);
        if (!nameLength) break;
        const auto name = in.Text(*nameLength);
        if (!name || !in.Number(4)) break; // the serial of its last change
        if (*type == kInteger) {
            if (!in.Skip(4)) break;
        } else if (*type == kColor) {
            if (!in.Skip(8)) break;
        } else if (*type == kString) {
            const auto length = in.Number(4);
            const auto value = length ? in.Text(*length) : std::nullopt;
            if (!value) break;
            strings[*name] = *value;
        } else {
            break; // a type this reader does not know: its size is unknown too
        }
    }
    return strings;
}

} // namespace calc
