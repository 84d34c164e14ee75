#include "ErrorReport.h"

#include <QLabel>
#include <QMessageBox>
#include <QWidget>

namespace calc
{

void MessageBoxErrorReport::Show(QWidget* window, const QString& message, const QString& spoken)
{
    const QString text = message + QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, window ? window->windowTitle() : QString(), text,
                    QMessageBox::Ok, window);
    // Orca brailles an alert by its name and speaks the labels inside it after the name,
    // leaving out a label the name already says: named by the message, the box puts it on
    // the braille line and is heard saying it once.
    if (!spoken.isEmpty()) {
        box.setAccessibleName(spoken);
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == text) label->setAccessibleName(spoken);
    } else if (window && !window->accessibleName().isEmpty()) {
        box.setAccessibleName(window->accessibleName());
    }
    box.exec();
}

} // namespace calc
