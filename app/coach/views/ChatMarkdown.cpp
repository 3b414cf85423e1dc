/*
 * Turns Markdown text into blocks, styled runs and display markup. parseBlocks goes through the
 * lines once and gathers them in BlockBuilder; the row, heading and item parsers each judge one
 * line and answer nothing when it is of another kind. parseInline splits a text into runs, with
 * InlineParser calling itself for nested ranges, and inlineMarkup writes runs as escaped text
 * inside tags, fading characters in by position. No state is kept between calls, so a text that
 * has grown is parsed again from its start.
 */
#include "app/coach/views/ChatMarkdown.h"

#include "app/foundation/GraphemeText.h"

#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace vexlo::coach {

namespace {

// Spaces within a line, tab included. The line and paragraph breaks listed here do not count, so
// trimming stops at them.
bool isWhitespace(QChar c)
{
    return c == QLatin1Char('\t') ||
           (c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x0B) && c != QChar(0x0C) &&
            c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x85));
}

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhitespace(text.at(start)))
        ++start;
    while (end > start && isWhitespace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

/// The first `columns` cells, each cut to the cell limit.
QStringList boundedCells(const QStringList& cells, qsizetype columns)
{
    QStringList out;
    out.reserve(columns);
    // A row with fewer cells gives fewer, so readTable pads its rows first. A cell of 200
    // characters becomes 159 of them and "…", 160 in all.
    for (qsizetype c = 0; c < columns && c < cells.size(); ++c) {
        const QString& cell = cells.at(c);
        // A cell holds at least as many code units as characters: only a long one needs counting.
        if (cell.size() > tableCellLimit && graphemeCount(cell) > tableCellLimit)
            out.append(graphemePrefix(cell, tableCellLimit - 1) + QChar(0x2026));
        else
            out.append(cell);
    }
    return out;
}

qsizetype skipIndent(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return i;
}

} // namespace

// The outer pipes are optional: "| a | b |" and "a | b" both give "a" and "b". One pipe anywhere
// makes a row, and a lone "|" gives one empty cell, so parseBlocks also wants an alignment row
// before it sees a table.
std::optional<QStringList> parseTableRow(const QString& line)
{
    QString row = trimmed(line);
    if (!row.contains(QLatin1Char('|')))
        return std::nullopt;
    if (row.startsWith(QLatin1Char('|')))
        row.remove(0, 1);
    if (row.endsWith(QLatin1Char('|')))
        row.chop(1);
    QStringList cells;
    for (const QString& piece : row.split(QLatin1Char('|')))
        cells.append(trimmed(piece));
    return cells;
}

// Once the colons are off, each cell must hold dashes only, and at least one: "--" and ":--" are
// leading, "--:" is trailing, ":-:" is center. One cell that does not fit, such as an empty one,
// turns the whole line down.
std::optional<QList<MarkdownColumnAlignment>> parseAlignmentRow(const QString& line)
{
    const auto cells = parseTableRow(line);
    if (!cells)
        return std::nullopt;
    QList<MarkdownColumnAlignment> alignments;
    for (QString cell : *cells) {
        const bool leadingColon = cell.startsWith(QLatin1Char(':'));
        if (leadingColon)
            cell.remove(0, 1);
        const bool trailingColon = cell.endsWith(QLatin1Char(':'));
        if (trailingColon)
            cell.chop(1);
        if (cell.isEmpty() || std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c != QLatin1Char('-'); }))
            return std::nullopt;
        if (leadingColon && trailingColon)
            alignments.append(MarkdownColumnAlignment::center);
        else if (trailingColon)
            alignments.append(MarkdownColumnAlignment::trailing);
        else
            alignments.append(MarkdownColumnAlignment::leading);
    }
    return alignments;
}

