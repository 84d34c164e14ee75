#pragma once
// Paths derived from the running executable's own path.
#include <QString>

namespace calc
{

// The path with the file name's extension (after its last ".") replaced by ".ini", or
// ".ini" appended when the name has none. A dot in a folder name is not an extension.
QString PathWithIniExtension(const QString& executablePath);

// Where the placement file of the running program lives.
QString PlacementFilePath();

} // namespace calc
