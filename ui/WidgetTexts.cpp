#include "WidgetTexts.h"

#include <QLabel>
#include <QLineEdit>

namespace
{
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

std::string WidgetTexts::display() const
{
    return display_->text().toStdString();
}
void WidgetTexts::setDisplay(std::string_view text)
{
    display_->setText(FromUtf8(text));
}
std::string WidgetTexts::history() const
{
    return history_->text().toStdString();
}
void WidgetTexts::setHistory(std::string_view text)
{
    history_->setText(FromUtf8(text));
}
