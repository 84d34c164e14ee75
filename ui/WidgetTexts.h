#pragma once
// The engine's two texts as the window shows them: the display field and the history line.
// A finished result is also told to screen-reader users, who may not be on the display.
#include "EngineTexts.h"

class QLabel;
class QLineEdit;

namespace calc
{
class Announcement;
}

class WidgetTexts final : public calc::EngineTexts
{
public:
    WidgetTexts(QLineEdit* display, QLabel* history, calc::Announcement& announcement)
        : display_(display), history_(history), announcement_(announcement)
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
};
