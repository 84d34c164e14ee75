#pragma once
// Workaround (Qt 6.4): the toolkit reads no light, dark or contrast choice from the desktop.
// The desktop's choice for the window's look, from every place a desktop keeps it: the
// portal's settings, the X settings manager's theme name, and on KDE the colours in
// kdeglobals. Read at start and followed while the program runs.
#include "DesktopChoice.h"

#include <functional>
#include <memory>

namespace calc
{

class KdeGlobalsWatch;
class PortalSettings;
class XSettingsWatch;

class DesktopLook
{
public:
    // changed: called with the new settings each time one of them changes.
    explicit DesktopLook(std::function<void(const DesktopSettings&)> changed);
    ~DesktopLook();

    DesktopSettings settings() const;

private:
    void Changed();

    std::function<void(const DesktopSettings&)> changed_;
    std::unique_ptr<PortalSettings> portal_;
    std::unique_ptr<XSettingsWatch> xsettings_;
    std::unique_ptr<KdeGlobalsWatch> kdeglobals_;
};

} // namespace calc
