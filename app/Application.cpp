#include "Application.h"

#include "ReaderKeys.h"

namespace calc
{

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (OfferKeyToReader(receiver, event)) return true;
    return QApplication::notify(receiver, event);
}

} // namespace calc
