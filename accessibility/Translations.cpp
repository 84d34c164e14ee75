#include "Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace calc
{

void UseTranslations(const QLocale& language)
{
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto candidate = new QTranslator(QCoreApplication::instance());
    // Tries each of the user's languages in turn, each from its most to its least specific
    // name (zh_CN, then zh); the compiled translations are built into the program.
    if (!candidate->load(language, QStringLiteral("calculator"), QStringLiteral("_"),
                         QStringLiteral(":/translations"))) {
        delete candidate;
        return;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
}

} // namespace calc
