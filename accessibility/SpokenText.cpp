/*
 * Builds the spoken form of a number text in one left-to-right pass. Each ASCII hyphen becomes the
 * translated minus, each occurrence of the decimal separator becomes its translated spoken form,
 * and everything else is copied as is. A replacement longer than one character counts as a word
 * and is set apart by spaces.
 */
#include "SpokenText.h"

#include <QCoreApplication>

namespace calc
{
namespace
{

QString SpokenSeparator(const QString& separator)
{
    // English reads "." as "dot" and drops ",", so only the comma has a word as its source.
    if (separator == QLatin1String(","))
        return QCoreApplication::translate(
            "calc::SpokenText", "comma",
            "the decimal comma between digits as the voice should say it: the comma itself "
            "where the voice reads it, else a word");
    if (separator == QLatin1String("."))
        return QCoreApplication::translate(
            "calc::SpokenText", ".",
            "the decimal point between digits as the voice should say it: the point itself "
            "where the voice reads it, else a word");
    // Any other separator is spoken as written.
    return separator;
}

} // namespace

QString SpokenText(const QString& text, const QString& separator)
{
    const QString minus = QCoreApplication::translate(
        "calc::SpokenText", "−",
        "minus as the voice should say it, before a number or between two");
    const QString spokenSeparator = SpokenSeparator(separator);
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QStringView rest = QStringView(text).mid(i);
        QString said;
        qsizetype length = 1;
        if (rest.startsWith(QLatin1Char('-'))) {
            said = minus;
        } else if (!separator.isEmpty() && rest.startsWith(separator)) {
            said = spokenSeparator;
            length = separator.size();
        } else {
            spoken += text[i++];
            continue;
        }
        i += length;
        // A word stands apart from the numbers around it ("1E moins 5", "4 virgule 5").
        const bool word = said.size() > 1;
        if (word && !spoken.isEmpty() && !spoken.endsWith(QLatin1Char(' ')))
            spoken += QLatin1Char(' ');
        spoken += said;
        if (word && i < text.size() && text[i] != QLatin1Char(' ')) spoken += QLatin1Char(' ');
    }
    return spoken;
}

} // namespace calc
