#include "PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace calc
{

void PreferPlatformThatKeepsPlacement()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

} // namespace calc