// Wants a trimmed line, as the marks are counted from its first character. The space keeps "#tag"
// from being a heading, and levels 4 to 6 become 3: "##### Plan" gives level 3 and "Plan".
std::optional<Heading> parseHeading(const QString& trimmedLine)
{
    qsizetype n = 0;
    while (n < trimmedLine.size() && trimmedLine.at(n) == QLatin1Char('#'))
        ++n;
    if (n < 1 || n > 6 || n >= trimmedLine.size() || trimmedLine.at(n) != QLatin1Char(' '))
        return std::nullopt;
    const QString rest = trimmed(trimmedLine.mid(n + 1));
    if (rest.isEmpty())
        return std::nullopt;
    return Heading{int(std::min<qsizetype>(n, 3)), rest};
}

// The depth of the indent is not passed on, so indented items join the same flat list. The space
// after the marker keeps "**bold**" from being a bullet. "- " gives an empty item, a lone "-"
// none.
std::optional<QString> parseBulletItem(const QString& line)
{
    const qsizetype i = skipIndent(line);
    if (i + 1 >= line.size())
        return std::nullopt;
    const QChar marker = line.at(i);
    if ((marker != QLatin1Char('*') && marker != QLatin1Char('-')) || line.at(i + 1) != QLatin1Char(' '))
        return std::nullopt;
    return line.mid(i + 2);
}

// "12. Walk" gives "Walk": the number is dropped and only the order of the items remains. The
// space after the dot keeps "1.5 km" from being an item.
std::optional<QString> parseOrderedItem(const QString& line)
{
    qsizetype i = skipIndent(line);
    const qsizetype digitsStart = i;
    while (i < line.size() && line.at(i).isNumber())
        ++i;
    if (i == digitsStart || i + 1 >= line.size() || line.at(i) != QLatin1Char('.') ||
        line.at(i + 1) != QLatin1Char(' '))
        return std::nullopt;
    return line.mid(i + 2);
}

namespace {

/// The blocks so far and the lines of the ones still open; a line of another kind closes them.
struct BlockBuilder
{
    // At most one of paragraph, bullets, ordered and quote holds lines at a time, because
    // parseBlocks flushes the other three before it adds to one. This keeps the blocks in the
    // order of the text.
    QList<MarkdownBlock> blocks;
    QStringList paragraph;
    QStringList bullets;
    QStringList ordered;
    QStringList quote;
    QStringList code;
    std::optional<QString> language;

    void flushParagraph() { flushText(paragraph, MarkdownBlock::Kind::paragraph); }
    void flushBullets() { flushList(bullets, MarkdownBlock::Kind::bulletList); }
    void flushOrdered() { flushList(ordered, MarkdownBlock::Kind::orderedList); }
    void flushQuote() { flushText(quote, MarkdownBlock::Kind::blockquote); }
    void flushAll()
    {
        flushParagraph();
        flushBullets();
        flushOrdered();
        flushQuote();
    }
    // Unlike the flushes, this adds a block even without lines, so a fence closed right away gives
    // an empty code block.
    void appendCode()
    {
        MarkdownBlock block;
        block.kind = MarkdownBlock::Kind::codeBlock;
        block.language = language;
        block.text = code.join(QLatin1Char('\n'));
        blocks.append(std::move(block));
        code.clear();
        language.reset();
    }

private:
    void flushText(QStringList& lines, MarkdownBlock::Kind kind)
    {
        if (lines.isEmpty())
            return;
        MarkdownBlock block;
        block.kind = kind;
        block.text = lines.join(QLatin1Char('\n'));
        blocks.append(std::move(block));
        lines.clear();
    }
    void flushList(QStringList& items, MarkdownBlock::Kind kind)
    {
        if (items.isEmpty())
            return;
        MarkdownBlock block;
        block.kind = kind;
        block.items = items;
        blocks.append(std::move(block));
        items.clear();
    }
};

/// The table whose header and alignment rows start at `headerLine`, up to its first line that is no row; gives
/// the index of that line.
qsizetype readTable(const QStringList& lines, qsizetype headerLine, const QStringList& header,
                    const QList<MarkdownColumnAlignment>& alignments, QList<MarkdownBlock>& blocks)
{
    MarkdownBlock table;
    table.kind = MarkdownBlock::Kind::table;
    // The header decides the width of the whole table: with 20 header cells, 16 columns are kept
    // and 4 are counted as left out.
    const qsizetype columns = std::min<qsizetype>(header.size(), tableColumnLimit);
    table.omittedColumns = int(header.size() - columns);
    table.header = boundedCells(header, columns);
    table.alignments = alignments.mid(0, columns);
    qsizetype next = headerLine + 2;
    for (; next < lines.size(); ++next) {
        auto row = parseTableRow(lines.at(next));
        if (!row)
            break;
        // Rows past the limit are still read, so that they are counted and the caller goes on
        // behind them; stopping here would turn them into text.
        if (table.rows.size() >= tableRowLimit) {
            ++table.omittedRows;
            continue;
        }
        // Every kept row ends up as wide as the kept header: short ones are filled with empty
        // cells, and boundedCells drops what is too much.
        while (row->size() < columns)
            row->append(QString());
        table.rows.append(boundedCells(*row, columns));
    }
    blocks.append(std::move(table));
    return next;
}

} // namespace

