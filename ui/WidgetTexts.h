#pragma once
// The engine's two texts as the window shows them: the display field and the history line.
// A finished result is also told to screen-reader users, who may not be on the display, and
// what a reader is told of either is their spoken form.
#include "EngineTexts.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace calc
{
class Announcement;
}

class WidgetTexts final : public calc::EngineTexts
{
public:
    // separator is the decimal separator the engine writes with.
    WidgetTexts(QLineEdit* display, QLabel* history, calc::Announcement& announcement,
                const QString& separator)
        : display_(display), history_(history), announcement_(announcement), separator_(separator)
    {
    }

    std::string display() const override;
    void setDisplay(std::string_view text) override;
    std::string history() const override;
    void setHistory(std::string_view text) override;
    void ResultWritten() override;

private:
    QLineEdit* display_;
    QLabel* history_;
    calc::Announcement& announcement_;
    QString separator_;
};
