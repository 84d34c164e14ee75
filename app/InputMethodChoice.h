#pragma once
// Workaround (Qt 6.4 on X, GNOME): the toolkit reads only QT_IM_MODULE; GNOME never sets it.
// Before the toolkit starts: which input method (Japanese, Chinese…) the display talks to.
// On X the toolkit takes only its own variable for it, which GNOME never sets: GNOME runs
// IBus itself and tells only GTK, so a Qt program there types without the input method the
// user set up. Where the user chose none for Qt, the program takes the one the session
// names for GTK, for X, or GNOME's own.
#include <string>

namespace calc
{

struct InputMethodSession {
    std::string chosenModule;   // QT_IM_MODULE: the user's choice for Qt; empty when none
    std::string platforms;      // QT_QPA_PLATFORM, as the platform choice left it
    std::string gtkModule;      // GTK_IM_MODULE
    std::string xModifiers;     // XMODIFIERS, "@im=NAME"
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, a ":" list
};

InputMethodSession CurrentInputMethodSession();

// The toolkit's input context to ask for ("ibus", "fcitx"), or empty to leave the toolkit
// to its own: the user chose one, the program does not start on X (Wayland passes the
// compositor's input method on by itself), or the session names none that the toolkit has.
std::string InputMethodToRequest(const InputMethodSession& session);

// Sets QT_IM_MODULE to InputMethodToRequest for the current session, if it names one.
void ChooseInputMethod();

} // namespace calc
