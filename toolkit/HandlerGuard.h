#pragma once
// Runs an event handler and hands any error that leaves it to the error report, so that no
// exception unwinds through the toolkit's frames.
#include "ErrorReport.h"

#include <QString>
#include <QWidget>

#include <exception>

namespace calc
{

// What a reader hears for an error; an empty text to hear it as it is shown.
using SpokenError = QString (*)(const std::exception& error);

template <class Handler>
void RunGuarded(ErrorReport& report, QWidget* window, SpokenError spoken,
                Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        report.Show(window, QString::fromUtf8(e.what()), spoken(e));
    } catch (...) {
        report.Show(window, QStringLiteral("Unknown error"), QString());
    }
}

} // namespace calc
