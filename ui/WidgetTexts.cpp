#include "WidgetTexts.h"

#include "Announcement.h"
#include "SpokenText.h"
#include "WrittenText.h"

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
    const QString line = FromUtf8(text);
    history_->setText(line);
    // The line takes no focus: a reader that moves to the display hears it there, and flat
    // review reads the line itself; both hear the same words.
    const QString spoken = calc::SpokenText(line, separator_);
    history_->setAccessibleName(spoken);
    display_->setAccessibleDescription(spoken);
}
void WidgetTexts::ResultWritten()
{
    // A reader already speaks the new text of the display it is on; telling it again
    // would say the result twice.
    if (!display_->hasFocus())
        announcement_.Announce(calc::SpokenText(display_->text(), separator_),
                               calc::WrittenText(display_->text()));
}
