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
    // The user's languages in their order of preference. English is the source text, so a
    // user who puts it first hears English even with a translated language further down.
    // A file is named by language and, where a language has two scripts, by script
    // (zh_Hans): each name is tried from its most to its least specific form (zh_Hans_SG,
    // zh_Hans, zh), so every locale written in Simplified Chinese finds it and Traditional
    // Chinese does not.
    for (const QString& tag : language.uiLanguages()) {
        const QLocale preferred(tag);
        if (preferred.language() == QLocale::English) return;
        const QString name = QLocale::languageToCode(preferred.language()) + QLatin1Char('_') +
                             QLocale::scriptToCode(preferred.script()) + QLatin1Char('_') +
                             QLocale::territoryToCode(preferred.territory());
        auto candidate = new QTranslator(QCoreApplication::instance());
        if (candidate->load(QStringLiteral("calculator_") + name,
                            QStringLiteral(":/translations"))) {
            QCoreApplication::installTranslator(candidate);
            translator = candidate;
            return;
        }
        delete candidate;
    }
}

} // namespace calc