// The order of the tests matters. A line inside a fence must be taken as code before another test
// reads it, and a table header is tried before a bullet, since "- a | b" could be either. What no
// test takes is paragraph text.
QList<MarkdownBlock> parseBlocks(const QString& text, bool isStreaming)
{
    if (text.isEmpty())
        return {};
    const QStringList lines = text.split(QLatin1Char('\n'));
    BlockBuilder built;
    bool inCode = false;

    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        // A fence starts its line without indent. Inside a code block such a line closes it,
        // whatever follows the backticks; outside, the rest becomes the language, so "```cpp"
        // gives "cpp".
        if (line.startsWith(QLatin1String("```"))) {
            if (inCode) {
                built.appendCode();
                inCode = false;
            } else {
                built.flushAll();
                const QString info = trimmed(line.mid(3));
                built.language = info.isEmpty() ? std::nullopt : std::optional<QString>(info);
                inCode = true;
            }
            continue;
        }
        if (inCode) {
            built.code.append(line);
            continue;
        }
        const QString trimmedLine = trimmed(line);
        // A blank line ends a paragraph or a quote but leaves lists open, so items with blank
        // lines between them stay one list.
        if (trimmedLine.isEmpty()) {
            built.flushParagraph();
            built.flushQuote();
            continue;
        }
        if (const auto header = parseTableRow(line)) {
            // The next line decides: only an alignment row with as many cells makes this a table
            // header. Otherwise the tests below still apply.
            const auto alignments = i + 1 < count ? parseAlignmentRow(lines.at(i + 1)) : std::nullopt;
            if (alignments && alignments->size() == header->size()) {
                built.flushAll();
                const qsizetype next = readTable(lines, i, *header, *alignments, built.blocks);
                // Steps back by one because the loop adds one, so that it goes on at the first
                // line after the table.
                i = next - 1;
                continue;
            }
            // The alignment row may still be on its way: with "| a | b |" and "| --" as the last
            // two lines, both are skipped instead of showing briefly as a paragraph. Once two more
            // lines follow, or streaming is over, the line is treated like others.
            if (isStreaming && i >= count - 2)
                continue;
        }
        if (const auto heading = parseHeading(trimmedLine)) {
            built.flushAll();
            MarkdownBlock block;
            block.kind = MarkdownBlock::Kind::heading;
            block.level = heading->level;
            block.text = heading->text;
            built.blocks.append(std::move(block));
        } else if (const auto bullet = parseBulletItem(line)) {
            built.flushParagraph();
            built.flushOrdered();
            built.flushQuote();
            built.bullets.append(*bullet);
        } else if (const auto item = parseOrderedItem(line)) {
            built.flushParagraph();
            built.flushBullets();
            built.flushQuote();
            built.ordered.append(*item);
        } else if (line.startsWith(QLatin1Char('>'))) {
            built.flushParagraph();
            built.flushBullets();
            built.flushOrdered();
            QString rest = line.mid(1);
            if (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
            built.quote.append(rest);
        } else {
            built.flushBullets();
            built.flushOrdered();
            built.flushQuote();
            built.paragraph.append(line);
        }
    }
    // A fence without an end still gives its code, so a block shows while it streams in. Opening
    // it flushed the rest, so flushAll then adds nothing.
    if (inCode)
        built.appendCode();
    built.flushAll();
    return built.blocks;
}

