#include "DesktopLook.h"

#include "KdeGlobalsWatch.h"
#include "PortalSettings.h"
#include "XSettingsWatch.h"

#include <QByteArray>
#include <QString>

namespace calc
{
namespace
{

// kdeglobals can be left behind by KDE programs run elsewhere; its colours count on KDE.
bool OnKde()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
        .split(QLatin1Char(':'))
        .contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

} // namespace

DesktopLook::DesktopLook(std::function<void(const DesktopSettings&)> changed)
    : changed_(std::move(changed))
{
    const auto notify = [this] { Changed(); };
    portal_ = std::make_unique<PortalSettings>(notify);
    xsettings_ = std::make_unique<XSettingsWatch>(notify);
    if (OnKde()) kdeglobals_ = std::make_unique<KdeGlobalsWatch>(notify);
}

DesktopLook::~DesktopLook() = default;

DesktopSettings DesktopLook::settings() const
{
    DesktopSettings s;
    s.colorScheme = portal_->colorScheme();
    s.highContrast = portal_->highContrast();
    s.themeName = xsettings_->themeName();
    if (kdeglobals_) s.kdeColors = kdeglobals_->colors();
    return s;
}

void DesktopLook::Changed()
{
    // Called from the toolkit's event handling: nothing may unwind into it. The look is a
    // convenience; one that cannot be applied leaves the window as it was.
    try {
        changed_(settings());
    } catch (...) {
    }
}

} // namespace calc
