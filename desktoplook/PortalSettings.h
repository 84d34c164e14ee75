#pragma once
// The desktop portal's appearance settings on the session bus (GNOME's, and any desktop
// that runs xdg-desktop-portal): read once at start, then followed through SettingChanged.
#include <QDBusVariant>
#include <QObject>

#include <functional>
#include <optional>

namespace calc
{

class PortalSettings final : public QObject
{
    Q_OBJECT

public:
    explicit PortalSettings(std::function<void()> changed);

    std::optional<unsigned> colorScheme() const { return colorScheme_; }
    std::optional<bool> highContrast() const { return highContrast_; }

private Q_SLOTS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    bool Take(const QString& group, const QString& key, const QVariant& value);

    std::function<void()> changed_;
    std::optional<unsigned> colorScheme_;
    std::optional<bool> highContrast_;
};

} // namespace calc