// ---- inline ----

bool isOpenableLink(const QString& address)
{
    // Needs both a web scheme and a host, so relative paths, "mailto:" addresses and a bare
    // "https:" are refused; parseRange then keeps just the label.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

namespace {

struct Style
{
    bool strong = false;
    bool emphasis = false;
    bool strikethrough = false;
    QString link;
};

// Works on positions in one text: nested calls get a begin and an end, and the searches for a
// closing marker stop at that end, so a marker outside a range cannot close one inside it.
class InlineParser
{
public:
    explicit InlineParser(const QString& text) : text_(text) {}

    QList<InlineRun> parse()
    {
        parseRange(0, text_.size(), Style{});
        return std::move(runs_);
    }

private:
    // Joins a piece to the run before it when the style is the same, so neighbouring runs differ
    // in style and none is empty: "a ![b](x) c" gives the single run "a b c".
    void emit(const QString& piece, const Style& style, bool code = false)
    {
        if (piece.isEmpty())
            return;
        if (!runs_.isEmpty()) {
            InlineRun& last = runs_.last();
            if (last.strong == style.strong && last.emphasis == style.emphasis && last.code == code &&
                last.strikethrough == style.strikethrough && last.link == style.link) {
                last.text += piece;
                return;
            }
        }
        runs_.append(InlineRun{piece, style.strong, style.emphasis, code, style.strikethrough, style.link});
    }

    // Both look at the whole text, not the range, and take positions outside it for no word
    // character and for a space. So an underscore can open at the very start.
    bool isWordChar(qsizetype at) const { return at >= 0 && at < text_.size() && text_.at(at).isLetterOrNumber(); }
    bool isSpaceAt(qsizetype at) const { return at < 0 || at >= text_.size() || text_.at(at).isSpace(); }

    /// The closing delimiter of an emphasis opened at `from` (just after the opener), before `end`; -1 if none.
    qsizetype findCloser(const QString& delimiter, qsizetype from, qsizetype end) const
    {
        const bool underscore = delimiter.startsWith(QLatin1Char('_'));
        for (qsizetype at = from; at + delimiter.size() <= end; ++at) {
            const QChar c = text_.at(at);
            if (c == QLatin1Char('\\')) {
                ++at;
                continue;
            }
            if (c == QLatin1Char('`')) {
                const qsizetype close = findCodeClose(at, end);
                if (close >= 0)
                    at = close;
                continue;
            }
            if (c != delimiter.at(0))
                continue;
            qsizetype run = 1;
            while (at + run < end && text_.at(at + run) == c)
                ++run;
            if (run < delimiter.size() || at == from || isSpaceAt(at - 1)) {
                at += run - 1;
                continue; // too short, or not after text: no closer
            }
            // A single delimiter skips a pair (an inner strong run) and closes at the end of a longer run.
            qsizetype closer = at;
            // In "*a **b***" the first pair is passed over for the space before it. The last run
            // starts at 6 and has three stars, so the closer is 6 + 3 - 1 = 8 and "a **b**" is
            // left as the content.
            if (delimiter.size() == 1) {
                if (run % 2 == 0) {
                    at += run - 1;
                    continue;
                }
                closer = at + run - 1;
            }
            // Underscores inside a word do not close: in "_my_name_" the middle one is skipped and
            // the last one closes.
            if (underscore && isWordChar(closer + delimiter.size())) {
                at += run - 1;
                continue;
            }
            at = closer;
            return at;
        }
        return -1;
    }

    /// The index of the backtick that closes the code span opened at `at`; -1 if none.
    qsizetype findCodeClose(qsizetype at, qsizetype end) const
    {
        // The closing run must have exactly as many backticks as the opening one: in "`a``b`" the
        // pair at 2 is passed over and the span closes at 5.
        qsizetype ticks = 0;
        while (at + ticks < end && text_.at(at + ticks) == QLatin1Char('`'))
            ++ticks;
        const QString fence(ticks, QLatin1Char('`'));
        // The search starts just past a run each time, so a hit is the first backtick of its run
        // and counting from there gives the full length.
        for (qsizetype search = at + ticks; search + ticks <= end;) {
            const qsizetype found = text_.indexOf(fence, search);
            if (found < 0 || found + ticks > end)
                return -1;
            qsizetype run = 0;
            while (found + run < end && text_.at(found + run) == QLatin1Char('`'))
                ++run;
            if (run == ticks)
                return found;
            search = found + run;
        }
        return -1;
    }

    /// A "[label](address)" starting at `at` (the "["): the label range and the address; false if none.
    bool matchLink(qsizetype at, qsizetype end, qsizetype& labelEnd, QString& address, qsizetype& after) const
    {
        // Counts the opening bracket too, so 0 means its partner is found: "[see [1] here](x)"
        // ends its label at the outer bracket.
        int depth = 0;
        qsizetype close = -1;
        for (qsizetype i = at; i < end; ++i) {
            const QChar c = text_.at(i);
            if (c == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(']') && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close < 0 || close + 1 >= end || text_.at(close + 1) != QLatin1Char('('))
            return false;
        qsizetype paren = -1;
        // Counts only parentheses within the address: in "(a_(b))" the first ")" takes the count
        // from 1 to 0 and the second one closes.
        int parens = 0;
        for (qsizetype i = close + 2; i < end; ++i) {
            if (text_.at(i) == QLatin1Char('('))
                ++parens;
            else if (text_.at(i) == QLatin1Char(')') && parens-- == 0) {
                paren = i;
                break;
            }
        }
        if (paren < 0)
            return false;
        QString target = text_.mid(close + 2, paren - close - 2).trimmed();
        if (target.contains(QLatin1Char('\n')))
            return false;
        // A title after the address ("url "title"") is not shown.
        const qsizetype space = target.indexOf(QLatin1Char(' '));
        if (space > 0)
            target.truncate(space);
        if (target.startsWith(QLatin1Char('<')) && target.endsWith(QLatin1Char('>')))
            target = target.mid(1, target.size() - 2);
        labelEnd = close;
        address = target;
        after = paren + 1;
        return true;
    }

    // Gathers characters of the current style in plain and flushes them before each nested piece,
    // so runs come out in reading order. Every branch moves forward and nested ranges are shorter
    // than their parent, so the recursion ends.
    void parseRange(qsizetype begin, qsizetype end, const Style& style)
    {
        QString plain;
        const auto flush = [&] {
            emit(plain, style);
            plain.clear();
        };
        for (qsizetype at = begin; at < end;) {
            const QChar c = text_.at(at);
            if (c == QLatin1Char('\\') && at + 1 < end && text_.at(at + 1).isPunct()) {
                plain += text_.at(at + 1);
                at += 2;
                continue;
            }
            // Unicode counts "~", "`" and "+" as symbols, not punctuation, so they need this test
            // to be escaped. Before a letter or a space the backslash stays in the text.
            if (c == QLatin1Char('\\') && at + 1 < end && text_.at(at + 1).isSymbol()) {
                plain += text_.at(at + 1);
                at += 2;
                continue;
            }
            if (c == QLatin1Char('`')) {
                const qsizetype close = findCodeClose(at, end);
                qsizetype ticks = 0;
                while (at + ticks < end && text_.at(at + ticks) == QLatin1Char('`'))
                    ++ticks;
                if (close >= 0) {
                    flush();
                    // Nothing inside the span is parsed. One space on each side goes, so that code
                    // can start or end with a backtick: "`` `a` ``" gives "`a`". A span of spaces
                    // only keeps them.
                    QString code = text_.mid(at + ticks, close - at - ticks);
                    if (code.size() >= 2 && code.startsWith(QLatin1Char(' ')) && code.endsWith(QLatin1Char(' ')) &&
                        !code.trimmed().isEmpty())
                        code = code.mid(1, code.size() - 2);
                    emit(code, style, true);
                    at = close + ticks;
                } else {
                    // Adds the whole run at once, so that its rest is not tried as a shorter
                    // opener.
                    plain += text_.mid(at, ticks);
                    at += ticks;
                }
                continue;
            }
            const bool image = c == QLatin1Char('!') && at + 1 < end && text_.at(at + 1) == QLatin1Char('[');
            if (c == QLatin1Char('[') || image) {
                const qsizetype open = image ? at + 1 : at;
                qsizetype labelEnd = 0;
                qsizetype after = 0;
                QString address;
                if (matchLink(open, end, labelEnd, address, after)) {
                    flush();
                    // A link around this one keeps its address, so an image used as the label of a
                    // link still opens that link.
                    Style inner = style;
                    // Images never load: their text stands in. Only web links stay links.
                    if (!image && inner.link.isEmpty() && isOpenableLink(address))
                        inner.link = QUrl(address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
                    parseRange(open + 1, labelEnd, inner);
                    at = after;
                    continue;
                }
            }
            const bool emphasisMarker = c == QLatin1Char('*') || c == QLatin1Char('_');
            const bool tilde = c == QLatin1Char('~') && at + 1 < end && text_.at(at + 1) == QLatin1Char('~');
            if (emphasisMarker || tilde) {
                const bool twice = at + 1 < end && text_.at(at + 1) == c;
                const QString delimiter = twice ? QString(2, c) : QString(1, c);
                const qsizetype contentStart = at + delimiter.size();
                // Text must follow directly, so the star in "2 * 3" stays a star. An underscore
                // after a letter or digit does not open either, which leaves "snake_case" alone.
                const bool opens = contentStart < end && !text_.at(contentStart).isSpace() &&
                                   !(c == QLatin1Char('_') && isWordChar(at - 1));
                const qsizetype close = opens ? findCloser(delimiter, contentStart, end) : -1;
                if (close >= 0) {
                    flush();
                    Style inner = style;
                    if (tilde)
                        inner.strikethrough = true;
                    else if (twice)
                        inner.strong = true;
                    else
                        inner.emphasis = true;
                    parseRange(contentStart, close, inner);
                    at = close + delimiter.size();
                    continue;
                }
                // Both characters of a double marker pass together, so the second is not tried as
                // a single one.
                plain += delimiter;
                at += delimiter.size();
                continue;
            }
            plain += c;
            ++at;
        }
        flush();
    }

    // Refers to the caller's text, which must live until parse returns; parseInline creates and
    // uses the parser within one expression.
    const QString& text_;
    QList<InlineRun> runs_;
};

// The colour's own alpha counts too: alpha 0.5 at opacity 0.5 gives "0.250".
QString cssColor(const QColor& color, double opacity)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(std::clamp(color.alphaF() * opacity, 0.0, 1.0), 'f', 3));
}

// Each character is replaced once, so an entity typed in the text is shown as typed. The quote
// matters because a link address stands inside an attribute, which it would end.
QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\n':
            out += QLatin1String("<br/>");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QList<InlineRun> parseInline(const QString& text)
{
    return InlineParser(text).parse();
}

QString plainText(const QList<InlineRun>& runs)
{
    QString out;
    for (const InlineRun& run : runs)
        out += run.text;
    return out;
}

int graphemeCount(const QString& text)
{
    return int(GraphemeText::count(text));
}

QString graphemePrefix(const QString& text, int count)
{
    return GraphemeText::prefix(text, std::max(count, 0));
}

// Opening tags are appended and closing tags prepended, so they nest correctly for whatever mix of
// styles a run has.
QString inlineMarkup(const QList<InlineRun>& runs, const InlineStyle& style, double revealed, double softness)
{
    QString out;
    const bool revealing = revealed >= 0;
    int index = 0; // grapheme index across the runs
    for (const InlineRun& run : runs) {
        QString open;
        QString close;
        if (!run.link.isEmpty()) {
            // Both values go in with one arg call: an address may hold percent escapes such as
            // "%20", which a second call could take for a placeholder.
            open += QStringLiteral("<a href=\"%1\" style=\"color:%2\">")
                        .arg(escaped(run.link), cssColor(style.linkColor, 1));
            close.prepend(QLatin1String("</a>"));
        }
        if (run.strong) {
            open += QLatin1String("<b>");
            close.prepend(QLatin1String("</b>"));
        }
        if (run.emphasis) {
            open += QLatin1String("<i>");
            close.prepend(QLatin1String("</i>"));
        }
        if (run.strikethrough) {
            open += QLatin1String("<s>");
            close.prepend(QLatin1String("</s>"));
        }
        if (run.code) {
            open += QStringLiteral("<span style=\"font-family:'DejaVu Sans Mono',monospace;background-color:%1\">")
                        .arg(cssColor(style.codeBackground, 1));
            close.prepend(QLatin1String("</span>"));
        }
        out += open;
        if (!revealing) {
            out += escaped(run.text);
        } else {
            // Group the characters that share one opacity: the revealed ones, each one on the soft edge, the rest.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run.text);
            // start counts code units within this run, while index counts characters over all
            // runs, so the fade carries on from run to run. No bucket equals -1, so the first
            // character opens a group.
            qsizetype start = 0;
            double groupOpacity = -1;
            qsizetype groupStart = 0;
            const auto flushGroup = [&](qsizetype end) {
                if (end <= groupStart)
                    return;
                const QStringView piece = QStringView(run.text).mid(groupStart, end - groupStart);
                // Fully shown text needs no span and keeps the colour around it. Text not yet
                // revealed is written as well, with opacity 0.
                if (groupOpacity >= 1)
                    out += escaped(piece);
                else
                    out += QStringLiteral("<span style=\"color:%1\">%2</span>")
                               .arg(cssColor(style.textColor, groupOpacity), escaped(piece));
            };
            while (true) {
                const qsizetype next = finder.toNextBoundary();
                if (next < 0)
                    break;
                // With revealed 10 and softness 8, character 2 gets 1, character 6 gets 0.5 and
                // character 10 gets 0.
                double p = std::min((revealed - index) / softness, 1.0);
                // Negated so that it also catches the NaN from 0 / 0, when softness is 0 and
                // revealed equals index; a softness of 0 thus gives a hard edge.
                if (!(p >= 0))
                    p = 0;
                // Steps of a sixteenth let neighbours of nearly the same opacity share a span:
                // 0.49 and 0.52 both become 0.5.
                const double bucket = p >= 1 ? 1 : (p <= 0 ? 0 : std::round(p * 16) / 16);
                if (bucket != groupOpacity) {
                    flushGroup(start);
                    groupOpacity = bucket;
                    groupStart = start;
                }
                start = next;
                ++index;
            }
            // start is now the end of the run, so the last group is written before the closing
            // tags.
            flushGroup(start);
        }
        out += close;
    }
    return out;
}

} // namespace vexlo::coach
