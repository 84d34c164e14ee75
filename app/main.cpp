// The calculator program. Before the toolkit starts: closed standard streams opened on
// /dev/null, the ending signals caught, the platform chosen (an X display that does not
// answer within its wait, or before the user ends the wait, ends the start here) and the
// input method for it, the toolkit's first messages held. Then the application object
// (which offers each key to a screen reader that listens for keys before the window gets
// it) and the desktop entry it belongs to, what assistive technology is told, the window's
// look (the desktop's light, dark or high-contrast choice, followed live) and icon, the
// error report, the window, its endings (a termination request closes it, the session
// manager's save keeps its placement), and the event loop.
#include "Accessibility.h"
#include "Application.h"
#include "DesktopLook.h"
#include "ErrorReport.h"
#include "ExecutablePaths.h"
#include "InputMethodChoice.h"
#include "LocaleSeparator.h"
#include "LookStyle.h"
#include "PlatformChoice.h"
#include "ProgramIcon.h"
#include "StandardStreams.h"
#include "StartupMessages.h"
#include "TerminationRequest.h"
#include "Unit1.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    calc::OpenClosedStandardStreams();
    calc::CatchEndingSignals();
    const char* programName = argc > 0 ? argv[0] : "calculator";
    calc::XDisplayWait wait{calc::kXDisplayBound, calc::kXDisplayNotice, nullptr,
                            calc::EndingSignalFd()};
    wait.stillSilent = [programName] {
        std::fprintf(stderr,
                     "%s: the X display %s has not answered yet; waiting up to %lld s for it "
                     "(Ctrl+C ends the wait)\n",
                     programName, std::getenv("DISPLAY"),
                     static_cast<long long>(calc::kXDisplayBound.count()));
    };
    const calc::PlatformChoice platform = calc::ChoosePlatform(wait, calc::kXDisplayBeforeFallback);
    if (!platform.canStart) {
        std::fprintf(stderr, "%s: cannot open a window: the X display %s does not answer\n",
                     programName, platform.silentDisplay.c_str());
        return 1;
    }
    calc::ChooseInputMethod();
    calc::HoldStartupMessages(programName);
    calc::Application application(argc, argv);
    calc::ReleaseStartupMessages();
    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(CALCULATOR_APP_ID));

    calc::InstallAccessibility(TForm1::staticMetaObject.className(), QLocale::system());
    QGuiApplication::setWindowIcon(calc::ProgramIcon());
    // The style is the toolkit's, with a focus ring anyone can see; the look follows the
    // desktop, and without a word from it stays the toolkit's own.
    auto* style = new calc::LookStyle;
    QApplication::setStyle(style);
    const QPalette toolkitPalette = QApplication::palette();
    calc::DesktopLook desktopLook([style, toolkitPalette](const calc::DesktopSettings& settings) {
        style->Apply(calc::LookToShow(settings, toolkitPalette));
    });
    style->Apply(calc::LookToShow(desktopLook.settings(), toolkitPalette));

    calc::MessageBoxErrorReport report;
    TForm1 form({report, calc::DecimalSeparatorOfUserLocale(), calc::PlacementFilePath()});
    // A second ending finds the window closed already: the placement is saved once.
    calc::OnTerminationRequest([&form] {
        if (form.isVisible()) form.close();
    });
    calc::OnSessionSaveRequest([&form] { form.KeepPlacement(); });
    form.show();
    return application.exec();
}
