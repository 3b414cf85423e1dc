// The regions a profile's country is chosen from and their flags.
#include "app/profile/Countries.h"

#include "tests/support/TestPrinting.h"

#include <QCollator>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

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
    EXPECT_EQ(Countries::flag(QStringLiteral("US")), QStringLiteral("\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(Countries::flag(QStringLiteral("DE")), QStringLiteral("\U0001F1E9\U0001F1EA"));
    EXPECT_NE(Countries::flag(QStringLiteral("us")), Countries::flag(QStringLiteral("US")))
        << "lower case makes no flag: callers upper-case first";
    // A scalar whose shifted value is no Unicode scalar is skipped.
    EXPECT_EQ(Countries::flag(QString::fromUcs4(U"\U0010FFFFA")), QStringLiteral("\U0001F1E6"));
}

TEST(CountriesTest, EveryRegionOnceSortedByName)
{
    const QList<Country> all = Countries::all();
    ASSERT_GT(all.size(), 200);
    QStringList seen;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all.at(i).code.size(), 2) << all.at(i).code.toStdString();
        EXPECT_FALSE(seen.contains(all.at(i).code)) << all.at(i).code.toStdString();
        seen << all.at(i).code;
        if (i > 0) {
            EXPECT_LE(collator.compare(all.at(i - 1).name, all.at(i).name), 0) << all.at(i).name.toStdString();
        }
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("DE")));
    EXPECT_TRUE(seen.contains(QStringLiteral("JP")));
}

TEST(CountriesTest, SearchLooksAtNamesOnly)
{
    EXPECT_EQ(codes(Countries::matching(QStringLiteral("GERMANY"))), QStringList{"DE"}) << "case does not matter";
    const QStringList de = codes(Countries::matching(QStringLiteral("de")));
    EXPECT_FALSE(de.contains(QStringLiteral("DE"))) << "Germany's name has no \"de\"; its code is not searched";
    EXPECT_TRUE(de.contains(QStringLiteral("BD"))) << "Bangladesh";
    EXPECT_TRUE(Countries::matching(QStringLiteral("zzzz")).isEmpty());
    EXPECT_EQ(Countries::matching(QString()).size(), Countries::all().size());
}

TEST(CountriesTest, ALabelIsTheFlagAndTheName)
{
    EXPECT_EQ(CountryList::label(QStringLiteral("de")), QStringLiteral("\U0001F1E9\U0001F1EA Germany"));
    EXPECT_EQ(CountryList::label(QString()), QString());
    EXPECT_EQ(CountryList::label(QStringLiteral("QQ")), QStringLiteral("\U0001F1F6\U0001F1F6 QQ"))
        << "a code without a name shows itself";
}

} // namespace
