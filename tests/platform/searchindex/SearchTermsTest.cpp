/*
 * Pins down how typed text becomes a full-text query in two steps: searchWords cuts the text into
 * lowercase words, and matchExpression puts each word in quotes, adds a star for prefix matching
 * and joins them with blanks. The table test feeds the result of the first step into the second,
 * so a wrong split shows up in both checks. The last test covers the limits on the number of words
 * and on their length.
 */
#include "platform/searchindex/SearchTerms.h"

#include <gtest/gtest.h>

namespace vexlo::searchindex {
namespace {

struct TermsCase
{
    const char* name;
    QString text;
    QStringList words;
    QString expression;
};

// What keeps input from acting as query syntax is the split: quotes, brackets, colons, stars and
// dashes end a word and are dropped, so the quotes and stars in the expression are those
// matchExpression adds. For example, run" OR "walk gives run, or, walk, and the former operator is
// now an ordinary quoted term.
TEST(SearchTerms, TextBecomesQuotedPrefixTermsAndNeverQuerySyntax)
{
    // Text without a single word gives an empty list and an empty expression. QString() compares
    // equal to any empty string, so a null or an empty result passes alike.
    const TermsCase cases[] = {
        {"one word", QStringLiteral("run"), {QStringLiteral("run")}, QStringLiteral("\"run\"*")},
        {"case folds",
         QStringLiteral("Morning RUN"),
         {QStringLiteral("morning"), QStringLiteral("run")},
         QStringLiteral("\"morning\"* \"run\"*")},
        {"blanks and punctuation only", QStringLiteral("  \t.,;!? "), {}, QString()},
        {"empty", QString(), {}, QString()},
        {"a quote cannot close the term",
         QStringLiteral("run\" OR \"walk"),
         {QStringLiteral("run"), QStringLiteral("or"), QStringLiteral("walk")},
         QStringLiteral("\"run\"* \"or\"* \"walk\"*")},
        {"operators are words",
         QStringLiteral("NEAR(run walk) NOT hike"),
         {QStringLiteral("near"), QStringLiteral("run"), QStringLiteral("walk"), QStringLiteral("not"),
          QStringLiteral("hike")},
         QStringLiteral("\"near\"* \"run\"* \"walk\"* \"not\"* \"hike\"*")},
        {"column filters and stars are separators",
         QStringLiteral("{title}: ru* ^walk -hike"),
         {QStringLiteral("title"), QStringLiteral("ru"), QStringLiteral("walk"), QStringLiteral("hike")},
         QStringLiteral("\"title\"* \"ru\"* \"walk\"* \"hike\"*")},
        {"SQL stays text",
         QStringLiteral("x'); DROP TABLE entries; --"),
         {QStringLiteral("x"), QStringLiteral("drop"), QStringLiteral("table"), QStringLiteral("entries")},
         QStringLiteral("\"x\"* \"drop\"* \"table\"* \"entries\"*")},
        {"decimals split like the tokenizer",
         QStringLiteral("5.23 km"),
         {QStringLiteral("5"), QStringLiteral("23"), QStringLiteral("km")},
         QStringLiteral("\"5\"* \"23\"* \"km\"*")},
        {"letters of other scripts and accents stay",
         QStringLiteral("Café 走る"),
         {QStringLiteral("café"), QStringLiteral("走る")},
         QStringLiteral("\"café\"* \"走る\"*")},
        {"emoji separate",
         QStringLiteral("run🏃walk"),
         {QStringLiteral("run"), QStringLiteral("walk")},
         QStringLiteral("\"run\"* \"walk\"*")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList words = searchWords(c.text);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(matchExpression(words), c.expression);
    }
}

TEST(SearchTerms, LongSearchesAreCutToTheirFirstWordsAndCharacters)
{
    QStringList many;
    // Five words more than the limit: the words from w0 up to w followed by maximumTerms - 1 must
    // stay, and the last five are dropped.
    for (int i = 0; i < maximumTerms + 5; ++i)
        many.append(QStringLiteral("w%1").arg(i));
    const QStringList words = searchWords(many.join(QLatin1Char(' ')));
    ASSERT_EQ(words.size(), maximumTerms);
    EXPECT_EQ(words.first(), QStringLiteral("w0"));
    EXPECT_EQ(words.last(), QStringLiteral("w%1").arg(maximumTerms - 1));

    // An overlong word is shortened, not dropped or split into several: the run of a's comes back
    // as one word of maximumTermLength characters, and the b after it is still found as the second
    // word.
    const QStringList longWord = searchWords(QString(maximumTermLength * 3, QLatin1Char('a')) + QStringLiteral(" b"));
    ASSERT_EQ(longWord.size(), 2);
    EXPECT_EQ(longWord[0].size(), maximumTermLength);
    EXPECT_EQ(longWord[1], QStringLiteral("b"));
}

} // namespace
} // namespace vexlo::searchindex
