#include "PlacementStore.h"

#include "TIniFile.h"

#include <QFile>

namespace calc
{
namespace
{

constexpr const char* kSection = "Form";

std::string NativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

SavedBounds ReadSavedBounds(const QString& path, QSize design)
{
    const TIniFile ini(NativePath(path));
    return {ini.ReadInteger(kSection, "X", 0), ini.ReadInteger(kSection, "Y", 0),
            ini.ReadInteger(kSection, "W", design.width()),
            ini.ReadInteger(kSection, "H", design.height())};
}

void WriteSavedBounds(const QString& path, const BoundsToSave& save)
{
    TIniFile ini(NativePath(path));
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
