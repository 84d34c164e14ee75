/*
 * Startup helpers for the Qt platform. When no platform was chosen and both X and Wayland are
 * offered, xcb is picked. An installed handler prints ordinary messages to stderr and turns a
 * fatal one into a single hint line with exit status 1. ExitCleanlyWhenNoDisplay sets the name the
 * handler prints, and RestoreDefaultMessageHandler puts Qt's own handler back.
 */
#include "DisplayCheck.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace calc {
namespace {

const char* g_programName = "calculator";

void FatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    std::fprintf(stderr,
                 "%s: cannot open a window: no usable display (is DISPLAY set?). "
                 "To try it without one: xvfb-run %s\n",
                 g_programName, g_programName);
    std::fflush(stderr);
    // _exit ends the process at once, skipping atexit handlers and static destructors.
    _exit(1);
}

} // namespace

void PreferPlatformThatKeepsPlacement() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

void ExitCleanlyWhenNoDisplay(const char* programName) {
    g_programName = programName;
    qInstallMessageHandler(FatalToOneLine);
}

void RestoreDefaultMessageHandler() {
    qInstallMessageHandler(nullptr);
}

} // namespace calc
