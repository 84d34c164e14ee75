#pragma once
// Names beside "calc.ini" that look like the temporaries its save makes
// (".calc.ini.tmp-<pid>-<counter>-<tick>") but are not: the sweep after a save leaves them.
#include <string_view>

inline constexpr std::string_view kTemporaryLookAlikes[] = {
    ".calc.ini.tmp-41-7-",      ".calc.ini.tmp-41-7",  ".calc.ini.tmp-41-7-1x",
    ".calc.ini.tmp-41-7-1.bak", ".calc.ini.tmp--7-1",  ".calc.ini.tmp-+41-7-1",
    ".calc.ini.tmp-41-7-1-2",   "calc.ini.tmp-41-7-1", ".other.ini.tmp-41-7-1",
    ".calc.ini.TMP-41-7-1",     ".calc.ini",
};
