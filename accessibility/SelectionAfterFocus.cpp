#include "SelectionAfterFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace calc
{
namespace
{

// Qt tells assistive technology of a new focus only after the control has handled its
// focus-in event, where a line edit reached by Tab selects everything. The filter lets the
// edit take that focus as for any other reason, and selects once the announcement is out.
class DeferredSelection final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason)
            return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(edit, &plain);
        QMetaObject::invokeMethod(
            this,
            [edit = QPointer<QLineEdit>(edit)] {
                if (edit && edit->hasFocus() && !edit->hasSelectedText()) edit->selectAll();
            },
            Qt::QueuedConnection);
        return true;
    }
};

} // namespace

void SelectAfterFocusOnTab()
{
    QCoreApplication::instance()->installEventFilter(
        new DeferredSelection(QCoreApplication::instance()));
}

} // namespace calc
