#pragma once
// Names beside "calc.ini" that look like what a save makes, or what older versions made
// (".calc.ini.rewrite", ".calc.ini.tmp-<pid>-<counter>-<tick>"), but are not the one name a
// save clears, ".calc.ini.new": neither reading nor saving the file touches them.
#include <string_view>

inline constexpr std::string_view kTemporaryLookAlikes[] = {
    ".calc.ini.rewrite",  ".calc.ini.tmp-41-7-123456",
    ".calc.ini.new-41-7", ".calc.ini.new.bak",
    "calc.ini.new",       ".calc.ini.NEW",
    ".other.ini.new",     ".calc.ini",
};
