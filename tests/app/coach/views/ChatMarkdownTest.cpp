// The coach's Markdown: blocks from lines, inline runs, links that open only for the web, images that never load,
// markup that stays escaped, and counting by user-perceived characters.
#include "app/coach/views/ChatMarkdown.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace vexlo::coach {
namespace {

using Kind = MarkdownBlock::Kind;

// Each builder sets just the fields its kind uses. The rest keep what a default MarkdownBlock
// holds, so the expected values stay short and also stand for "nothing else was filled in".
MarkdownBlock paragraph(const QString& text)
{
    MarkdownBlock b;
    b.kind = Kind::paragraph;
    b.text = text;
    return b;
}
// The level is the one the parser should report, not the number of hashes typed: "#### Title" is
// expected at level 3, the deepest these tests expect.
MarkdownBlock heading(int level, const QString& text)
{
    MarkdownBlock b;
    b.kind = Kind::heading;
    b.level = level;
    b.text = text;
    return b;
}
// Serves bullet and ordered lists alike. Items are a flat list of texts, so neither nesting nor
// the typed numbers can be expected: "* a\n  - b" gives {"a", "b"}, and "1. one\n7. two" gives
// {"one", "two"}.
MarkdownBlock list(Kind kind, const QStringList& items)
{
    MarkdownBlock b;
    b.kind = kind;
    b.items = items;
    return b;
}
// A fence without a language is expected as std::nullopt, which is not the same as an empty
// language string.
MarkdownBlock code(std::optional<QString> language, const QString& text)
{
    MarkdownBlock b;
    b.kind = Kind::codeBlock;
    b.language = std::move(language);
    b.text = text;
    return b;
}
MarkdownBlock quote(const QString& text)
{
    MarkdownBlock b;
    b.kind = Kind::blockquote;
    b.text = text;
    return b;
}
// Rows are given as they should look after parsing, already padded or cut to the width of the
// header. Under a two-column header, "| 1 |" is expected as {"1", ""} and "| 1 | 2 | 3 |" as {"1",
// "2"}.
MarkdownBlock table(const QStringList& header, const QList<MarkdownColumnAlignment>& alignments,
                    const QList<QStringList>& rows)
{
    MarkdownBlock b;
    b.kind = Kind::table;
    b.header = header;
    b.alignments = alignments;
    b.rows = rows;
    return b;
}

// Text for failure messages; no expectation depends on it. Tables show their header and a row
// count, without alignments or cell texts, so compare those with the case itself when a table
// differs.
std::string describe(const QList<MarkdownBlock>& blocks)
{
    std::string out;
    for (const auto& b : blocks) {
        // The kind prints as the number of its enumerator, so read it against the order in
        // MarkdownBlock::Kind.
        out += "[" + std::to_string(int(b.kind)) + " level " + std::to_string(b.level) + " text '" +
               b.text.toStdString() + "' items '" + b.items.join(QLatin1Char('|')).toStdString() + "' lang '" +
               b.language.value_or(QStringLiteral("<none>")).toStdString() + "' header '" +
               b.header.join(QLatin1Char('|')).toStdString() + "' rows " + std::to_string(b.rows.size()) + "]";
    }
    return out;
}

constexpr auto leading = MarkdownColumnAlignment::leading;
constexpr auto center = MarkdownColumnAlignment::center;
constexpr auto trailing = MarkdownColumnAlignment::trailing;

struct BlockCase
{
    const char* name;
    QString text;
    // Passed on to parseBlocks: true means the text may still grow, so its last lines can be held
    // back instead of being shown as something they may not stay.
    bool streaming;
    QList<MarkdownBlock> expected;
};

TEST(ChatMarkdown, BlocksFromLines)
{
    // Streaming changes what happens at the end of the text. "intro\n| A | B |" yields just the
    // intro, since the last line may yet become a table header; once "|---|---|" follows, the
    // table appears with no rows. A header of two cells over a dash row of one is no table, and
    // when two more lines have arrived all four come out as one paragraph. Fences differ at the
    // end too: unclosed "```\nx\n" keeps its final newline in the code, while a closing fence line
    // takes that newline with it.
    const QList<BlockCase> cases = {
        {"empty", "", false, {}},
        {"only blank lines", "\n  \n\t\n", false, {}},
        {"list continues across a blank line",
         "plain\n- a\n\n- b\nafter",
         false,
         {paragraph("plain"), list(Kind::bulletList, {"a", "b"}), paragraph("after")}},
        {"numbers are not kept", "1. one\n7. two", false, {list(Kind::orderedList, {"one", "two"})}},
        {"indented bullet joins the list", "* a\n  - b", false, {list(Kind::bulletList, {"a", "b"})}},
        {"plus is no bullet", "+ a", false, {paragraph("+ a")}},
        {"four hashes are level 3", "#### Title", false, {heading(3, "Title")}},
        {"seven hashes are a paragraph", "####### Title", false, {paragraph("####### Title")}},
        {"hash glued to a word", "#word", false, {paragraph("#word")}},
        {"hashes only", "###", false, {paragraph("###")}},
        {"heading trimmed", "   ## Pace  ", false, {heading(2, "Pace")}},
        {"unclosed fence keeps its code", "```json\n{\"a\": 1}", false, {code("json", "{\"a\": 1}")}},
        {"fence alone", "```", false, {code(std::nullopt, "")}},
        {"any fence line closes",
         "```\nx\n```python trailing\nafter",
         false,
         {code(std::nullopt, "x"), paragraph("after")}},
        {"unclosed fence ending in a newline", "```\nx\n", false, {code(std::nullopt, "x\n")}},
        {"code lines keep markup",
         "```\n**bold** # no\n\n- x\n```",
         false,
         {code(std::nullopt, "**bold** # no\n\n- x")}},
        {"quote lines join", "> one\n>two", false, {quote("one\ntwo")}},
        {"blank line splits quotes", "> one\n\n> two", false, {quote("one"), quote("two")}},
        {"indented quote marker", "  > not", false, {paragraph("  > not")}},
        {"table pads and cuts rows",
         "| A | B |\n|:---|---:|\n| 1 |\n| 1 | 2 | 3 |",
         false,
         {table({"A", "B"}, {leading, trailing}, {{"1", ""}, {"1", "2"}})}},
        {"centred column", "a|b\n:-:|-", false, {table({"a", "b"}, {center, leading}, {})}},
        {"table ends at a non-row",
         "a|b\n-|-\n1|2\nplain",
         false,
         {table({"a", "b"}, {leading, leading}, {{"1", "2"}}), paragraph("plain")}},
        {"pipes without a dash row", "a | b\nc | d", false, {paragraph("a | b\nc | d")}},
        {"header held back while streaming", "intro\n| A | B |", true, {paragraph("intro")}},
        {"header and dash row while streaming",
         "intro\n| A | B |\n|---|---|",
         true,
         {paragraph("intro"), table({"A", "B"}, {leading, leading}, {})}},
        {"mismatched dash row becomes text once it is not among the last two",
         "| A | B |\n|---|\nmore\nlast",
         true,
         {paragraph("| A | B |\n|---|\nmore\nlast")}},
        {"decimal number is a paragraph", "1.5 km", false, {paragraph("1.5 km")}},
        {"dash glued to a word", "-word", false, {paragraph("-word")}},
        {"dash and a space is an empty item", "- ", false, {list(Kind::bulletList, {""})}},
        {"number with parenthesis", "1) one", false, {paragraph("1) one")}},
        {"non-ASCII digits number an item",
         QStringLiteral("\u0663. three"),
         false,
         {list(Kind::orderedList, {"three"})}},
        {"leading spaces kept", "  indented", false, {paragraph("  indented")}},
        {"carriage return stays in its line", "a\r\nb", false, {paragraph("a\r\nb")}},
        {"heading ends a paragraph",
         "text\n# Head\nmore",
         false,
         {paragraph("text"), heading(1, "Head"), paragraph("more")}},
    };
    for (const auto& c : cases) {
        const auto blocks = parseBlocks(c.text, c.streaming);
        // A non-fatal check, so one wrong case doesn't hide the ones after it; the case name tells
        // them apart.
        EXPECT_EQ(blocks, c.expected) << c.name << ": " << describe(blocks);
    }
}

// Builds a table past each of the three bounds at once and checks both what is kept and what is
// counted as omitted.
TEST(ChatMarkdown, TablesAreBoundedInColumnsRowsAndCellLength)
{
    // An empty cell text asks for numbered cells: line(2, {}) gives "| c0 | c1 |". The header uses
    // this so the test can tell which columns survived.
    const auto line = [](int cells, const QString& cell) {
        QStringList parts;
        for (int c = 0; c < cells; ++c)
            parts.append(cell.isEmpty() ? QStringLiteral("c%1").arg(c) : cell);
        return QStringLiteral("| ") + parts.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    const int wide = tableColumnLimit + 4;
    // The dash row has as many cells as the header; with a different count the lines would not be
    // read as a table at all.
    QStringList lines{line(wide, {}), line(wide, QStringLiteral("---"))};
    // A cell of emoji past the limit: cut by what a person sees as characters, never inside one.
    const QString longCell = QString(QStringLiteral("\U0001F3C3\U0001F3FD")).repeated(tableCellLimit + 10);
    // The long row comes first, at index 0, so each numbered row that follows sits at the index in
    // its own text.
    lines.append(line(wide, longCell));
    // Runs from 1 to tableRowLimit + 29. With the long row that makes tableRowLimit + 30 rows,
    // hence the 30 expected as omitted.
    for (int r = 1; r < tableRowLimit + 30; ++r)
        lines.append(line(wide, QStringLiteral("r%1").arg(r)));
    // The blank line ends the table. The paragraph after it shows that the rows over the limit are
    // consumed as part of the table and don't spill into the next block.
    lines.append(QString());
    lines.append(QStringLiteral("After the table."));
    const QList<MarkdownBlock> blocks = parseBlocks(lines.join(QLatin1Char('\n')), false);
    // Fatal, because the blocks are indexed below.
    ASSERT_EQ(blocks.size(), 2);
    const MarkdownBlock& table = blocks.at(0);
    ASSERT_EQ(table.kind, MarkdownBlock::Kind::table);
    EXPECT_EQ(table.header.size(), tableColumnLimit);
    EXPECT_EQ(table.header.last(), QStringLiteral("c%1").arg(tableColumnLimit - 1));
    EXPECT_EQ(table.alignments.size(), tableColumnLimit);
    EXPECT_EQ(table.omittedColumns, 4);
    // Fatal as well: first() and last() need a list that isn't empty.
    ASSERT_EQ(table.rows.size(), tableRowLimit);
    EXPECT_EQ(table.omittedRows, 30);
    EXPECT_EQ(table.rows.last().first(), QStringLiteral("r%1").arg(tableRowLimit - 1));
    for (const QStringList& row : table.rows)
        EXPECT_EQ(row.size(), tableColumnLimit);
    const QString cut = table.rows.first().first();
    // The ellipsis counts towards the limit, so tableCellLimit - 1 characters of the cell remain
    // in front of it. Each runner with a skin tone is four UTF-16 units but one character here, so
    // a cut by QString length would give another result. U+2026 is a single unit, which is why
    // chopped(1) below removes exactly the ellipsis.
    EXPECT_EQ(graphemeCount(cut), tableCellLimit);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_EQ(cut.chopped(1), graphemePrefix(longCell, tableCellLimit - 1));
    EXPECT_EQ(blocks.at(1).text, QStringLiteral("After the table."));
    // A table within the bounds is kept whole.
    const QList<MarkdownBlock> small = parseBlocks(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"), false);
    ASSERT_EQ(small.size(), 1);
    EXPECT_EQ(small.at(0).omittedRows, 0);
    EXPECT_EQ(small.at(0).omittedColumns, 0);
    EXPECT_EQ(small.at(0).rows, (QList<QStringList>{{"1", "2"}}));
}

// The recognisers return optionals: EXPECT_FALSE means the line is not of that form, which differs
// from a match with empty content. A lone "|" is a row holding one empty cell.
TEST(ChatMarkdown, LineRecognisers)
{
    EXPECT_EQ(parseTableRow("|"), QStringList{""});
    EXPECT_FALSE(parseTableRow("no pipes"));
    EXPECT_EQ(parseTableRow(" | a |b| "), (QStringList{"a", "b"}));
    // One cell that isn't dashes with optional colons rejects the whole row; a colon without a
    // dash, as in the next check, is not enough either.
    EXPECT_FALSE(parseAlignmentRow("|--|x-|"));
    EXPECT_FALSE(parseAlignmentRow("|:|"));
    EXPECT_EQ(parseAlignmentRow("|:-|:-:|-:|-|"), (QList<MarkdownColumnAlignment>{leading, center, trailing, leading}));
    EXPECT_FALSE(parseHeading("# "));
    EXPECT_EQ(parseHeading("###### six")->level, 3);
    // The indent before the marker is skipped, but just one space after it is taken off, so the
    // second space stays in the item. The marker needs that space: "*" alone is no item.
    EXPECT_EQ(parseBulletItem("\t*  two spaces"), QString(" two spaces"));
    EXPECT_FALSE(parseBulletItem("*"));
    EXPECT_FALSE(parseOrderedItem("12."));
    EXPECT_EQ(parseOrderedItem("12. x"), QString("x"));
}

// Styles are given by name and add up, so {"emphasis", "strong"} sets both flags. A name that
// matches none of the four sets nothing, so a misspelt one quietly expects plain text. An empty
// link means the run isn't a link.
InlineRun run(const QString& text, std::initializer_list<const char*> styles = {}, const QString& link = {})
{
    InlineRun r;
    r.text = text;
    for (const char* s : styles) {
        // Copied into a std::string so that == compares the characters and not the pointers.
        const std::string style = s;
        r.strong |= style == "strong";
        r.emphasis |= style == "emphasis";
        r.code |= style == "code";
        r.strikethrough |= style == "strike";
    }
    r.link = link;
    return r;
}

struct InlineCase
{
    const char* name;
    QString text;
    QList<InlineRun> expected;
};

// Flags print as S, E, C and X for strong, emphasis, code and strikethrough, followed by the
// target if the run has one.
std::string describe(const QList<InlineRun>& runs)
{
    std::string out;
    for (const auto& r : runs)
        out += "[" + r.text.toStdString() + (r.strong ? " S" : "") + (r.emphasis ? " E" : "") + (r.code ? " C" : "") +
               (r.strikethrough ? " X" : "") + (r.link.isEmpty() ? "" : " -> " + r.link.toStdString()) + "]";
    return out;
}

TEST(ChatMarkdown, InlineRuns)
{
    // Markup that never closes stays as typed, markers included. A refused link keeps its label as
    // plain text and loses its target; in "[tap](javascript:alert(1))" the inner parentheses
    // belong to the target, so no stray ")" is left behind. An image turns into its alternative
    // text without a link, even when its address is https.
    const QList<InlineCase> cases = {
        {"plain", "just text", {run("just text")}},
        {"strong", "a **b** c", {run("a "), run("b", {"strong"}), run(" c")}},
        {"emphasis with underscores", "_slow_ pace", {run("slow", {"emphasis"}), run(" pace")}},
        {"strong inside emphasis", "*a **b***", {run("a ", {"emphasis"}), run("b", {"emphasis", "strong"})}},
        {"snake_case stays", "heart_rate_zone", {run("heart_rate_zone")}},
        {"code keeps markup", "`**x**`", {run("**x**", {"code"})}},
        {"strikethrough", "~~old~~ new", {run("old", {"strike"}), run(" new")}},
        {"unterminated strong", "**open", {run("**open")}},
        {"unterminated code", "`open", {run("`open")}},
        {"unterminated link", "[label](http://x", {run("[label](http://x")}},
        {"space after opener", "a * b * c", {run("a * b * c")}},
        {"escaped star", "\\*not\\*", {run("*not*")}},
        {"https link", "[site](https://example.com/a?b=1)", {run("site", {}, "https://example.com/a?b=1")}},
        {"http link", "see [here](http://example.com)", {run("see "), run("here", {}, "http://example.com")}},
        {"javascript link is text", "[tap](javascript:alert(1))", {run("tap")}},
        {"file link is text", "[f](file:///etc/passwd)", {run("f")}},
        {"custom scheme is text", "[app](vexlo://open)", {run("app")}},
        {"mailto is text", "[m](mailto:a@b.c)", {run("m")}},
        {"image is its text", "![a chart](https://example.com/c.png)", {run("a chart")}},
        {"styled link label", "[**big**](https://e.com)", {run("big", {"strong"}, "https://e.com")}},
        {"html stays text", "<img src=x onerror=y> <b>hi</b>", {run("<img src=x onerror=y> <b>hi</b>")}},
        {"line breaks kept", "a\n  b", {run("a\n  b")}},
    };
    for (const auto& c : cases) {
        const auto runs = parseInline(c.text);
        EXPECT_EQ(runs, c.expected) << c.name << ": " << describe(runs);
    }
}

TEST(ChatMarkdown, MarkupEscapesModelTextAndCarriesOnlyWebLinks)
{
    const InlineStyle style{Qt::black, Qt::gray, Qt::blue};
    // One input mixes raw HTML, an allowed link whose address holds an ampersand and quotes, a
    // refused link and an image with a file address.
    const QString markup =
        inlineMarkup(parseInline("<script>x</script> & \"q\" [ok](https://e.com/?a=1&b=\"2\") [no](javascript:x) "
                                 "![i](file:///p.png)"),
                     style);
    EXPECT_FALSE(markup.contains("<script")) << markup.toStdString();
    EXPECT_FALSE(markup.contains("<img")) << markup.toStdString();
    EXPECT_FALSE(markup.contains("javascript")) << markup.toStdString();
    EXPECT_FALSE(markup.contains("file:")) << markup.toStdString();
    // Exactly one anchor, to the web address.
    EXPECT_EQ(markup.count("<a "), 1);
    // In the attribute the ampersand becomes &amp; and each quote becomes %22, so a quote in the
    // address can't end the href early.
    EXPECT_TRUE(markup.contains("href=\"https://e.com/?a=1&amp;b=%222%22\"")) << markup.toStdString();
    // What the rich-text engine shows is the model's text, character for character.
    QTextDocument document;
    document.setHtml(markup);
    EXPECT_EQ(document.toPlainText(), QString("<script>x</script> & \"q\" ok no i"));
}

TEST(ChatMarkdown, OpenableLinks)
{
    EXPECT_TRUE(isOpenableLink("https://example.com"));
    EXPECT_TRUE(isOpenableLink("HTTP://example.com/x"));
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "vexlo://x", "mailto:a@b.c",
                                "data:text/html,x", "https://", "//example.com", "example.com", ""})
        EXPECT_FALSE(isOpenableLink(refused)) << refused;
}

TEST(ChatMarkdown, CountsAndCutsUserPerceivedCharacters)
{
    // Three emoji held together by two zero-width joiners: five code points and eight UTF-16 units
    // that count as one character.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one family emoji
    const QString accented = QStringLiteral("e\u0301");                                  // e and a combining acute
    const QString text = QStringLiteral("a") + family + accented + QStringLiteral("\U0001F3C3b");
    // The five are a, the family, the accented e, the runner and b, although the string is 14
    // UTF-16 units long.
    EXPECT_EQ(graphemeCount(text), 5);
    EXPECT_EQ(graphemePrefix(text, 2), QStringLiteral("a") + family);
    EXPECT_EQ(graphemePrefix(text, 3), QStringLiteral("a") + family + accented);
    EXPECT_EQ(graphemePrefix(text, 4), QStringLiteral("a") + family + accented + QStringLiteral("\U0001F3C3"));
    // A count beyond the end gives the whole text, so callers need not compare lengths first.
    EXPECT_EQ(graphemePrefix(text, 99), text);
    EXPECT_EQ(graphemePrefix(text, 0), QString());
}

TEST(ChatMarkdown, RevealFadesByCharacterNeverSplittingOne)
{
    // The fade is written as an rgba form of the first colour, so plain black keeps the expected
    // strings easy to read.
    const InlineStyle style{QColor(0, 0, 0), Qt::gray, Qt::blue};
    const QString runner = QStringLiteral("\U0001F3C3");
    const auto runs = parseInline(QStringLiteral("ab") + runner + QStringLiteral("cd"));
    // Front at 2 with softness 2: a is full (p = 1), b at half (p = 0.5), the runner and the rest hidden.
    const QString markup = inlineMarkup(runs, style, 2, 2);
    QTextDocument document;
    document.setHtml(markup);
    // Characters not yet revealed are in the markup as transparent text, so the document holds the
    // full text wherever the front is.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("ab") + runner + QStringLiteral("cd"));
    // A fully revealed character gets no span, and neighbours with the same opacity share one, as
    // the runner and "cd" do in the next check.
    EXPECT_TRUE(markup.startsWith("a<span style=\"color:rgba(0,0,0,0.500)\">b</span>")) << markup.toStdString();
    EXPECT_TRUE(markup.contains("rgba(0,0,0,0.000)\">" + runner + "cd</span>")) << markup.toStdString();
    // Fully past the front: nothing faded.
    EXPECT_EQ(inlineMarkup(runs, style, 5 + 2, 2), QStringLiteral("ab") + runner + QStringLiteral("cd"));
    // Not revealing at all: the plain markup.
    EXPECT_EQ(inlineMarkup(runs, style), QStringLiteral("ab") + runner + QStringLiteral("cd"));
}

} // namespace
} // namespace vexlo::coach
