// Searching names by the rules of the person's language: case and accents aside, as the locale's collation has it.
#include "platform/core/LocaleSearch.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Each row binds its locale and term into a search object, then puts one text to it. The hit may
// lie anywhere in the text: "islands" is found in "Åland Islands", which does not start with it.
TEST(LocaleSearchTest, MatchesIgnoreCaseAndAccentsByTheLocalesRules)
{
    struct Case
    {
        const char* locale;
        const char16_t* search;
        const char16_t* text;
        bool matches;
    };
    // Accents are ignored on either side, so "aland" finds "Åland" and "ÅLAND" finds "Aland". The
    // last two rows fix the empty cases: an empty search matches "Anything", while a search for
    // "a" finds nothing in an empty text.
    const Case cases[]{
        {"en_US", u"aland", u"Åland Islands", true}, {"en_US", u"ÅLAND", u"Aland Islands", true},
        {"en_US", u"cote", u"Côte d’Ivoire", true},  {"en_US", u"SAO TOME", u"São Tomé & Príncipe", true},
        {"en_US", u"curacao", u"Curaçao", true},     {"en_US", u"islands", u"Åland Islands", true},
        {"en_US", u"germany", u"Ghana", false},      {"de_DE", u"osterreich", u"Österreich", true},
        {"de_DE", u"TÜRKEI", u"Türkei", true},       {"fr_FR", u"etats-unis", u"États-Unis", true},
        {"en_US", u"", u"Anything", true},           {"en_US", u"a", u"", false},
    };
    for (const Case& c : cases) {
        const QString search = QString::fromUtf16(c.search);
        const QString text = QString::fromUtf16(c.text);
        const LocaleFormat::LocalizedSearch localized(search, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(localized.matches(text), c.matches)
            << c.locale << " \"" << search.toStdString() << "\" in \"" << text.toStdString() << "\"";
    }
}

TEST(LocaleSearchTest, TheRegionsAreTheIsoTwoLetterCodes)
{
    const QStringList codes = LocaleFormat::isoRegionCodes();
    EXPECT_GT(codes.size(), 240);
    for (const QString& code : codes) {
        EXPECT_EQ(code.size(), 2) << code.toStdString();
        EXPECT_EQ(code, code.toUpper()) << code.toStdString();
    }
    for (const char* known : {"AX", "AG", "DE", "JP", "CI"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(known))) << known;
    // removeDuplicates() changes the list it is called on and returns how many entries it removed,
    // so it works on a copy, and 0 means no code occurs twice.
    QStringList unique = codes;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

} // namespace
