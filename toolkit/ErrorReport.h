#pragma once
// The application's report of an error that left an event handler: a message box with the
// error's text, a full stop and OK, titled with the window's caption. It does not log.
#include <QString>

class QWidget;

namespace calc
{

class ErrorReport
{
public:
    virtual ~ErrorReport() = default;
    virtual void Show(QWidget* window, const QString& message) = 0;
};

class MessageBoxErrorReport final : public ErrorReport
{
public:
    void Show(QWidget* window, const QString& message) override;
};

} // namespace calc
