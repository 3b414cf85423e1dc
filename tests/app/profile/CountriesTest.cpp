// The regions a profile's country is chosen from and their flags.
#include "app/profile/Countries.h"

#include "tests/support/TestPrinting.h"

#include <QCollator>

#include <algorithm>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Keeps the order of the list, which the sorting check below relies on when it compares positions.
QStringList codes(const QList<Country>& countries)
{
    QStringList out;
    for (const Country& c : countries)
        out << c.code;
    return out;
}

TEST(CountriesTest, FlagsAreRegionalIndicators)
{
    EXPECT_EQ(Countries::flag(QString()), QString());
    // Each letter becomes U+1F1E6 plus its distance from A. U is 20 letters on, which gives
    // U+1F1FA, and S is 18 on, which gives U+1F1F8.
    EXPECT_EQ(Countries::flag(QStringLiteral("US")), QStringLiteral("\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(Countries::flag(QStringLiteral("DE")), QStringLiteral("\U0001F1E9\U0001F1EA"));
    EXPECT_NE(Countries::flag(QStringLiteral("us")), Countries::flag(QStringLiteral("US")))
        << "lower case makes no flag: callers upper-case first";
    // A scalar whose shifted value is no Unicode scalar is skipped.
    EXPECT_EQ(Countries::flag(QString::fromUcs4(U"\U0010FFFFA")), QStringLiteral("\U0001F1E6"));
}

TEST(CountriesTest, EveryRegionOnceSortedByNameInThePersonsLanguage)
{
    for (const char* name : {"en_US", "de_DE", "sv_SE"}) {
        SCOPED_TRACE(name);
        const QLocale locale{QString::fromLatin1(name)};
        const QList<Country> all = Countries::all(locale);
        // Stops here on a short list; an empty one would otherwise pass through the loop below
        // without a single check.
        ASSERT_GT(all.size(), 240);
        QStringList seen;
        // The order depends on the language: Swedish puts Å, Ä and Ö after Z, German sorts them
        // with A and O. So the collator has to be built from the same locale as the list.
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        for (qsizetype i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all.at(i).code.size(), 2) << all.at(i).code.toStdString();
            EXPECT_FALSE(seen.contains(all.at(i).code)) << all.at(i).code.toStdString();
            seen << all.at(i).code;
            if (i > 0) {
                // Equal is allowed, because two names may compare alike once case is ignored.
                EXPECT_LE(collator.compare(all.at(i - 1).name, all.at(i).name), 0) << all.at(i).name.toStdString();
            }
        }
        EXPECT_TRUE(seen.contains(QStringLiteral("DE")));
        EXPECT_TRUE(seen.contains(QStringLiteral("JP")));
    }
}

TEST(CountriesTest, NamesAreTheLocalesOwn)
{
    struct Case
    {
        const char* locale;
        const char* code;
        const char16_t* name;
    };
    // The names are UTF-16 literals because QString::fromUtf16 reads them. Each row checks two
    // ways to the same name, the single lookup and the full list, so that a picker and a label
    // cannot disagree.
    const Case cases[]{
        {"en_US", "AX", u"Åland Islands"}, {"en_US", "AG", u"Antigua & Barbuda"},
        {"en_US", "DE", u"Germany"},       {"de_DE", "DE", u"Deutschland"},
        {"de_DE", "AT", u"Österreich"},    {"fr_FR", "US", u"États-Unis"},
        {"ja_JP", "JP", u"日本"},          {"en_US", "QQ", u"QQ"}, // no name: the code itself
    };
    for (const Case& c : cases) {
        const QLocale locale{QString::fromLatin1(c.locale)};
        EXPECT_EQ(Countries::name(QString::fromLatin1(c.code), locale), QString::fromUtf16(c.name))
            << c.locale << " " << c.code;
        const QList<Country> all = Countries::all(locale);
        const auto listed = std::find_if(
            all.cbegin(), all.cend(), [&c](const Country& country) { return country.code == QLatin1String(c.code); });
        // QQ has only the fallback name, so nothing is asked of the list for it. For the other
        // codes the assertion must come first, since the end iterator may not be dereferenced.
        if (QLatin1String(c.code) != QLatin1String("QQ")) {
            ASSERT_NE(listed, all.cend()) << c.code;
            EXPECT_EQ(listed->name, QString::fromUtf16(c.name)) << "the list names it alike";
        }
    }
    // Umlauts sort with their letter, not after Z.
    const QList<Country> german = Countries::all(QLocale(QStringLiteral("de_DE")));
    const QStringList order = codes(german);
    // indexOf gives -1 for a code that is not there, which would let a missing AT pass. The de_DE
    // row for AT above has already asserted that it is listed.
    EXPECT_LT(order.indexOf(QStringLiteral("AT")), order.indexOf(QStringLiteral("PK"))) << "Österreich before Pakistan";
}

TEST(CountriesTest, SearchLooksAtNamesOnlyWithoutCaseOrAccents)
{
    const QLocale english(QStringLiteral("en_US"));
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("GERMANY"), english)), QStringList{"DE"}) << "case";
    // The whole result is compared, so the test also fails when a further country matches. The
    // query is the start of a name here; "zealand" below is found in the middle of one.
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("aland isl"), english)), QStringList{"AX"}) << "accents";
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("zealand"), english)), QStringList{"NZ"});
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("curacao"), english)), QStringList{"CW"});
    const QStringList de = codes(Countries::matching(QStringLiteral("de"), english));
    EXPECT_FALSE(de.contains(QStringLiteral("DE"))) << "Germany's name has no \"de\"; its code is not searched";
    EXPECT_TRUE(de.contains(QStringLiteral("BD"))) << "Bangladesh";
    EXPECT_TRUE(Countries::matching(QStringLiteral("zzzz"), english).isEmpty());
    // An empty query filters nothing out.
    EXPECT_EQ(Countries::matching(QString(), english).size(), Countries::all(english).size());
    const QLocale german(QStringLiteral("de_DE"));
    // The query is matched against the names of the locale passed in, so Austria is found here by
    // its German name.
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("osterreich"), german)), QStringList{"AT"});
    EXPECT_TRUE(codes(Countries::matching(QStringLiteral("deutsch"), german)).contains(QStringLiteral("DE")));
}

TEST(CountriesTest, ALabelIsTheFlagAndTheName)
{
    // The code comes in lower case and still gets its flag, so label() has to upper-case it before
    // it asks for one; flag() alone makes none from "de". The expected names are the English ones
    // although no locale is passed.
    EXPECT_EQ(CountryList::label(QStringLiteral("de")), QStringLiteral("\U0001F1E9\U0001F1EA Germany"));
    EXPECT_EQ(CountryList::label(QStringLiteral("ax")), QStringLiteral("\U0001F1E6\U0001F1FD Åland Islands"));
    EXPECT_EQ(CountryList::label(QString()), QString());
    EXPECT_EQ(CountryList::label(QStringLiteral("QQ")), QStringLiteral("\U0001F1F6\U0001F1F6 QQ"))
        << "a code without a name shows itself";
}

} // namespace
