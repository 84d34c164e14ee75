#pragma once
// The theme name the X settings manager announces (Xfce's, MATE's and GNOME's settings
// daemons, xsettingsd): read from the owner of the _XSETTINGS_S<screen> selection and read
// again each time its property changes or another manager takes over.
#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <string>

struct xcb_connection_t;

namespace calc
{

class XSettingsWatch final : public QAbstractNativeEventFilter
{
public:
    // Watches only on X; elsewhere the theme name stays empty.
    explicit XSettingsWatch(std::function<void()> changed);
    ~XSettingsWatch() override;

    const std::string& themeName() const { return themeName_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void FindManager();
    // Reads the manager's settings; true when the theme name changed.
    bool ReadSettings();
    void SelectEvents(std::uint32_t window, std::uint32_t mask);

    std::function<void()> changed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t manager_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t property_ = 0;
    std::uint32_t managerMessage_ = 0;
    std::string themeName_;
};

} // namespace calc
