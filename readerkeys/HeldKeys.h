#pragma once
// Input held back while a screen reader decides whether it takes a key. Each event is
// handed on to its receiver in the order it came, once the reader has answered for every
// key before it and for itself; a key the reader took is dropped. Answers may come in any
// order. A click (or any other event) queued behind held keys waits for nothing but them.
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>

class QEvent;

namespace calc
{

class HeldKeys final
{
public:
    HeldKeys();
    ~HeldKeys();

    // Holds a copy of key for receiver; returns the number to answer it by.
    std::uint64_t Hold(QObject* receiver, const QEvent& key);
    // Queues a copy of event behind the held keys, to go on once they have.
    void Queue(QObject* receiver, const QEvent& event);
    // The reader's answer for a held key: taken drops it, otherwise it goes on. An answer
    // for a number not held (answered already) changes nothing.
    void Answer(std::uint64_t number, bool taken);
    // Lets every key still waiting for an answer go on.
    void PassAll();
    std::size_t held() const { return held_.size(); }

private:
    enum class Fate { Waiting, Deliver, Drop };
    struct Held {
        std::uint64_t number;
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        Fate fate;
    };
    void HandOn();

    std::deque<Held> held_;
    std::uint64_t next_ = 0;
};

} // namespace calc
