#include "SelectionAfterFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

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
    explicit DeferredSelection(QLineEdit* edit) : QObject(edit), edit_(edit)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason)
            return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(edit_, &plain);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (edit_->hasFocus() && !edit_->hasSelectedText()) edit_->selectAll();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QLineEdit* edit_;
};

} // namespace

void SelectAfterFocusOnTab(QLineEdit* edit)
{
    new DeferredSelection(edit);
}

} // namespace calc
