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
    if (window && !window->accessibleName().isEmpty())
        box.setAccessibleName(window->accessibleName());
    if (!spoken.isEmpty())
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == text) label->setAccessibleName(spoken);
    box.exec();
}

} // namespace calc
