#include "ReaderKeys.h"

#include "KeyGate.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>

namespace calc
{
namespace
{

// QT_LOGGING_RULES=calc.readerkeys.debug=true tells when the offer starts and stops.
Q_LOGGING_CATEGORY(g_log, "calc.readerkeys", QtWarningMsg)

// The registry waits 3 s for a reader, then answers "not taken" itself. Waiting less than
// that tells a reader that did not answer from one that let the key through; waiting as long
// raced the registry's own answer, and a frozen reader's key reached the window.
constexpr int kAnswerWaitMs = 2500;
// How often to look again for a connection or the list of listeners that was not there.
constexpr int kLookAgainMs = 2000;
// A registry busy with a reader's keys answers the list late; while it has not, keys are
// offered.
constexpr int kListWaitMs = 25000;
// How often, and how long, a reader that failed to answer is asked whether it runs again.
constexpr int kPingEveryMs = 500;
constexpr int kPingWaitMs = 1000;

// The connection Qt's accessibility bridge keeps to the accessibility bus.
const char* const kToolkitConnection = "a11y";
const char* const kRegistry = "org.a11y.atspi.Registry";
const char* const kControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
const char* const kController = "org.a11y.atspi.DeviceEventController";
const char* const kListenerInterface = "org.a11y.atspi.DeviceEventListener";

QString Text(const char* s)
{
    return QString::fromLatin1(s);
}

QDBusMessage ControllerCall(const char* method)
{
    return QDBusMessage::createMethodCall(Text(kRegistry), Text(kControllerPath), Text(kController),
                                          Text(method));
}

// The bus names of the keystroke listeners, as the registry lists them:
// a(souua(iisi)u(bbb)), the name first.
QStringList ListenerNames(const QDBusArgument& in)
{
    QStringList names;
    in.beginArray();
    while (!in.atEnd()) {
        QString name;
        QDBusObjectPath path;
        quint32 type = 0, types = 0, mask = 0;
        bool synchronous = false, preemptive = false, global = false;
        in.beginStructure();
        in >> name >> path >> type >> types;
        in.beginArray();
        while (!in.atEnd()) {
            qint32 code = 0, keysym = 0, unused = 0;
            QString keyString;
            in.beginStructure();
            in >> code >> keysym >> keyString >> unused;
            in.endStructure();
        }
        in.endArray();
        in >> mask;
        in.beginStructure();
        in >> synchronous >> preemptive >> global;
        in.endStructure();
        in.endStructure();
        if (!names.contains(name)) names.append(name);
    }
    in.endArray();
    return names;
}

ReaderAnswer AnswerOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return !reply.arguments().isEmpty() && reply.arguments().constFirst().toBool()
                   ? ReaderAnswer::Taken
                   : ReaderAnswer::LetThrough;
    const QString error = reply.errorName();
    if (error == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
        error == QStringLiteral("org.freedesktop.DBus.Error.Timeout"))
        return ReaderAnswer::NoAnswerInTime;
    // The registry is gone, or the bus: nobody takes the key.
    return ReaderAnswer::LetThrough;
}

} // namespace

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

// The bus side: the connection, the list of readers that listen for keys, the offers and
// their answers, and the pings that tell when a reader that failed to answer runs again.
// Every call is asynchronous.
class ReaderBus final : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    ReaderBus()
        : gate_([this](const RegistryKey& key, KeyGate::Reply reply) {
              Offer(key, std::move(reply));
          })
    {
        qDBusRegisterMetaType<RegistryKey>();
        lookAgain_.setSingleShot(true);
        lookAgain_.setInterval(kLookAgainMs);
        connect(&lookAgain_, &QTimer::timeout, this, &ReaderBus::Attach);
        ping_.setInterval(kPingEveryMs);
        connect(&ping_, &QTimer::timeout, this, &ReaderBus::Ping);
        QAccessible::installActivationObserver(this);
    }
    ~ReaderBus() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        active_ = active;
        if (active)
            Attach();
        else
            Detach();
    }

    KeyGate& Gate() { return gate_; }

    // For a toolkit that became active before this was watching.
    void NoticeActive()
    {
        if (!active_ && QAccessible::isActive()) accessibilityActiveChanged(true);
    }

public slots:
    void ListenersChanged() { ListListeners(); }

