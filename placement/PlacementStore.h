#pragma once
// The window's four values in the placement file, section "Form": read at the start and
// written at the close, each through a settings object of its own. Knows no rule about
// them; the file's other sections and keys are left as they are.
#include "PlacementRules.h"

#include <QSize>

#include <string>

namespace calc
{

// The values as the file holds them; a missing key or one that is not a number reads as 0
// for the position and as the design's size for the size.
SavedBounds ReadSavedBounds(const std::string& path, QSize design);

// Writes the values that changed, and replaces the file once. Throws when it cannot.
void WriteSavedBounds(const std::string& path, const BoundsToSave& save);

} // namespace calc
