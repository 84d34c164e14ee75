#pragma once
// Runs an event handler and hands any error that leaves it to the error report, so that no
// exception unwinds through the toolkit's frames.
#include "ErrorReport.h"

#include <QString>
#include <QWidget>

#include <exception>

namespace calc
{

template <class Handler>
void RunGuarded(ErrorReport& report, QWidget* window, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        report.Show(window, QString::fromUtf8(e.what()));
    } catch (...) {
        report.Show(window, QStringLiteral("Unknown error"));
    }
}

} // namespace calc
