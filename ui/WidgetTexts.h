#pragma once
// The engine's two texts as the window shows them: the display field and the history line.
#include "EngineTexts.h"

class QLabel;
class QLineEdit;

class WidgetTexts final : public calc::EngineTexts
{
public:
    WidgetTexts(QLineEdit* display, QLabel* history) : display_(display), history_(history) {}

    std::string display() const override;
    void setDisplay(std::string_view text) override;
    std::string history() const override;
    void setHistory(std::string_view text) override;

private:
    QLineEdit* display_;
    QLabel* history_;
};
