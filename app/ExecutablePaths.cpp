#include "ExecutablePaths.h"

#include <QCoreApplication>

namespace calc
{

QString PathWithIniExtension(const QString& executablePath)
{
    const qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? executablePath.left(dot) : executablePath;
    return stem + QStringLiteral(".ini");
}

QString PlacementFilePath()
{
    return PathWithIniExtension(QCoreApplication::applicationFilePath());
}

} // namespace calc
