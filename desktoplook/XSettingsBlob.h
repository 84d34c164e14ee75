#pragma once
// The text settings in the XSETTINGS manager's property (_XSETTINGS_SETTINGS), as Xfce's,
// MATE's and GNOME's settings daemons and xsettingsd write it: a byte-order byte, a serial,
// a count, then each setting as type, name, serial and value.
#include <QByteArray>

#include <map>
#include <string>

namespace calc
{

// The string settings by name ("Net/ThemeName"); numbers and colours are skipped. A blob
// cut short yields the settings before the cut.
std::map<std::string, std::string> XSettingsStrings(const QByteArray& blob);

} // namespace calc
