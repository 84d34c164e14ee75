#include "ErrorReport.h"

#include <QMessageBox>
#include <QWidget>

namespace calc
{

void MessageBoxErrorReport::Show(QWidget* window, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, window ? window->windowTitle() : QString(),
                    message + QLatin1Char('.'), QMessageBox::Ok, window);
    box.exec();
}

} // namespace calc
