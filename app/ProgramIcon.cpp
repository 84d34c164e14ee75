#include "ProgramIcon.h"

namespace calc
{

QIcon ProgramIcon()
{
    // The installed scalable icon, drawn once at each size a task bar or title bar asks for:
    // the toolkit reads no SVG without a plugin Debian ships apart.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace calc
