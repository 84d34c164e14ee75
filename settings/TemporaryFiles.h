#pragma once
// The names of the temporary files a replacement makes beside its target
// (".<name>.tmp-<pid>-<counter>-<tick>"), and the removal of those a killed save left behind.
// Touches no file of any other name.
#include <chrono>
#include <string>
#include <string_view>

namespace calc
{

std::string TemporaryName(std::string_view targetName, long pid, unsigned counter, long tick);

// Whether candidate has exactly the shape TemporaryName gives for this target name: each of
// the three numbers one or more decimal digits, nothing before or after.
bool IsTemporaryName(std::string_view candidate, std::string_view targetName);

// Removes the regular files in folder named as temporaries of targetName whose last change
// is more than maxAge ago. A younger one may belong to a save still running in another copy
// of the program. Errors are ignored: the leftovers only cost space.
void RemoveStaleTemporaries(const std::string& folder, std::string_view targetName,
                            std::chrono::seconds maxAge = std::chrono::minutes(10));

} // namespace calc
