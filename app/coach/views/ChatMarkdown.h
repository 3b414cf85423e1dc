#pragma once
// The coach's answers are written in a small Markdown dialect. We parse it ourselves into blocks and inline runs
// and build the display markup from those runs, so nothing the model writes is ever read as markup: its text is
// escaped, links open only for http and https, and images never load (an image shows its text).

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::coach {

enum class MarkdownColumnAlignment { leading, center, trailing };

struct MarkdownBlock
{
    enum class Kind { paragraph, heading, bulletList, orderedList, codeBlock, blockquote, table };

    Kind kind = Kind::paragraph;
    QString text;                    ///< paragraph, heading and quote text; the code of a code block
    int level = 0;                   ///< heading level, 1 to 3
    QStringList items;               ///< list items
    std::optional<QString> language; ///< a code block's info text
    QStringList header;              ///< table header cells
    QList<MarkdownColumnAlignment> alignments;
    QList<QStringList> rows; ///< table rows, each as wide as the header
    int omittedRows = 0;     ///< table rows past `tableRowLimit`, left out
    int omittedColumns = 0;  ///< table columns past `tableColumnLimit`, left out

    bool operator==(const MarkdownBlock&) const = default;
};

/// What one table may take, so that no answer makes the chat lay out without end: columns and rows past these
/// are left out, and a cell longer than `tableCellLimit` user-perceived characters ends in "…" at that length.
constexpr int tableColumnLimit = 16;
constexpr int tableRowLimit = 100;
constexpr int tableCellLimit = 160;

/// The text split into blocks. While `isStreaming`, a table header among the last two lines that has no
/// alignment row yet is held back.
QList<MarkdownBlock> parseBlocks(const QString& text, bool isStreaming);

std::optional<QStringList> parseTableRow(const QString& line);
std::optional<QList<MarkdownColumnAlignment>> parseAlignmentRow(const QString& line);
struct Heading
{
    int level = 0;
    QString text;
};
std::optional<Heading> parseHeading(const QString& trimmedLine);
std::optional<QString> parseBulletItem(const QString& line);
std::optional<QString> parseOrderedItem(const QString& line);

/// One run of inline text with one style.
struct InlineRun
{
    QString text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    bool strikethrough = false;
    QString link; ///< an http or https address; empty for plain text

    bool operator==(const InlineRun&) const = default;
};

/// Emphasis, strong emphasis, code spans, strikethrough and links; whitespace and line breaks kept. Markup that
/// is not closed stays as written. A link whose address is not http or https is plain text; an image is its text.
QList<InlineRun> parseInline(const QString& text);

/// True for an absolute http or https address with a host.
bool isOpenableLink(const QString& address);

/// What the inline text reads as, without markup (its runs joined).
QString plainText(const QList<InlineRun>& runs);

/// The number of user-perceived characters.
int graphemeCount(const QString& text);
/// The first `count` user-perceived characters; never splits a surrogate pair or a combining sequence.
QString graphemePrefix(const QString& text, int count);

/// How the display markup draws the runs.
struct InlineStyle
{
    QColor textColor; ///< needed to fade characters in; the container's colour
    QColor codeBackground;
    QColor linkColor;
};

/// Display markup of the runs: every text escaped, only our own tags. Characters at grapheme index i are drawn
/// with opacity clamp((revealed - i) / softness, 0, 1); pass a negative `revealed` to draw everything.
QString inlineMarkup(const QList<InlineRun>& runs, const InlineStyle& style, double revealed = -1, double softness = 8);

} // namespace vexlo::coach
