// Prints what a reader is told of number text in a language, for the speech check: the
// texts are written with ".", which stands for the locale's own decimal separator.
//   usage: spoken_text LOCALE TEXT...   prints, for each text, "shown<TAB>told"
#include "SpokenText.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: spoken_text LOCALE TEXT...\n");
        return 2;
    }
    const QLocale locale(QString::fromLocal8Bit(argv[1]));
    calc::UseTranslations(locale);
    const QString separator = locale.decimalPoint();
    for (int i = 2; i < argc; ++i) {
        const QString shown = QString::fromUtf8(argv[i]).replace(QLatin1Char('.'), separator);
        std::printf("%s\t%s\n", shown.toUtf8().constData(),
                    calc::SpokenText(shown, separator).toUtf8().constData());
    }
    return 0;
}
