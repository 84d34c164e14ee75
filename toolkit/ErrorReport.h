#pragma once
// The application's report of an error that left an event handler: a message box with the
// error's text, a full stop and OK, titled with the window's caption. A reader hears the
// error in its spoken words, which name the box (else the window's accessible name does).
// It does not log.
#include <QString>

class QWidget;

namespace calc
{

class ErrorReport
{
public:
    virtual ~ErrorReport() = default;
    // spoken: what a reader hears for the message; empty to hear it as shown.
    virtual void Show(QWidget* window, const QString& message, const QString& spoken) = 0;
};

class MessageBoxErrorReport final : public ErrorReport
{
public:
    void Show(QWidget* window, const QString& message, const QString& spoken) override;
};

} // namespace calc
