#include "SpokenText.h"

#include <QCoreApplication>

namespace calc
{

QString SpokenText(const QString& text)
{
    const QString minus = QCoreApplication::translate(
        "calc::SpokenText", "−",
        "minus as the voice should say it, before a number or between two");
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('-')) {
            spoken += text[i];
            continue;
        }
        spoken += minus;
        // A word stands apart from the number it negates.
        if (minus.size() > 1 && i + 1 < text.size() && text[i + 1] != QLatin1Char(' '))
            spoken += QLatin1Char(' ');
    }
    return spoken;
}

} // namespace calc
