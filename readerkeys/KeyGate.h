#pragma once
// When a key from the window system waits for a screen reader, and what waits behind it.
// A key is offered only while some reader listens for keys, and held until the reader
// answers; keys and clicks that come meanwhile wait behind it, in order. A reader that does
// not answer in time keeps the key (it has it, and may act on it once it runs again: the
// window does not act on it too), and from then on keys go straight to the window until
// the reader is heard from again. Knows nothing of the bus: the offer is handed in.
#include "HeldKeys.h"
#include "RegistryKey.h"

#include <functional>

class QEvent;
class QObject;

namespace calc
{

enum class ReaderAnswer { LetThrough, Taken, NoAnswerInTime };

class KeyGate final
{
public:
    using Reply = std::function<void(ReaderAnswer)>;
    // Sends key to the readers and calls the reply once, with their answer, later or at
    // once.
    using Offer = std::function<void(const RegistryKey& key, Reply reply)>;

    explicit KeyGate(Offer offer);

    // Whether some reader listens for keys, on a bus that is up.
    void setListening(bool listening) { listening_ = listening; }
    bool listening() const { return listening_; }
    // A reader failed to answer in time and has not been heard from since.
    bool stalled() const { return stalled_; }
    void ReaderHeardAgain() { stalled_ = false; }

    // For an event the window system sends to a window, before anything else sees it. True
    // when the gate keeps it: a held key or an event waiting behind one, handed on later
    // (or dropped, if a reader takes the key); false lets it go on now.
    bool Take(QObject* window, const QEvent& event);
    std::size_t held() const { return held_.held(); }

private:
    void Answered(std::uint64_t number, ReaderAnswer answer);

    Offer offer_;
    HeldKeys held_;
    bool listening_ = false;
    bool stalled_ = false;
};

} // namespace calc
