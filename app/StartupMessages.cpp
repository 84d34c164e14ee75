#include "StartupMessages.h"

#include "PlatformChoice.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace calc
{
namespace
{

const char* g_programName = "calculator";
// Each message as the toolkit's default handler would print it, category first.
QStringList g_heldMessages;

QString Formatted(const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::strcmp(context.category, "default") != 0)
        return QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    return message;
}

void PrintFirstLines(const QStringList& messages)
{
    int printed = 0;
    for (const QString& message : messages)
        for (const QString& line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (printed++ == kMaxFailureLines) return;
            std::fprintf(stderr, "%s\n", qPrintable(line));
        }
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_heldMessages.append(Formatted(context, message));
    if (type != QtFatalMsg) return;
    if (OffersNoDisplay(CurrentDisplaySession()))
        std::fprintf(stderr,
                     "%s: cannot open a window: there is no display to open it on (DISPLAY or "
                     "WAYLAND_DISPLAY). To try it without one: xvfb-run %s\n",
                     g_programName, g_programName);
    else
        PrintFirstLines(g_heldMessages);
    std::fflush(stderr);
    // The toolkit aborts as soon as a handler returns from a fatal message, so control never
    // gets back to main: ending here is what gives status 1 instead of SIGABRT and a core.
    _exit(1);
}

} // namespace

void HoldStartupMessages(const char* programName)
{
    g_programName = programName;
    qInstallMessageHandler(HoldOrFail);
}

void ReleaseStartupMessages()
{
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(g_heldMessages))
        qWarning("%s", qPrintable(message));
    g_heldMessages.clear();
}

} // namespace calc
