#pragma once
// The names assistive technology is told, in the user's language. English is the source
// text: a language without a translation, and the C locale, hear the names in English.
#include <QLocale>

namespace calc
{

// Replaces the translation in use by the one for language, or by none when there is no
// translation for it. Needs the application object.
void UseTranslations(const QLocale& language);

} // namespace calc