private:
    void Attach()
    {
        if (!active_) return;
        if (!bus_) {
            QDBusConnection bus(Text(kToolkitConnection));
            if (!bus.isConnected()) {
                lookAgain_.start();
                return;
            }
            bus_ = bus;
            // Until the registry says who listens, a reader may: a key it takes must not
            // reach the window.
            gate_.setListening(true);
            // From any sender: naming the registry would make Qt ask the bus, and wait, who
            // owns that name.
            for (const char* signal :
                 {"KeystrokeListenerRegistered", "KeystrokeListenerDeregistered"})
                bus_->connect(QString(), Text(kControllerPath), Text(kListenerInterface),
                              Text(signal), this, SLOT(ListenersChanged()));
        }
        ListListeners();
    }

    void Detach()
    {
        if (bus_) {
            for (const char* signal :
                 {"KeystrokeListenerRegistered", "KeystrokeListenerDeregistered"})
                bus_->disconnect(QString(), Text(kControllerPath), Text(kListenerInterface),
                                 Text(signal), this, SLOT(ListenersChanged()));
        }
        bus_.reset();
        // No answer comes on a connection let go of: nobody takes these keys.
        AnswerAllOffers(ReaderAnswer::LetThrough);
        listeners_.clear();
        pingsOut_ = 0;
        gate_.setListening(false);
        gate_.ReaderHeardAgain();
        lookAgain_.stop();
        ping_.stop();
        ++generation_;
    }

    // Whether the connection is still up; if it went down, starts looking for another.
    bool Up()
    {
        if (bus_ && bus_->isConnected()) return true;
        if (bus_) {
            Detach();
            Attach();
        }
        return false;
    }

    template <typename Done> void Call(const QDBusMessage& message, int timeoutMs, Done done)
    {
        auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(message, timeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, done, generation = generation_](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    // An answer on a connection since let go of.
                    if (generation == generation_) done(finished->reply());
                });
    }

    void ListListeners()
    {
        if (!Up()) return;
        Call(ControllerCall("GetKeystrokeListeners"), kListWaitMs,
             [this](const QDBusMessage& reply) {
                 if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                     qCDebug(g_log) << "no list of listeners:" << reply.errorName();
                     gate_.setListening(true);
                     lookAgain_.start();
                     return;
                 }
                 listeners_ =
                     ListenerNames(qvariant_cast<QDBusArgument>(reply.arguments().constFirst()));
                 qCDebug(g_log) << "listening for keys:" << listeners_;
                 gate_.setListening(!listeners_.isEmpty());
             });
    }

    // One key on the bus at a time: the registry asks the reader about one key after another,
    // so keys sent together would have their wait run out while queued behind the others.
    void Offer(const RegistryKey& key, KeyGate::Reply reply)
    {
        if (!Up()) {
            reply(ReaderAnswer::LetThrough);
            return;
        }
        offers_.push_back({key, std::move(reply)});
        if (!offerOut_) SendOffer();
    }

    void SendOffer()
    {
        if (offers_.empty()) return;
        offerOut_ = true;
        QDBusMessage offer = ControllerCall("NotifyListenersSync");
        offer.setArguments({QVariant::fromValue(offers_.front().key)});
        Call(offer, kAnswerWaitMs, [this](const QDBusMessage& answer) {
            offerOut_ = false;
            const KeyGate::Reply reply = std::move(offers_.front().reply);
            offers_.pop_front();
            // May run a dialog's event loop, which offers keys of its own.
            reply(AnswerOf(answer));
            if (gate_.stalled()) {
                if (!ping_.isActive()) {
                    qCDebug(g_log) << "no answer in time:" << answer.errorName();
                    ping_.start();
                }
                // The keys behind it went on to the window; their offers are not sent.
                AnswerAllOffers(ReaderAnswer::NoAnswerInTime);
            } else if (!offerOut_) {
                SendOffer();
            }
        });
    }

    void AnswerAllOffers(ReaderAnswer answer)
    {
        std::deque<PendingOffer> offers;
        offers.swap(offers_);
        offerOut_ = false;
        for (PendingOffer& offer : offers) offer.reply(answer);
    }

    // One round at a time: the registry and every listener must answer.
    void Ping()
    {
        if (pingsOut_ > 0 || !Up()) return;
        QStringList names = listeners_;
        names.prepend(Text(kRegistry));
        pingsOut_ = static_cast<int>(names.size());
        pingsFailed_ = false;
        for (const QString& name : names) {
            const QDBusMessage ping = QDBusMessage::createMethodCall(
                name, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
                QStringLiteral("Ping"));
            Call(ping, kPingWaitMs, [this](const QDBusMessage& answer) {
                // A listener that has gone away answers with an error at once; the next
                // list of listeners leaves it out.
                if (answer.type() != QDBusMessage::ReplyMessage &&
                    answer.errorName() !=
                        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"))
                    pingsFailed_ = true;
                if (--pingsOut_ > 0 || pingsFailed_) return;
                ping_.stop();
                qCDebug(g_log) << "the readers answer again";
                gate_.ReaderHeardAgain();
                ListListeners();
            });
        }
    }

    struct PendingOffer {
        RegistryKey key;
        KeyGate::Reply reply;
    };

    KeyGate gate_;
    std::optional<QDBusConnection> bus_;
    // The first is on the bus when offerOut_; the rest wait for its answer.
    std::deque<PendingOffer> offers_;
    bool offerOut_ = false;
    QStringList listeners_;
    QTimer lookAgain_;
    QTimer ping_;
    bool active_ = false;
    int pingsOut_ = 0;
    bool pingsFailed_ = false;
    // Counts the connections let go of, so that a late answer on one is ignored.
    unsigned generation_ = 0;
};

ReaderKeys::ReaderKeys() : bus_(std::make_unique<ReaderBus>()) {}
ReaderKeys::~ReaderKeys() = default;

bool ReaderKeys::Intercept(QObject* receiver, QEvent* event)
{
    // The window system's input comes to a window first; the copies handed on later are not
    // the window system's and pass.
    if (!event->spontaneous() || !receiver->isWindowType()) return false;
    if (event->type() == QEvent::KeyPress) bus_->NoticeActive();
    return bus_->Gate().Take(receiver, *event);
}

} // namespace calc

#include "ReaderKeys.moc"
