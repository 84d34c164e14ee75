#pragma once
// Workaround (Qt 6.4, Orca): Qt waits 100 ms for a reader's answer, then hands the key on.
// The screen reader's say over keys. A reader takes some keys for commands of its own:
// Orca's keypad Enter, which is also the calculator's "＝", asks where the focus is. While
// some reader listens for keys, each key from the window system is offered to it through
// the accessibility registry before the window gets it, and reaches the window only if the
// reader lets it through, however long it takes to answer, up to 2.5 s, inside the
// registry's own wait of 3 s; clicks wait behind a held key. Qt's own offer waits 100 ms and then
// hands the key on all the same: a busy reader's command pressed "＝" too.
//
// It never waits on the bus: it uses the connection the toolkit's accessibility bridge
// opened, from the moment assistive technology is active, and lets keys through while there
// is none (looking again every few seconds), while the registry says no reader listens for
// keys, and after a reader failed to answer in time, until that reader answers the bus
// again.
//
// It tells a reader nothing of the window (accessibility/ does that), and decides nothing
// about a key but whether it reaches the window.
#include <memory>

class QEvent;
class QObject;

namespace calc
{

class ReaderBus;

class ReaderKeys final
{
public:
    ReaderKeys();
    ~ReaderKeys();
    ReaderKeys(const ReaderKeys&) = delete;
    ReaderKeys& operator=(const ReaderKeys&) = delete;

    // For every event before the toolkit handles it (application filters included). True
    // when the event is kept: it reaches its receiver later, as a copy, or not at all if a
    // reader takes it.
    bool Intercept(QObject* receiver, QEvent* event);

private:
    std::unique_ptr<ReaderBus> bus_;
};

} // namespace calc
