#include "Accessibility.h"

#include "Announcement.h"
#include "ContainerRoles.h"
#include "LineEditAccessibility.h"
#include "Translations.h"

namespace calc
{

void InstallAccessibility(const char* windowClass, const QLocale& language)
{
    static const bool installed = [windowClass] {
        PresentAsWindow(windowClass);
        PresentPlainFramesAsGroupings();
        ReadLineEditsWhole();
        PresentNotices();
        return true;
    }();
    (void)installed;
    UseTranslations(language);
}

} // namespace calc
