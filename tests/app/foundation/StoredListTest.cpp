/*
 * Checks lists kept as JSON text, for structs, strings and numbers. Writing gives compact JSON,
 * and "[]" if an element cannot be encoded. Reading is all or nothing: one bad element yields no
 * list instead of a shorter one.
 */
#include "app/foundation/StoredList.h"
#include "app/settings/GoalChangeEntry.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;

TEST(StoredList, ListsRoundTripThroughJsonText)
{
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 8000}, {QStringLiteral("2025-03-01"), 12000}};
    const QString text = listToText(log);
    EXPECT_EQ(text, R"([{"date":"2025-01-10","goal":8000},{"date":"2025-03-01","goal":12000}])");
    EXPECT_EQ(textToList<GoalChangeEntry>(text), log);
    EXPECT_EQ(listToText(QList<QString>{QStringLiteral("a"), QStringLiteral("é\"")}),
              QString::fromUtf8(R"(["a","é\""])"));
    EXPECT_EQ(textToList<QString>(QString::fromUtf8(R"(["a","é\""])")),
              (QList<QString>{"a", QString::fromUtf8("é\"")}));
    EXPECT_EQ(listToText(QList<qint64>{}), "[]");
    // An empty list is a valid result, distinct from the nullopt given for unreadable text.
    EXPECT_EQ(textToList<qint64>(u"[]"), QList<qint64>{});
    // 2.0 is accepted as the integer 2, while the 2.5 in the next test spoils its whole list.
    EXPECT_EQ(textToList<qint64>(u"[1, 2.0, 3]"), (QList<qint64>{1, 2, 3}));
}

TEST(StoredList, AnythingUnreadableGivesNoList)
{
    for (const char* text : {"", "[", "{}", "null", "[1, 2.5]", "[\"1\"]", "[1,]", "not json"})
        EXPECT_EQ(textToList<qint64>(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(textToList<GoalChangeEntry>(u"[{\"date\":\"2025-01-10\"}]"), std::nullopt);
    EXPECT_EQ(textToList<GoalChangeEntry>(u"[5]"), std::nullopt);
    // A number JSON cannot carry makes the whole list unencodable.
    EXPECT_EQ(listToText(QList<double>{1.5, std::nan("")}), "[]");
    EXPECT_EQ(listToText(QList<double>{1.5, 2}), "[1.5,2]");
}
