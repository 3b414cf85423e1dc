/*
 * Checks the helpers that reduce language codes, compare and name languages, and judge whether a
 * text is in the language of a locale. Normalizing and matching are separate steps with different
 * results: pt-BR keeps its region when normalized but loses it in the match key. The last test
 * covers the app's own locale, which follows the process-wide Qt default and therefore has to be
 * restored.
 */
#include "app/notifications/ReplyLanguage.h"

#include <gtest/gtest.h>

using namespace vexlo::ReplyLanguage;

TEST(ReplyLanguage, NormalizedLanguageCodes)
{
    // Letter case is repaired, and regions are dropped where the base language is enough: en-GB
    // becomes en. pt-BR keeps its region, zh-CN turns into the script form zh-Hans, and zh-Hant-TW
    // falls back to zh. An unknown code comes back unchanged.
    for (const auto& [identifier, expected] : {std::pair{"pt-BR", "pt-BR"},
                                               {"PT-br", "pt-BR"},
                                               {"zh-Hans", "zh-Hans"},
                                               {"zh-CN", "zh-Hans"},
                                               {"zh-Hant-TW", "zh"},
                                               {"en-GB", "en"},
                                               {"de-CH", "de"},
                                               {"xx-unknown", "xx-unknown"}})
        EXPECT_EQ(normalizedLanguageCode(QString::fromLatin1(identifier)), QString::fromLatin1(expected)) << identifier;
}

TEST(ReplyLanguage, MatchKeysAndMatching)
{
    // Chinese keys carry a script in place of a region: bare zh counts as Simplified, TW and HK as
    // Traditional. Portuguese simply loses its region.
    EXPECT_EQ(languageMatchKey(QStringLiteral("zh")), QStringLiteral("zh-Hans"));
    EXPECT_EQ(languageMatchKey(QStringLiteral("zh-TW")), QStringLiteral("zh-Hant"));
    EXPECT_EQ(languageMatchKey(QStringLiteral("zh-HK")), QStringLiteral("zh-Hant"));
    EXPECT_EQ(languageMatchKey(QStringLiteral("pt-BR")), QStringLiteral("pt"));
    // Traditional and Simplified Chinese count as one language here, although the keys above tell
    // them apart.
    EXPECT_TRUE(languagesMatch(QStringLiteral("zh-Hant"), QStringLiteral("zh-Hans")));
    EXPECT_TRUE(languagesMatch(QStringLiteral("pt"), QStringLiteral("pt-BR")));
    EXPECT_TRUE(languagesMatch(QStringLiteral("de"), QStringLiteral("de-CH")));
    EXPECT_FALSE(languagesMatch(QStringLiteral("en"), QStringLiteral("de")));
}

TEST(ReplyLanguage, DisplayNames)
{
    // Common languages are named without their region, so de-DE is German, while pt-BR and the
    // Chinese scripts keep a qualifier. Others get a fuller name, as nl-NL does with its country.
    // A code that cannot be named, such as qq, falls back to English.
    for (const auto& [identifier, expected] : {std::pair{"de-DE", "German"},
                                               {"en-US", "English"},
                                               {"es", "Spanish"},
                                               {"fr-CA", "French"},
                                               {"it", "Italian"},
                                               {"ja-JP", "Japanese"},
                                               {"ko", "Korean"},
                                               {"pt-BR", "Portuguese (Brazil)"},
                                               {"ru", "Russian"},
                                               {"zh-Hans", "Chinese (Simplified)"},
                                               {"nl-NL", "Dutch (Netherlands)"},
                                               {"sv", "Swedish"},
                                               {"zh-Hant-TW", "Chinese (Traditional Han, Taiwan)"},
                                               {"qq", "English"}})
        EXPECT_EQ(languageDisplayName(QString::fromLatin1(identifier)), QString::fromLatin1(expected)) << identifier;
}

TEST(ReplyLanguage, LocaleInstruction)
{
    // English needs no instruction, whatever the region, so the result is empty. For de_DE the
    // underscore becomes a hyphen, and the sentence ends in a space so that more text can follow
    // directly.
    EXPECT_EQ(localeInstruction(QLocale(QStringLiteral("en_US"))), QString());
    EXPECT_EQ(localeInstruction(QLocale(QStringLiteral("en_GB"))), QString());
    EXPECT_EQ(localeInstruction(QLocale(QStringLiteral("de_DE"))), QStringLiteral("The person's locale is de-DE. "));
}

TEST(ReplyLanguage, TextMatchesLanguage)
{
    struct Case
    {
        const char* text;
        const char* locale;
        bool matches;
    };
    // Blank text and emoji alone give no language to detect, so they do not match. The German
    // sentence passes for de_CH and fails for en_US: the language counts and not the region. The
    // Chinese sentence is in Traditional characters and still passes for zh_CN, in line with
    // languagesMatch.
    for (const auto& c : {
             Case{"   \n ", "en_US", false},
             Case{"🎯🔥", "en_US", false},
             Case{"You did a great job on your walk today!", "en_US", true},
             Case{"Du hast heute einen tollen Spaziergang gemacht!", "de_CH", true},
             Case{"Du hast heute einen tollen Spaziergang gemacht!", "en_US", false},
             Case{"Você fez uma ótima caminhada hoje, parabéns!", "pt_BR", true},
             Case{"你今天完成了步數目標，繼續保持！", "zh_CN", true},
         })
        EXPECT_EQ(textMatchesLanguage(QString::fromUtf8(c.text), QLocale(QString::fromLatin1(c.locale))), c.matches)
            << c.text << " / " << c.locale;
}

TEST(ReplyLanguage, TheAppSpeaksTheProcesssLanguageAndEnglishUnderTheCLocale)
{
    // A default-constructed QLocale is the current default, kept here because setDefault affects
    // the whole process.
    const QLocale before;
    // The C locale stands for no spoken language, so the app falls back to US English.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(appLocale().name(), QStringLiteral("en_US"));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The second change shows up at once, so appLocale does not hold on to its first result.
    EXPECT_EQ(appLocale().name(), QStringLiteral("de_DE"));
    QLocale::setDefault(before);
}
