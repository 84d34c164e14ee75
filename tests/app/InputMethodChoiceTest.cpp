/*
 * Checks which input method InputMethodToRequest asks the toolkit for. The rows show a nonempty
 * first field, a choice already made, always winning with "". Otherwise the third field is read
 * before the "@im=" value of the fourth, "fcitx5" maps to "fcitx", and a desktop list with GNOME
 * as a whole entry gives "ibus". None of this applies unless X comes first in the platform list.
 */
#include "InputMethodChoice.h"

#include <gtest/gtest.h>

namespace calc
{
namespace
{

TEST(InputMethodChoice, TheSessionsFrameworkOnXOnlyWhereTheUserChoseNone)
{
    struct Case {
        const char* row;
        InputMethodSession session;
        // Only "ibus" and "fcitx" are ever requested; any other name, such as "xim" or "kinput2",
        // gives "".
        const char* requested; // "": the toolkit's own
    };
    for (const Case& c : {
             Case{"GNOME on X: GTK told of IBus", {"", "xcb", "ibus", "", "GNOME"}, "ibus"},
             Case{"GNOME on Wayland, X first: nothing told",
                  {"", "xcb;wayland", "", "", "GNOME"},
                  "ibus"},
             Case{"GNOME Flashback", {"", "xcb", "", "", "GNOME-Flashback:GNOME"}, "ibus"},
             Case{
                 "Xfce with IBus: the user's own", {"ibus", "xcb", "ibus", "@im=ibus", "XFCE"}, ""},
             Case{"fcitx5 chosen for Qt under GNOME",
                  {"fcitx", "xcb", "fcitx", "@im=fcitx", "GNOME"},
                  ""},
             Case{"compose chosen under GNOME", {"compose", "xcb", "ibus", "", "GNOME"}, ""},
             Case{"GTK told of fcitx5 alone", {"", "xcb", "fcitx5", "", "XFCE"}, "fcitx"},
             Case{"GTK told of fcitx", {"", "xcb", "fcitx", "", ""}, "fcitx"},
             Case{"only X told of IBus", {"", "xcb", "", "@im=ibus", "XFCE"}, "ibus"},
             Case{"only X told of fcitx", {"", "xcb:nograb", "", "@im=fcitx", ""}, "fcitx"},
             Case{"GTK's choice before X's", {"", "xcb", "ibus", "@im=fcitx", ""}, "ibus"},
             Case{"GTK's own XIM: nothing the toolkit has",
                  {"", "xcb", "xim", "@im=kinput2", ""},
                  ""},
             Case{"Xfce without an input method", {"", "xcb", "", "", "XFCE"}, ""},
             Case{"a desktop named like GNOME", {"", "xcb", "", "", "GNOMEish"}, ""},
             Case{"Wayland first: the compositor's own",
                  {"", "wayland;xcb", "ibus", "", "GNOME"},
                  ""},
             Case{"only Wayland", {"", "wayland", "", "", "GNOME"}, ""},
             Case{"no platform chosen", {"", "", "ibus", "", "GNOME"}, ""},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(InputMethodToRequest(c.session), c.requested);
    }
}

} // namespace
} // namespace calc
