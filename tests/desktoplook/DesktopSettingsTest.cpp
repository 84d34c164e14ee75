// What the desktop says, as each place keeps it: the X settings manager's property, the
// text of kdeglobals, the portal's variants; and the look each combination makes.
#include "DesktopChoice.h"
#include "KdeColors.h"
#include "PortalValue.h"
#include "XSettingsBlob.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace calc
{
namespace
{

// Builds a settings property as a manager writes it, in either byte order.
class Blob
{
public:
    // Twelve-byte header: the byte-order byte (1 for most significant first), three zero bytes,
    // serial 7, and a count filled in by Done at offsets 8 to 11.
    explicit Blob(bool msbFirst) : msb_(msbFirst)
    {
        bytes_.append(char(msbFirst ? 1 : 0)).append(3, '\0');
        Number(7, 4); // serial
        Number(0, 4); // count, set by Done
    }
    // Type 1, then a four-byte value length, then the value padded to a multiple of four.
    Blob& String(const std::string& name, const std::string& value)
    {
        Head(1, name);
        Number(std::uint32_t(value.size()), 4);
        Padded(value);
        return *this;
    }
    // Type 0, then a four-byte value in the blob's byte order.
    Blob& Integer(const std::string& name, std::uint32_t value)
    {
        Head(0, name);
        Number(value, 4);
        return *this;
    }
    // Type 2, then eight bytes that the reader has to step over.
    Blob& Color(const std::string& name)
    {
        Head(2, name);
        bytes_.append(8, '\x7f');
        return *this;
    }
    // Writes the number of entries over the header's placeholder in the blob's byte order, on a
    // copy, so bytes_ keeps its zero count.
    QByteArray Done()
    {
        QByteArray out = bytes_;
        for (int i = 0; i < 4; ++i) out[8 + i] = char((count_ >> (8 * (msb_ ? 3 - i : i))) & 0xff);
        return out;
    }

private:
    // Writes the low size bytes of value, the highest first when msb_ is set.
    void Number(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes_.append(char((value >> (8 * (msb_ ? size - 1 - i : i))) & 0xff));
    }
    // Pads with (4 - length % 4) % 4 zero bytes: a 13-byte name gets 3, a 12-byte name gets none.
    void Padded(const std::string& text)
    {
        bytes_.append(text.data(), qsizetype(text.size()));
        bytes_.append(qsizetype((4 - text.size() % 4) % 4), '\0');
    }
    // Entry head: type byte, a zero byte, a two-byte name length, the padded name and a four-byte
    // serial. Each call adds one to the count Done writes.
    void Head(int type, const std::string& name)
    {
        ++count_;
        bytes_.append(char(type)).append('\0');
        Number(std::uint32_t(name.size()), 2);
        Padded(name);
        Number(3, 4); // last change
    }

    bool msb_;
    std::uint32_t count_ = 0;
    QByteArray bytes_;
};

TEST(XSettingsBlob, StringsAreReadInEitherByteOrderPastNumbersAndColours)
{
    for (const bool msb : {false, true}) {
        SCOPED_TRACE(msb ? "most significant byte first" : "least significant byte first");
        // The integer and the colour come first, so the reader must know their sizes to reach the
        // strings. Only string entries are returned.
        const QByteArray blob = Blob(msb)
                                    .Integer("Xft/DPI", 98304)
                                    .Color("Gtk/Color")
                                    .String("Net/ThemeName", "Adwaita-dark")
                                    .String("Net/IconThemeName", "Adwaita")
                                    .Done();
        const auto strings = XSettingsStrings(blob);
        ASSERT_EQ(strings.size(), 2u);
        EXPECT_EQ(strings.at("Net/ThemeName"), "Adwaita-dark");
        EXPECT_EQ(strings.at("Net/IconThemeName"), "Adwaita");
    }
}

TEST(XSettingsBlob, ACutOrOddBlobGivesWhatCameBeforeAndNoMore)
{
    const QByteArray whole =
        Blob(false).String("Net/ThemeName", "Greybird").String("A/B", "c").Done();
    // The last entry's value "c" fills four padded bytes, so cutting four bytes drops that entry's
    // value and leaves only the first string.
    const QByteArray firstOnly = whole.left(whole.size() - 4); // the last value cut off
    EXPECT_EQ(XSettingsStrings(firstOnly).size(), 1u);
    EXPECT_EQ(XSettingsStrings(firstOnly).at("Net/ThemeName"), "Greybird");
    EXPECT_TRUE(XSettingsStrings(QByteArray()).empty());
    // Both blobs are shorter than the twelve-byte header.
    EXPECT_TRUE(XSettingsStrings(QByteArray("\0\0\0", 3)).empty());
    // A count far beyond the settings present.
    QByteArray bloated = whole;
    // In least-significant-first order, offset 11 is the count's top byte, so the count becomes
    // 0x7f000002 while only two entries follow.
    bloated[11] = '\x7f';
    EXPECT_EQ(XSettingsStrings(bloated).size(), 2u);
    // A type no manager writes: its size is unknown, so reading stops there.
    QByteArray unknown = Blob(false).String("A/B", "c").String("Net/ThemeName", "x").Done();
    // Offset 12 is the first entry's type byte, so reading stops before any entry, and the valid
    // second string is not returned either.
    unknown[12] = '\x09';
    EXPECT_TRUE(XSettingsStrings(unknown).empty());
}

// Colour groups as kdeglobals writes them, with Breeze Dark values. BackgroundAlternate is a key
// the reader is expected to pass over.
const char* const kBreezeDark = "[General]\n"
                                "ColorScheme=BreezeDark\n"
                                "\n"
                                "[Colors:Button]\n"
                                "BackgroundNormal=49,54,59\n"
                                "ForegroundNormal=252,252,252\n"
                                "\n"
                                "[Colors:Selection]\n"
                                "BackgroundNormal=61,174,233\n"
                                "ForegroundNormal=252,252,252\n"
                                "\n"
                                "[Colors:View]\n"
                                "BackgroundNormal=27,30,32\n"
                                "ForegroundNormal=252,252,252\n"
                                "\n"
                                "[Colors:Window]\n"
                                "BackgroundAlternate=49,54,59\n"
                                "BackgroundNormal=42,46,50\n"
                                "ForegroundNormal=252,252,252\n";

// The Window group gives window and text, View the view, Button the button, and Selection the
// selection and its text.
TEST(KdeColors, EachGroupGivesItsBackgroundAndText)
{
    const auto colors = KdeColors(kBreezeDark);
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->window, QColor(42, 46, 50));
    EXPECT_EQ(colors->windowText, QColor(252, 252, 252));
    EXPECT_EQ(colors->view, QColor(27, 30, 32));
    EXPECT_EQ(colors->button, QColor(49, 54, 59));
    EXPECT_EQ(colors->selection, QColor(61, 174, 233));
    EXPECT_EQ(colors->selectionText, QColor(252, 252, 252));
}

TEST(KdeColors, OddTextsAndMissingGroups)
{
    struct Row {
        const char* name;
        const char* text;
        std::optional<DesktopColors> expected;
    };
    const QColor w(10, 20, 30), t(200, 210, 220);
    // The Window group needs both keys with values from 0 to 255 inside a colour group, or there
    // is no result. Other groups missing fall back to the Window colours, and the selection takes
    // them swapped. A fourth, alpha component, group flags such as "[$i]", CRLF, spaces and "#"
    // lines are accepted. A key with a bad value is skipped and a later good one used.
    const std::vector<Row> rows = {
        {"no window group", "[Colors:View]\nBackgroundNormal=1,2,3\nForegroundNormal=4,5,6\n",
         std::nullopt},
        {"window text missing", "[Colors:Window]\nBackgroundNormal=10,20,30\n", std::nullopt},
        {"a value out of range",
         "[Colors:Window]\nBackgroundNormal=10,20,300\nForegroundNormal=1,1,1\n", std::nullopt},
        {"keys outside a colour group",
         "[General]\nBackgroundNormal=10,20,30\nForegroundNormal=200,210,220\n", std::nullopt},
        {"window only: the others take its colours, the selection the other way round",
         "[Colors:Window]\nBackgroundNormal=10,20,30\nForegroundNormal=200,210,220\n",
         DesktopColors{w, t, w, t, w, t, t, w}},
        {"CRLF, spaces, alpha and group flags",
         "[Colors:Window][$i]\r\n BackgroundNormal = 10, 20, "
         "30,255\r\nForegroundNormal=200,210,220\r\n"
         "# a comment\r\n[Colors:Button]\r\nForegroundNormal=1,2,3\r\n",
         DesktopColors{w, t, w, t, w, QColor(1, 2, 3), t, w}},
        {"a bad value is skipped, the good one kept",
         "[Colors:Window]\nBackgroundNormal=10,20,30\nForegroundNormal=red\n"
         "ForegroundNormal=200,210,220\n",
         DesktopColors{w, t, w, t, w, t, t, w}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KdeColors(row.text), row.expected);
    }
}

// Wraps value in times layers of QDBusVariant, one D-Bus variant per layer.
QVariant Wrapped(const QVariant& value, int times)
{
    QVariant v = value;
    for (int i = 0; i < times; ++i) v = QVariant::fromValue(QDBusVariant(v));
    return v;
}

TEST(PortalValue, TheValueCountsAtAnyDepthOfWrapping)
{
    struct Row {
        const char* name;
        QVariant answer;
        std::optional<unsigned> scheme;
        std::optional<bool> boolean;
    };
    // Only unsigned schemes 0 to 2 are accepted, 3 and signed numbers are not, and unwrapping
    // gives up somewhere between 2 and 20 layers.
    const std::vector<Row> rows = {
        {"u, as newer portals and SettingChanged give it", Wrapped(1u, 1), 1u, std::nullopt},
        {"v(v(u)), as xdg-desktop-portal 1.16's Read gives it", Wrapped(2u, 2), 2u, std::nullopt},
        {"bare u", QVariant(0u), 0u, std::nullopt},
        {"b in v(v(b))", Wrapped(true, 2), std::nullopt, true},
        {"b false in v(b)", Wrapped(false, 1), std::nullopt, false},
        {"an unknown scheme", Wrapped(3u, 2), std::nullopt, std::nullopt},
        {"a signed number", Wrapped(1, 2), std::nullopt, std::nullopt},
        {"a string", Wrapped(QStringLiteral("prefer-dark"), 2), std::nullopt, std::nullopt},
        {"nothing", QVariant(), std::nullopt, std::nullopt},
        {"wrapped beyond any portal", Wrapped(1u, 20), std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PortalColorScheme(row.answer), row.scheme);
        EXPECT_EQ(PortalBoolean(row.answer), row.boolean);
    }
}

TEST(DesktopChoice, EachSourceInItsOrder)
{
    const DesktopColors breeze = *KdeColors(kBreezeDark);
    struct Row {
        const char* name;
        DesktopSettings settings;
        LookChoice expected;
    };
    // The rows show the order: high contrast from the portal or a HighContrast theme name comes
    // first, then KDE's colours, then a portal scheme other than 0, then a theme name containing
    // "dark" in any case. A portal scheme 0 lets the theme name decide.
    const std::vector<Row> rows = {
        {"nothing said", {}, ColorScheme::Default},
        {"portal: no preference", {0u, false, "", {}}, ColorScheme::Default},
        {"portal: dark", {1u, false, "", {}}, ColorScheme::Dark},
        {"portal: light over a dark theme name",
         {2u, std::nullopt, "Adwaita-dark", {}},
         ColorScheme::Default},
        {"portal: no preference, theme Greybird-dark (Xfce)",
         {0u, std::nullopt, "Greybird-dark", {}},
         ColorScheme::Dark},
        {"theme name only, any case",
         {std::nullopt, std::nullopt, "Adwaita-Dark", {}},
         ColorScheme::Dark},
        {"theme name without dark",
         {std::nullopt, std::nullopt, "Xfce-dusk", {}},
         ColorScheme::Default},
        {"portal: high contrast", {0u, true, "Adwaita", {}}, ColorScheme::HighContrast},
        {"portal: high contrast and dark", {1u, true, "", {}}, ColorScheme::HighContrastDark},
        {"theme HighContrast",
         {std::nullopt, std::nullopt, "HighContrast", {}},
         ColorScheme::HighContrast},
        {"theme HighContrastInverse",
         {std::nullopt, std::nullopt, "HighContrastInverse", {}},
         ColorScheme::HighContrastDark},
        {"high contrast over KDE's colours",
         {std::nullopt, true, "", breeze},
         ColorScheme::HighContrast},
        {"KDE's colours over the portal's dark", {1u, false, "", breeze}, breeze},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChosenLook(row.settings), row.expected);
    }
}

} // namespace
} // namespace calc
