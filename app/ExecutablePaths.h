#pragma once
// Paths derived from the running executable's own path. Paths are bytes, as the kernel keeps
// them: a folder name need not be text in any encoding.
#include <string>
#include <string_view>

namespace calc
{

// The path with the file name's extension (after its last ".") replaced by ".ini", or
// ".ini" appended when the name has none. A dot in a folder name is not an extension.
std::string PathWithIniExtension(std::string_view executablePath);

// The running program's absolute path, links resolved; empty where it cannot be known.
std::string ExecutablePath();

// Where the placement file of the running program lives; empty where the program's own path
// cannot be known, so that no placement is kept rather than one in the working folder.
std::string PlacementFilePath();

} // namespace calc
