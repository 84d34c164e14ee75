/*
 * Reads and writes the window's four outer bounds in the file's "Form" section, each call through
 * its own TIniFile on the path; a read falls back to 0 for the position and to the design's size
 * for the size.
 */
#include "PlacementStore.h"

#include "TIniFile.h"

namespace calc
{
namespace
{

constexpr const char* kSection = "Form";

} // namespace

SavedBounds ReadSavedBounds(const std::string& path, QSize design)
{
    const TIniFile ini(path);
    return {ini.ReadInteger(kSection, "X", 0), ini.ReadInteger(kSection, "Y", 0),
            ini.ReadInteger(kSection, "W", design.width()),
            ini.ReadInteger(kSection, "H", design.height())};
}

void WriteSavedBounds(const std::string& path, const BoundsToSave& save)
{
    TIniFile ini(path);
    // Where the window cannot learn its position, the file's X and Y are left as they are.
    if (save.withPosition) {
        ini.WriteInteger(kSection, "X", save.bounds.x);
        ini.WriteInteger(kSection, "Y", save.bounds.y);
    }
    ini.WriteInteger(kSection, "W", save.bounds.width);
    ini.WriteInteger(kSection, "H", save.bounds.height);
    // Only when a value changed does this touch the file.
    ini.UpdateFile();
}

} // namespace calc
