#include "HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace calc
{

HeldKeys::HeldKeys() = default;
HeldKeys::~HeldKeys() = default;

std::uint64_t HeldKeys::Hold(QObject* receiver, const QKeyEvent& key)
{
    const std::uint64_t number = next_++;
    held_.push_back({number, receiver, std::unique_ptr<QKeyEvent>(key.clone()), Fate::Waiting});
    return number;
}

void HeldKeys::Answer(std::uint64_t number, bool taken)
{
    for (Held& h : held_)
        if (h.number == number && h.fate == Fate::Waiting)
            h.fate = taken ? Fate::Drop : Fate::Deliver;
    while (!held_.empty() && held_.front().fate != Fate::Waiting) {
        Held front = std::move(held_.front());
        held_.pop_front();
        // Posted, the copy comes back as no longer from the window system, so it is not
        // offered a second time; a receiver gone meanwhile gets nothing.
        if (front.fate == Fate::Deliver && front.receiver)
            QCoreApplication::postEvent(front.receiver, front.key.release());
    }
}

} // namespace calc
