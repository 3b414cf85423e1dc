#pragma once
// Which language generated texts must be in, how prompts name it, and whether a generated text is in it.
// Stateless; safe on any thread.

#include <QLocale>
#include <QString>

namespace vexlo::ReplyLanguage {

/// The language the app's own texts are shown in: the default locale of the process, English under the C locale.
QLocale appLocale();
/// A locale's identifier as prompts quote it: language, script and territory joined by "-" ("pt-BR").
QString localeIdentifier(const QLocale& locale);

/// "pt-BR" and "zh-Hans" keep their distinction; everything else becomes its bare language code ("en").
QString normalizedLanguageCode(const QString& identifier);
/// Folds Chinese into "zh-Hans" or "zh-Hant" and Brazilian Portuguese into "pt".
QString languageMatchKey(const QString& identifier);
/// Equal match keys, or equal first parts of them ("zh-Hans" and "zh-Hant").
bool languagesMatch(const QString& a, const QString& b);
/// The English name prompts give the language ("German", "Portuguese (Brazil)").
QString languageDisplayName(const QString& identifier);
/// Empty for English; else "The person's locale is <identifier>. ".
QString localeInstruction(const QLocale& locale);
/// Whether the recogniser finds `text` to be in the locale's language (dominant, or a likely hypothesis).
bool textMatchesLanguage(const QString& text, const QLocale& locale);

} // namespace vexlo::ReplyLanguage
