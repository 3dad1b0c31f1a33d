// Texts in the user's language from the desktop's own message catalogues (gettext), as the
// input-method frameworks show them: an engine's name in its text domain, a language's name
// from iso-codes.
#pragma once

#include <QString>

namespace desktop {

// text translated in the gettext domain, in UTF-8, for the process's LC_MESSAGES; text itself
// where the domain is empty or has no translation. ("ibus-libzhuyin", "New Zhuyin") gives
// "新注音" under zh_TW.UTF-8.
QString DomainText(const QString& domain, const QString& text);

// The name of the language of a locale code ("ja_JP", "ja", "jpn") in the user's language, as
// iso-codes names it (ISO 639-3, its domain iso_639-3): "日本語" under ja_JP.UTF-8, "Japanese"
// under C. The code itself when iso-codes does not know it.
QString LanguageName(const QString& locale_code);

}  // namespace desktop
