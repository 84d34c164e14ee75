#include "PortalSettings.h"

#include "PortalValue.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace calc
{
namespace
{

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kHighContrast = QStringLiteral("high-contrast");
// The window waits this long for each answer before it first shows: a portal that the bus
// starts on demand answers within it, and a bus without one says so at once.
constexpr int kReadTimeoutMs = 1000;

} // namespace

PortalSettings::PortalSettings(std::function<void()> changed) : changed_(std::move(changed))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Listening first, so that a change made while the start reads is not missed.
    // The bus finds the slot by its parameter types' names, and Qt 6.4 names QDBusVariant
    // only once it is registered.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(SettingChanged(QString, QString, QDBusVariant)));
    for (const auto& [group, key] :
         {std::pair{kAppearance, kColorScheme}, std::pair{kAccessibility, kHighContrast}}) {
        QDBusMessage read =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        read << group << key;
        const QDBusMessage answer = bus.call(read, QDBus::Block, kReadTimeoutMs);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            // No portal on this bus: the other key would only wait as long again.
            if (answer.type() == QDBusMessage::ErrorMessage &&
                answer.errorName() != QLatin1String("org.freedesktop.portal.Error.NotFound"))
                break;
            continue;
        }
        Take(group, key, answer.arguments().constFirst());
    }
}

bool PortalSettings::Take(const QString& group, const QString& key, const QVariant& value)
{
    if (group == kAppearance && key == kColorScheme) {
        const auto scheme = PortalColorScheme(value);
        if (scheme == colorScheme_) return false;
        colorScheme_ = scheme;
        return true;
    }
    if (group == kAccessibility && key == kHighContrast) {
        const auto on = PortalBoolean(value);
        if (on == highContrast_) return false;
        highContrast_ = on;
        return true;
    }
    return false;
}

void PortalSettings::SettingChanged(const QString& group, const QString& key,
                                    const QDBusVariant& value)
{
    if (Take(group, key, value.variant())) changed_();
}

} // namespace calc
