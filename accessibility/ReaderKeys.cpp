#include "ReaderKeys.h"

#include "HeldKeys.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <optional>

namespace calc
{
namespace
{

// Long enough for a reader that speaks a command's words before it answers, on a loaded
// machine; a reader that never answers delays each key by this much, and the key goes on.
constexpr int kAnswerWaitMs = 3000;
constexpr quint32 kMod2 = 1u << 4;
constexpr quint32 kRegistryNumLock = 1u << 14;

// A key as the registry takes it from applications (signed code and modifiers; it passes
// them on to readers unsigned): pressed (0) or released (1), the X keysym, the key code, the
// modifier state in X's bits, the time in milliseconds, the text it types.
struct RegistryKey {
    quint32 type = 0;
    qint32 keysym = 0;
    qint32 code = 0;
    qint32 modifiers = 0;
    qint32 time = 0;
    QString text;
    bool isText = false;
};

QDBusArgument& operator<<(QDBusArgument& out, const RegistryKey& key)
{
    out.beginStructure();
    out << key.type << key.keysym << key.code << key.modifiers << key.time << key.text
        << key.isText;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, RegistryKey& key)
{
    in.beginStructure();
    in >> key.type >> key.keysym >> key.code >> key.modifiers >> key.time >> key.text >> key.isText;
    in.endStructure();
    return in;
}

bool Printable(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

RegistryKey ToRegistry(const QKeyEvent& key)
{
    RegistryKey out;
    out.type = key.type() == QEvent::KeyPress ? 0 : 1;
    out.keysym = static_cast<qint32>(key.nativeVirtualKey());
    out.code = static_cast<qint32>(key.nativeScanCode());
    // X's eight modifier bits, and the registry's own bit for Num Lock (X's Mod2), by which
    // Orca tells a keypad digit from its keypad commands.
    const quint32 x = key.nativeModifiers();
    out.modifiers = static_cast<qint32>((x & 0xff) | ((x & kMod2) ? kRegistryNumLock : 0));
    out.time = static_cast<qint32>(static_cast<quint32>(key.timestamp()));
    // A key that types no visible text goes without: readers name it by its keysym, as
    // Orca does ("KP_Enter", "Tab").
    if (Printable(key.text())) out.text = key.text();
    out.isText = !out.text.isEmpty();
    return out;
}

QString AccessibilityBusAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().constFirst().toString();
}

class ReaderKeys final : public QObject
{
public:
    using QObject::QObject;

    bool Offer(QObject* receiver, const QKeyEvent& key)
    {
        if (!Connected()) return false;
        QDBusMessage offer = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
            QStringLiteral("org.a11y.atspi.DeviceEventController"),
            QStringLiteral("NotifyListenersSync"));
        offer.setArguments({QVariant::fromValue(ToRegistry(key))});
        const std::uint64_t number = held_.Hold(receiver, key);
        auto* answer = new QDBusPendingCallWatcher(bus_->asyncCall(offer, kAnswerWaitMs), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this, number](QDBusPendingCallWatcher* done) {
                    const QDBusMessage reply = done->reply();
                    // No answer, or one that is not a yes, lets the key through.
                    const bool taken = reply.type() == QDBusMessage::ReplyMessage &&
                                       !reply.arguments().isEmpty() &&
                                       reply.arguments().constFirst().toBool();
                    held_.Answer(number, taken);
                    done->deleteLater();
                });
        return true;
    }

private:
    bool Connected()
    {
        if (!tried_) {
            tried_ = true;
            qDBusRegisterMetaType<RegistryKey>();
            const QString address = AccessibilityBusAddress();
            if (!address.isEmpty()) {
                QDBusConnection bus = QDBusConnection::connectToBus(
                    address, QStringLiteral("calculator-reader-keys"));
                if (bus.isConnected()) bus_ = bus;
            }
        }
        return bus_ && bus_->isConnected();
    }

    bool tried_ = false;
    std::optional<QDBusConnection> bus_;
    HeldKeys held_;
};

} // namespace

bool OfferKeyToReader(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // The window system's keys come to a window first; the copies handed on later are not
    // the window system's and pass.
    if (!event->spontaneous() || !receiver->isWindowType() || !QAccessible::isActive())
        return false;
    static QPointer<ReaderKeys> keys;
    if (!keys) keys = new ReaderKeys(QCoreApplication::instance());
    return keys->Offer(receiver, *static_cast<QKeyEvent*>(event));
}

} // namespace calc
