#include "StartupMessages.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace calc
{
namespace
{

const char* g_programName = "calculator";
// What the toolkit says while it starts, held back until it is clear that it started.
QStringList g_heldMessages;

void FatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        g_heldMessages.append(message);
        return;
    }
    std::fprintf(stderr,
                 "%s: cannot open a window: no usable display (is DISPLAY set?). "
                 "To try it without one: xvfb-run %s\n",
                 g_programName, g_programName);
    std::fflush(stderr);
    _exit(1);
}

} // namespace

void ExitCleanlyWhenNoDisplay(const char* programName)
{
    g_programName = programName;
    qInstallMessageHandler(FatalToOneLine);
}

void RestoreDefaultMessageHandler()
{
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(g_heldMessages))
        qWarning("%s", qPrintable(message));
    g_heldMessages.clear();
}

} // namespace calc
