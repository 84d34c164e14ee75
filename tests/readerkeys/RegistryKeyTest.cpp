// The form in which a key is offered to screen readers: the fields the registry hands on,
// among them the Num Lock bit by which Orca tells a keypad digit from a keypad command.
#include "RegistryKey.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace calc
{
namespace
{

// One row: the native fields used to build a QKeyEvent, and the RegistryKey that RegistryKeyOf
// must return for it.
struct FormCase {
    const char* name;
    QEvent::Type type;
    quint32 keysym;
    quint32 code;
    quint32 xModifiers;
    quint64 timestamp;
    const char* text;
    RegistryKey expected;
};

// gtest uses this overload when printing a parameter, so failure messages show only the row's
// name.
void PrintTo(const FormCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryForm : public testing::TestWithParam<FormCase>
{
};

TEST_P(RegistryForm, OfAKeyEvent)
{
    const FormCase& c = GetParam();
    // The Qt key and Qt modifiers are fixed at unknown and none, so only the native scan code
    // (code), native virtual key (keysym), native modifiers and text vary between rows.
    QKeyEvent key(c.type, Qt::Key_unknown, Qt::NoModifier, c.code, c.keysym, c.xModifiers,
                  QString::fromUtf8(c.text));
    // The timestamp is set after construction because this constructor takes none.
    key.setTimestamp(c.timestamp);
    const RegistryKey got = RegistryKeyOf(key);
    EXPECT_EQ(got.type, c.expected.type);
    EXPECT_EQ(got.keysym, c.expected.keysym);
    EXPECT_EQ(got.code, c.expected.code);
    EXPECT_EQ(got.modifiers, c.expected.modifiers);
    EXPECT_EQ(got.time, c.expected.time);
    // Compared as std::string, which gtest can print when the texts differ.
    EXPECT_EQ(got.text.toStdString(), c.expected.text.toStdString());
    EXPECT_EQ(got.isText, c.expected.isText);
}

// These bit values equal the X11 ShiftMask, Mod2Mask and Button1Mask.
constexpr quint32 kShift = 1 << 0, kNumLock = 1 << 4, kButton1 = 1 << 8;

// Expected rows: when Num Lock is set, the registry's own Num Lock flag is added and the X bits
// are kept. The pointer button bit is dropped. Keys that type a control character, such as CR or
// Tab, carry empty text and isText false. Time keeps only the low 32 bits read as signed, so
// 0x100000005 becomes 5 and 0xffffffff becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryForm,
    testing::Values(
        FormCase{"ADigitPressed", QEvent::KeyPress, 0x31, 10, 0, 1000, "1",
                 RegistryKey{kRegistryPressed, 0x31, 10, 0, 1000, "1", true}},
        FormCase{"AReleaseIsARelease", QEvent::KeyRelease, 0x31, 10, 0, 1001, "1",
                 RegistryKey{kRegistryReleased, 0x31, 10, 0, 1001, "1", true}},
        FormCase{"NumLockSetsTheRegistryBitAndKeepsX", QEvent::KeyPress, 0xffb7, 79,
                 kNumLock | kShift, 7, "7",
                 RegistryKey{kRegistryPressed, 0xffb7, 79, kRegistryNumLock | kNumLock | kShift, 7,
                             "7", true}},
        FormCase{"NoNumLockNoRegistryBit", QEvent::KeyPress, 0xff95, 79, kShift, 7, "",
                 RegistryKey{kRegistryPressed, 0xff95, 79, kShift, 7, "", false}},
        FormCase{
            "PointerButtonsAreNoModifiers", QEvent::KeyPress, 0x31, 10, kButton1 | kNumLock, 7, "1",
            RegistryKey{kRegistryPressed, 0x31, 10, kRegistryNumLock | kNumLock, 7, "1", true}},
        // It types a carriage return: the reader names it by its keysym instead.
        FormCase{
            "KeypadEnterGoesByItsKeysym", QEvent::KeyPress, 0xff8d, 104, kNumLock, 7, "\r",
            RegistryKey{kRegistryPressed, 0xff8d, 104, kRegistryNumLock | kNumLock, 7, "", false}},
        FormCase{"TabGoesByItsKeysym", QEvent::KeyPress, 0xff09, 23, 0, 7, "\t",
                 RegistryKey{kRegistryPressed, 0xff09, 23, 0, 7, "", false}},
        FormCase{"TextBeyondAscii", QEvent::KeyPress, 0xe4, 48, 0, 7, "\u00e4",
                 RegistryKey{kRegistryPressed, 0xe4, 48, 0, 7, "\u00e4", true}},
        FormCase{"TimeWrapsTo32Bits", QEvent::KeyPress, 0x31, 10, 0, 0x100000005ull, "1",
                 RegistryKey{kRegistryPressed, 0x31, 10, 0, 5, "1", true}},
        FormCase{"TimeAboveTheSignedRangeGoesNegative", QEvent::KeyPress, 0x31, 10, 0,
                 0xffffffffull, "1", RegistryKey{kRegistryPressed, 0x31, 10, 0, -1, "1", true}}),
    [](const testing::TestParamInfo<FormCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace calc
