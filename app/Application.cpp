/*
 * Each event goes to the reader keys first; one they take reaches nothing else.
 */
#include "Application.h"

namespace calc
{

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (readerKeys_.Intercept(receiver, event)) return true;
    return QApplication::notify(receiver, event);
}

} // namespace calc
