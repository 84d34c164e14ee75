#pragma once
// A key in the form the accessibility registry takes it from applications and hands it to
// screen readers: pressed or released, the X keysym and key code, the modifiers, the time
// and the text it types. Plain values, so that the form is checked apart from the bus.
#include <QString>

#include <cstdint>

class QKeyEvent;

namespace calc
{

constexpr std::uint32_t kRegistryPressed = 0;
constexpr std::uint32_t kRegistryReleased = 1;
// The registry's own bit for Num Lock, beside X's eight: Orca tells a keypad digit from its
// keypad commands by it.
constexpr std::int32_t kRegistryNumLock = 1 << 14;

// The registry takes the code, the modifiers and the time signed; it hands them on unsigned.
struct RegistryKey {
    std::uint32_t type = kRegistryPressed;
    std::int32_t keysym = 0;
    std::int32_t code = 0;
    std::int32_t modifiers = 0;
    std::int32_t time = 0; // milliseconds, wrapped to 32 bits
    QString text;          // visible text only: a reader names any other key by its keysym
    bool isText = false;

    bool operator==(const RegistryKey&) const = default;
};

RegistryKey RegistryKeyOf(const QKeyEvent& key);

} // namespace calc
