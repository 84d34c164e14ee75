#include "KeyGate.h"

#include <QKeyEvent>

namespace calc
{
namespace
{

bool IsKey(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

// What a user points with: it must not overtake a key typed before it.
bool IsPointing(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return true;
    default: return false;
    }
}

} // namespace

KeyGate::KeyGate(Offer offer) : offer_(std::move(offer)) {}

bool KeyGate::Take(QObject* window, const QEvent& event)
{
    if (IsKey(event) && listening_ && !stalled_) {
        const std::uint64_t number = held_.Hold(window, event);
        offer_(RegistryKeyOf(static_cast<const QKeyEvent&>(event)),
               [this, number](ReaderAnswer answer) { Answered(number, answer); });
        return true;
    }
    if ((IsKey(event) || IsPointing(event)) && held_.held() > 0) {
        held_.Queue(window, event);
        return true;
    }
    return false;
}

void KeyGate::Answered(std::uint64_t number, ReaderAnswer answer)
{
    if (answer != ReaderAnswer::NoAnswerInTime) {
        held_.Answer(number, answer == ReaderAnswer::Taken);
        return;
    }
    // The keys offered after it would each wait as long: they go on now.
    stalled_ = true;
    held_.Answer(number, true);
    held_.PassAll();
}

} // namespace calc
