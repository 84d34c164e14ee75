/*
 * Installs every accessibility override on the first call only, but switches the translation on
 * each call.
 */
#include "Accessibility.h"

#include "Announcement.h"
#include "ContainerRoles.h"
#include "LineEditAccessibility.h"
#include "SelectionAfterFocus.h"
#include "Translations.h"

#include <mutex>

namespace calc
{

void InstallAccessibility(const char* windowClass, const QLocale& language)
{
    static std::once_flag installed;
    std::call_once(installed, [windowClass] {
        PresentAsWindow(windowClass);
        PresentPlainFramesAsGroupings();
        ReadLineEditsWhole();
        PresentNotices();
        SelectAfterFocusOnTab();
    });
    // This is outside the once-guard so each call replaces the language; windowClass is used only
    // on the first call.
    UseTranslations(language);
}

} // namespace calc
