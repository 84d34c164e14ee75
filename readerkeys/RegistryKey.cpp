#include "RegistryKey.h"

#include <QKeyEvent>

namespace calc
{
namespace
{

constexpr std::uint32_t kXModifiers = 0xff;
constexpr std::uint32_t kXNumLock = 1u << 4; // Mod2, where X servers put Num Lock

bool Visible(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

} // namespace

RegistryKey RegistryKeyOf(const QKeyEvent& key)
{
    RegistryKey out;
    out.type = key.type() == QEvent::KeyRelease ? kRegistryReleased : kRegistryPressed;
    out.keysym = static_cast<std::int32_t>(key.nativeVirtualKey());
    out.code = static_cast<std::int32_t>(key.nativeScanCode());
    const std::uint32_t x = key.nativeModifiers();
    out.modifiers =
        static_cast<std::int32_t>((x & kXModifiers) | ((x & kXNumLock) ? kRegistryNumLock : 0));
    out.time = static_cast<std::int32_t>(static_cast<std::uint32_t>(key.timestamp()));
    // A key that types no visible text goes without: a reader names it by its keysym
    // ("KP_Enter" for keypad Enter, which types a carriage return).
    if (Visible(key.text())) out.text = key.text();
    out.isText = !out.text.isEmpty();
    return out;
}

} // namespace calc
