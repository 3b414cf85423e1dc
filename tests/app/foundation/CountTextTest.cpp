// Count texts: the noun follows the count, and a catalogue's plural forms win over the English source.
#include "app/foundation/CountText.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// A catalogue that knows one text: German forms for one and for many.
class GermanFlights : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int n) const override
    {
        if (QByteArray(context) != "Test" || QByteArray(source) != "%1 flight(s) climbed")
            return {};
        return n == 1 ? QStringLiteral("%1 Stockwerk gestiegen") : QStringLiteral("%1 Stockwerke gestiegen");
    }
};

} // namespace

TEST(CountText, TheNounTakesTheFormItsCountAsksFor)
{
    struct Case
    {
        const char* source;
        qint64 count;
        const char* number; // null: the count in plain digits
        const char* text;
    };
    const Case cases[] = {
        {"%1 flight(s) climbed", 1, nullptr, "1 flight climbed"},
        {"%1 flight(s) climbed", 0, nullptr, "0 flights climbed"},
        {"%1 flight(s) climbed", 2, nullptr, "2 flights climbed"},
        {"%1 flight(s) climbed", -1, nullptr, "-1 flights climbed"},
        {"%1 step(s)", 1106, "1,106", "1,106 steps"},
        {"%1 step(s)", 1, "1", "1 step"},
        {"%1 day(s) to %2", 1, nullptr, "1 day to %2"},
        {"Average of your last %1 workout(s) (%2)", 1, nullptr, "Average of your last 1 workout (%2)"},
        {"step(s)", 1, nullptr, "step"},
        {"step(s)", 12000, nullptr, "steps"},
        {"Current streak %1 day(s)", 21, nullptr, "Current streak 21 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString number = c.number ? QString::fromUtf8(c.number) : QString();
        EXPECT_EQ(countText("Test", c.source, "comment", c.count, number), QString::fromUtf8(c.text));
    }
}

TEST(CountText, ACataloguesPluralFormsWin)
{
    GermanFlights german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    EXPECT_EQ(countText("Test", "%1 flight(s) climbed", "comment", 1), QStringLiteral("1 Stockwerk gestiegen"));
    EXPECT_EQ(countText("Test", "%1 flight(s) climbed", "comment", 3), QStringLiteral("3 Stockwerke gestiegen"));
    // A text the catalogue does not know keeps the English rule.
    EXPECT_EQ(countText("Test", "%1 step(s)", "comment", 1), QStringLiteral("1 step"));
    QCoreApplication::removeTranslator(&german);
}
