/*
 * Language identifiers are reduced to comparable codes here, and the prompt wording and the check
 * of generated text both build on those codes. normalizedLanguageCode keeps the variants that
 * prompts name separately, while languageMatchKey folds more loosely for comparison. The prefix
 * tests in both expect hyphens, the form localeIdentifier produces from a QLocale.
 */
#include "app/notifications/ReplyLanguage.h"

#include "platform/language/LanguageRecognizer.h"

#include <QHash>

namespace vexlo::ReplyLanguage {
namespace {

// A hypothesis counts from this probability on.
constexpr double hypothesisThreshold = 0.2;
// Languages the recogniser ranks below these are not considered, whatever their probability.
constexpr int maximumHypotheses = 3;

/// The language code of a locale made from `identifier`, or nothing when the locale database does not
/// know the language.
QString languageCodeOf(const QString& identifier)
{
    // QLocale turns an identifier it does not know into the C locale, which is how an unknown
    // language shows up here. A known one loses its territory: "de-AT" gives "de".
    const QLocale locale(identifier);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(locale.language());
}

// A "pt-BR" locale gives "pt", a "zh-CN" one "zh-Hans", and a "zh-TW" one plain "zh", which
// languagesMatch still accepts against "zh-Hant".
QString recognizerCode(const QLocale& locale)
{
    const QString code = normalizedLanguageCode(localeIdentifier(locale));
    return code == QLatin1String("pt-BR") ? QStringLiteral("pt") : code;
}

} // namespace

QLocale appLocale()
{
    // The C and POSIX locales name no language; the app's own texts, and so its replies, are then English.
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString localeIdentifier(const QLocale& locale)
{
    // QLocale::name() joins its parts with an underscore, so "de_AT" becomes "de-AT".
    return locale.name().replace(u'_', u'-');
}

QString normalizedLanguageCode(const QString& identifier)
{
    const QString lower = identifier.toLower();
    // The special cases come before the general lookup, which would reduce them to "pt" and "zh".
    if (lower.startsWith(QLatin1String("pt-br")))
        return QStringLiteral("pt-BR");
    if (lower.startsWith(QLatin1String("zh-hans")) || lower.startsWith(QLatin1String("zh-cn")))
        return QStringLiteral("zh-Hans");
    const QString code = languageCodeOf(identifier);
    // An unknown identifier is returned unchanged, so the result is not always a language code.
    return code.isEmpty() ? identifier : code;
}

QString languageMatchKey(const QString& identifier)
{
    const QString lower = identifier.toLower();
    // Bare "zh" counts as Simplified. Other forms such as "zh-SG" reach the general lookup and
    // keep the key "zh".
    if (lower == QLatin1String("zh") || lower.startsWith(QLatin1String("zh-hans")) ||
        lower.startsWith(QLatin1String("zh-cn")))
        return QStringLiteral("zh-Hans");
    if (lower.startsWith(QLatin1String("zh-hant")) || lower.startsWith(QLatin1String("zh-tw")) ||
        lower.startsWith(QLatin1String("zh-hk")))
        return QStringLiteral("zh-Hant");
    if (lower.startsWith(QLatin1String("pt-br")))
        return QStringLiteral("pt");
    const QString code = languageCodeOf(identifier);
    return code.isEmpty() ? identifier : code;
}

bool languagesMatch(const QString& a, const QString& b)
{
    const QString keyA = languageMatchKey(a);
    const QString keyB = languageMatchKey(b);
    if (keyA == keyB)
        return true;
    // Comparing the first parts lets "zh" match "zh-Hans", and it also means that Simplified and
    // Traditional text pass for each other.
    return keyA.section(u'-', 0, 0) == keyB.section(u'-', 0, 0);
}

QString languageDisplayName(const QString& identifier)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("de"), QStringLiteral("German")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Spanish")},
        {QStringLiteral("fr"), QStringLiteral("French")},
        {QStringLiteral("it"), QStringLiteral("Italian")},
        {QStringLiteral("ja"), QStringLiteral("Japanese")},
        {QStringLiteral("ko"), QStringLiteral("Korean")},
        {QStringLiteral("pt-BR"), QStringLiteral("Portuguese (Brazil)")},
        {QStringLiteral("ru"), QStringLiteral("Russian")},
        {QStringLiteral("zh-Hans"), QStringLiteral("Chinese (Simplified)")},
    };
    // For a language in the table the territory is dropped, so "de-AT" is "German". Plain "pt" is
    // not in it, so "pt-PT" goes on to the general naming below.
    const auto known = names.constFind(normalizedLanguageCode(identifier));
    if (known != names.constEnd())
        return known.value();
    // The English name of the whole identifier: language, then the script and territory it names.
    const QLocale locale(identifier);
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage) {
        QString name = QLocale::languageToString(locale.language());
        QStringList details;
        const auto parts = QString(identifier).replace(u'_', u'-').split(u'-');
        if (parts.size() > 1) {
            for (qsizetype i = 1; i < parts.size(); ++i) {
                // The length of a part decides what it is: four letters a script, two or three a
                // territory, anything else is skipped. The names come from the parsed locale, not
                // from the part itself. "sr-Latn-RS" gives "Serbian (Latin, Serbia)" and "nl-BE"
                // gives "Dutch (Belgium)".
                if (parts[i].size() == 4 && locale.script() != QLocale::AnyScript)
                    details.append(QLocale::scriptToString(locale.script()));
                else if ((parts[i].size() == 2 || parts[i].size() == 3) && locale.territory() != QLocale::AnyTerritory)
                    details.append(QLocale::territoryToString(locale.territory()));
            }
        }
        if (!details.isEmpty())
            name += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
        return name;
    }
    // Reached when QLocale could not use the identifier as a whole; its first part alone may still
    // be a known language code. If not, the name falls back to English.
    const QString code = identifier.section(u'-', 0, 0).section(u'_', 0, 0);
    const auto language = QLocale::codeToLanguage(code);
    if (language != QLocale::AnyLanguage && language != QLocale::C)
        return QLocale::languageToString(language);
    return QStringLiteral("English");
}

QString localeInstruction(const QLocale& locale)
{
    const QString identifier = localeIdentifier(locale);
    // The normalized code only decides whether English applies, so "en-GB" gives nothing too. The
    // text quotes the full identifier, and its trailing space lets more prompt text follow
    // directly.
    if (normalizedLanguageCode(identifier) == QLatin1String("en"))
        return {};
    return QStringLiteral("The person's locale is ") + identifier + QStringLiteral(". ");
}

bool textMatchesLanguage(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    // Text without any content counts as not being in the language.
    if (trimmed.isEmpty())
        return false;
    const auto recognition = language::recognizeLanguage(trimmed, maximumHypotheses);
    const QString wanted = recognizerCode(locale);
    // The dominant language counts without regard to its probability; the threshold applies only
    // to the hypotheses below.
    if (!recognition.dominantLanguage.isEmpty() && languagesMatch(recognition.dominantLanguage, wanted))
        return true;
    // Short or mixed text may be ranked under a related language first. With German wanted and
    // Dutch dominant, a German hypothesis at 0.25 is accepted and one at 0.15 is not.
    for (const auto& hypothesis : recognition.hypotheses)
        if (hypothesis.probability >= hypothesisThreshold && languagesMatch(hypothesis.code, wanted))
            return true;
    return false;
}

} // namespace vexlo::ReplyLanguage
