#pragma once
// Keys held back while a screen reader decides whether it takes them. Each key is handed
// on to its receiver, in the order the keys came, once the reader has answered for it and
// for every key before it; a key the reader took is dropped. Answers may come in any order.
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>

class QKeyEvent;

namespace calc
{

class HeldKeys final
{
public:
    HeldKeys();
    ~HeldKeys();

    // Holds a copy of key for receiver; returns the number to answer it by.
    std::uint64_t Hold(QObject* receiver, const QKeyEvent& key);
    // The reader's answer for a held key: taken drops it, otherwise it goes on. An answer
    // for a number not held (answered already) changes nothing.
    void Answer(std::uint64_t number, bool taken);
    std::size_t held() const { return held_.size(); }

private:
    enum class Fate { Waiting, Deliver, Drop };
    struct Held {
        std::uint64_t number;
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> key;
        Fate fate;
    };
    std::deque<Held> held_;
    std::uint64_t next_ = 0;
};

} // namespace calc
