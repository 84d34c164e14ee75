#include "HeldKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace calc
{
namespace
{

// Where an event held for a window goes now. A modal dialog opened meanwhile (by a key
// before it) blocks the window: a key goes to the dialog, as the window system would have
// sent it there, and a click on the blocked window goes nowhere.
QObject* ReceiverNow(QObject* receiver, const QEvent& event)
{
    QWindow* modal = QGuiApplication::modalWindow();
    auto* window = qobject_cast<QWindow*>(receiver);
    if (!modal || !window || window == modal || modal->isAncestorOf(window)) return receiver;
    const bool key = event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
    return key ? modal : nullptr;
}

} // namespace

HeldKeys::HeldKeys() = default;
HeldKeys::~HeldKeys() = default;

std::uint64_t HeldKeys::Hold(QObject* receiver, const QEvent& key)
{
    const std::uint64_t number = next_++;
    held_.push_back({number, receiver, std::unique_ptr<QEvent>(key.clone()), Fate::Waiting});
    return number;
}

void HeldKeys::Queue(QObject* receiver, const QEvent& event)
{
    held_.push_back({next_++, receiver, std::unique_ptr<QEvent>(event.clone()), Fate::Deliver});
}

void HeldKeys::Answer(std::uint64_t number, bool taken)
{
    for (Held& h : held_)
        if (h.number == number && h.fate == Fate::Waiting)
            h.fate = taken ? Fate::Drop : Fate::Deliver;
    HandOn();
}

void HeldKeys::PassAll()
{
    for (Held& h : held_)
        if (h.fate == Fate::Waiting) h.fate = Fate::Deliver;
    HandOn();
}

void HeldKeys::HandOn()
{
    // Sent at once rather than posted, so that nothing the window system delivers meanwhile
    // goes ahead of it. A copy sent is no longer the window system's, so it is not held a
    // second time. Taken off the queue before it is sent: a key may open a dialog whose own
    // event loop answers and hands on the keys behind it.
    while (!held_.empty() && held_.front().fate != Fate::Waiting) {
        Held front = std::move(held_.front());
        held_.pop_front();
        if (front.fate != Fate::Deliver || !front.receiver) continue;
        if (QObject* receiver = ReceiverNow(front.receiver, *front.event))
            QCoreApplication::sendEvent(receiver, front.event.get());
    }
}

} // namespace calc
