#pragma once
// A screen reader takes some keys for commands of its own: Orca's keypad Enter, which is also
// the calculator's "＝", asks where the focus is. Each key from the window system is offered
// to the reader through the accessibility registry before the window gets it, and reaches
// the window only if the reader lets it through. Qt's own offer waits 100 ms for the answer
// and then hands the key on all the same; a reader busy speaking answers later, and its
// command pressed "＝" too. Here the keys wait, in order, as long as a reader may take.
class QEvent;
class QObject;

namespace calc
{

// For every event before the toolkit handles it (application filters included). Returns
// true when event is a key taken to be offered: the receiver gets a copy of it later, or
// none if the reader takes it. Offers nothing while no assistive technology is active or its
// bus cannot be reached.
bool OfferKeyToReader(QObject* receiver, QEvent* event);

} // namespace calc
