/*
 * Feeds QML with Markdown in two ways. MarkdownDocument parses its text into blocks, lets reparse
 * compare them with the former ones and serves each block's fields through data. StreamingMarkup
 * holds one inline text as runs and moves a reveal front over them. While it is active, a changed
 * source leads to advanceReveal, the animation calls setRevealed, and each markupChanged ends in
 * requestWrite, which sets the target's text now or a little later.
 */
#include "app/coach/views/MarkdownDocument.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace vexlo::coach {

namespace {

QString kindName(MarkdownBlock::Kind kind)
{
    switch (kind) {
    case MarkdownBlock::Kind::paragraph:
        return QStringLiteral("paragraph");
    case MarkdownBlock::Kind::heading:
        return QStringLiteral("heading");
    case MarkdownBlock::Kind::bulletList:
        return QStringLiteral("bulletList");
    case MarkdownBlock::Kind::orderedList:
        return QStringLiteral("orderedList");
    case MarkdownBlock::Kind::codeBlock:
        return QStringLiteral("codeBlock");
    case MarkdownBlock::Kind::blockquote:
        return QStringLiteral("blockquote");
    case MarkdownBlock::Kind::table:
        return QStringLiteral("table");
    }
    // Without a default label above, compilers can warn about a kind that has no case; this line
    // serves values outside the enumerators.
    return {};
}

} // namespace

MarkdownDocument::MarkdownDocument(QObject* parent) : QAbstractListModel(parent)
{
    style_.textColor = Qt::black;
    style_.codeBackground = QColor::fromRgbF(0.56f, 0.56f, 0.58f, 0.2f);
    style_.linkColor = QColor(0, 122, 255);
}

int MarkdownDocument::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : int(blocks_.size());
}

// The cache is keyed by the text alone, so a change of style has to clear it, or rows would keep
// their old colours.
QString MarkdownDocument::markup(const QString& inlineText) const
{
    // A growing table is read whole at every token: its cells are marked up once. A growing paragraph changes
    // at every token, so only texts as short as cells are kept.
    if (inlineText.size() > 2 * tableCellLimit)
        return inlineMarkup(parseInline(inlineText), style_);
    if (const auto cached = markupCache_.constFind(inlineText); cached != markupCache_.constEnd())
        return *cached;
    // At its limit the cache is emptied whole; texts still shown are marked up again at their next
    // read.
    if (markupCache_.size() >= markupCacheLimit)
        markupCache_.clear();
    return *markupCache_.insert(inlineText, inlineMarkup(parseInline(inlineText), style_));
}

QVariant MarkdownDocument::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= blocks_.size())
        return {};
    const MarkdownBlock& block = blocks_.at(index.row());
    const auto markups = [this](const QStringList& texts) {
        QStringList out;
        out.reserve(texts.size());
        for (const QString& text : texts)
            out.append(markup(text));
        return out;
    };
    switch (role) {
    case KindRole:
        return kindName(block.kind);
    case LevelRole:
        return block.level;
    case SourceRole:
        // Code stays out of the inline roles, since inline parsing would take its characters for
        // Markdown. PlainRole and CodeRole give it as it stands.
        return block.kind == MarkdownBlock::Kind::codeBlock ? QString() : block.text;
    case MarkupRole:
        return block.kind == MarkdownBlock::Kind::codeBlock ? QString() : markup(block.text);
    case PlainRole:
        return block.kind == MarkdownBlock::Kind::codeBlock ? block.text : plainText(parseInline(block.text));
    case ItemPlainsRole: {
        QStringList out;
        for (const QString& item : block.items)
            out.append(plainText(parseInline(item)));
        return out;
    }
    case CodeRole:
        return block.kind == MarkdownBlock::Kind::codeBlock ? block.text : QString();
    case ItemSourcesRole:
        return block.items;
    case ItemMarkupsRole:
        return markups(block.items);
    case HeaderMarkupsRole:
        return markups(block.header);
    case AlignmentsRole: {
        QVariantList out;
        for (const MarkdownColumnAlignment alignment : block.alignments)
            out.append(int(alignment));
        return out;
    }
    case RowMarkupsRole: {
        QVariantList out;
        out.reserve(block.rows.size() + 1);
        // Each row is wrapped in a QVariant of its own and so stays one element, a list of cells.
        // With 3 header columns and rows left out, the closing row holds 3 ellipses.
        for (const QStringList& row : block.rows)
            out.append(QVariant(markups(row)));
        // Rows left out show as one row of an ellipsis.
        if (block.omittedRows > 0)
            out.append(QVariant(QStringList(block.header.size(), QString(QChar(0x22EF)))));
        return out;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkdownDocument::roleNames() const
{
    return {{KindRole, "kind"},
            {LevelRole, "level"},
            {SourceRole, "source"},
            {MarkupRole, "markup"},
            {PlainRole, "plain"},
            {ItemPlainsRole, "itemPlains"},
            {CodeRole, "code"},
            {ItemSourcesRole, "itemSources"},
            {ItemMarkupsRole, "itemMarkups"},
            {HeaderMarkupsRole, "headerMarkups"},
            {AlignmentsRole, "alignments"},
            {RowMarkupsRole, "rowMarkups"}};
}

void MarkdownDocument::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // The rows are brought up to date before the signal, so a slot on textChanged already reads
    // the new blocks.
    reparse();
    Q_EMIT textChanged();
}

void MarkdownDocument::setStreaming(bool value)
{
    if (value == isStreaming_)
        return;
    isStreaming_ = value;
    reparse();
    Q_EMIT isStreamingChanged();
}

void MarkdownDocument::setTextColor(const QColor& color)
{
    if (color == style_.textColor)
        return;
    style_.textColor = color;
    // Colours touch the markup but not the blocks, so nothing is parsed again. The signal below
    // names no roles, which makes views read all of them anew.
    markupCache_.clear();
    if (!blocks_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(blocks_.size()) - 1));
    Q_EMIT styleChanged();
}

void MarkdownDocument::setCodeBackground(const QColor& color)
{
    if (color == style_.codeBackground)
        return;
    style_.codeBackground = color;
    markupCache_.clear();
    if (!blocks_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(blocks_.size()) - 1));
    Q_EMIT styleChanged();
}

void MarkdownDocument::setLinkColor(const QColor& color)
{
    if (color == style_.linkColor)
        return;
    style_.linkColor = color;
    markupCache_.clear();
    if (!blocks_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(blocks_.size()) - 1));
    Q_EMIT styleChanged();
}

void MarkdownDocument::reparse()
{
    QList<MarkdownBlock> next = parseBlocks(text_, isStreaming_);
    const int oldCount = int(blocks_.size());
    const int newCount = int(next.size());
    // A row keeps its delegate while its kind stays; from the first row whose kind changed (a line that became a
    // list item as it grew) the rows are made again, as each kind has its own delegate.
    int keep = std::min(oldCount, newCount);
    // If paragraph, list, paragraph becomes paragraph, paragraph, paragraph, heading, keep ends at
    // 1: rows 1 to 2 are removed and rows 1 to 3 inserted.
    for (int row = 0; row < keep; ++row) {
        if (blocks_.at(row).kind != next.at(row).kind) {
            keep = row;
            break;
        }
    }
    // One range runs from the first to the last changed row, equal rows between them included. It
    // has to be found here, while blocks_ still holds the old blocks.
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < keep; ++row) {
        if (!(blocks_.at(row) == next.at(row))) {
            if (firstChanged < 0)
                firstChanged = row;
            lastChanged = row;
        }
    }
    // The list shrinks between the begin and end calls, so that rowCount agrees with what views
    // have been told at each step.
    if (oldCount > keep) {
        beginRemoveRows({}, keep, oldCount - 1);
        blocks_.resize(keep);
        endRemoveRows();
    }
    if (newCount > keep) {
        beginInsertRows({}, keep, newCount - 1);
        // This brings in the new rows and also the kept rows' new contents, which dataChanged
        // announces below. next is moved from, so nothing after may read it.
        blocks_ = std::move(next);
        endInsertRows();
    } else {
        blocks_ = std::move(next);
    }
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

// ---- streaming markup ----

void StreamingMarkup::setSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    rebuildRuns();
}

void StreamingMarkup::setInterpretsMarkdown(bool value)
{
    if (value == interpretsMarkdown_)
        return;
    interpretsMarkdown_ = value;
    rebuildRuns();
}

void StreamingMarkup::rebuildRuns()
{
    if (interpretsMarkdown_)
        runs_ = parseInline(source_);
    else if (source_.isEmpty())
        runs_.clear();
    else {
        InlineRun run;
        run.text = source_;
        runs_ = {run};
    }
    // Counted before the signals, as the slot on sourceChanged hands count_ to advanceReveal. The
    // count is taken from the plain text, not from the source.
    count_ = graphemeCount(plainText(runs_));
    Q_EMIT sourceChanged();
    Q_EMIT markupChanged();
}

void StreamingMarkup::setRevealed(double value)
{
    if (value == revealed_)
        return;
    revealed_ = value;
    Q_EMIT markupChanged();
}

void StreamingMarkup::setSoftness(double value)
{
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (value == softness_ || !(value > 0))
        return;
    softness_ = value;
    Q_EMIT markupChanged();
}

void StreamingMarkup::setTextColor(const QColor& color)
{
    if (color == style_.textColor)
        return;
    style_.textColor = color;
    Q_EMIT markupChanged();
}

void StreamingMarkup::setCodeBackground(const QColor& color)
{
    if (color == style_.codeBackground)
        return;
    style_.codeBackground = color;
    Q_EMIT markupChanged();
}

void StreamingMarkup::setLinkColor(const QColor& color)
{
    if (color == style_.linkColor)
        return;
    style_.linkColor = color;
    Q_EMIT markupChanged();
}

QString StreamingMarkup::markup() const
{
    return inlineMarkup(runs_, style_, std::max(0.0, revealed_), softness_);
}

StreamingMarkup::StreamingMarkup(QObject* parent)
    : QObject(parent), animation_(new QVariantAnimation(this)), heldWrite_(new QTimer(this))
{
    heldWrite_->setSingleShot(true);
    connect(heldWrite_, &QTimer::timeout, this, [this] {
        if (active_)
            write();
    });
    connect(this, &StreamingMarkup::markupChanged, this, [this] {
        if (active_)
            requestWrite();
    });
    animation_->setEasingCurve(QEasingCurve::OutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setRevealed(value.toDouble()); });
    // Each time the text grows, the front moves on to its new end.
    connect(this, &StreamingMarkup::sourceChanged, this, [this] {
        if (active_)
            advanceReveal(count_);
    });
}

void StreamingMarkup::setPerGlyph(double value)
{
    if (value == perGlyph_ || !(value > 0))
        return;
    perGlyph_ = value;
    Q_EMIT markupChanged();
}

void StreamingMarkup::advanceReveal(int count)
{
    // The front has to pass the last character by the soft edge, or the final characters would
    // stay half faded: 20 characters with softness 8 give 28.
    const double target = count + softness_;
    if (revealTarget_ < target) {
        // The time follows from the step between the old and new targets, not from where the front
        // stands. At 0.014 s per character a step of 28 takes 0.392 s, one of 10 is raised from
        // 0.14 to 0.16 s, and one of 40 is cut from 0.56 to 0.5 s.
        const double seconds = std::min(0.5, std::max(0.16, (target - revealTarget_) * perGlyph_));
        animation_->stop();
        // A reveal that was still running goes on from its present front, so the text does not
        // jump.
        animation_->setStartValue(revealed_);
        animation_->setEndValue(target);
        lastRevealDuration_ = int(std::lround(seconds * 1000));
        animation_->setDuration(lastRevealDuration_);
        revealTarget_ = target;
        animation_->start();
    } else {
        animation_->stop();
        revealTarget_ = target;
        lastRevealDuration_ = 0;
        setRevealed(target);
    }
}

void StreamingMarkup::setTarget(QObject* target)
{
    if (target == target_)
        return;
    target_ = target;
    // Written without requestWrite, so a new target gets its text at once, also while inactive.
    write();
    Q_EMIT targetChanged();
}

void StreamingMarkup::setActive(bool value)
{
    if (value == active_)
        return;
    active_ = value;
    // If the text has not grown since the last reveal began, this puts the front at the end at
    // once and does not resume a stopped reveal.
    if (active_)
        advanceReveal(count_);
    else
        animation_->stop();
    write();
    Q_EMIT targetChanged();
}

void StreamingMarkup::setFallback(const QString& value)
{
    if (value == fallback_)
        return;
    fallback_ = value;
    // While active the target shows the markup; the new fallback is then written when setActive
    // turns it off.
    if (!active_)
        write();
    Q_EMIT targetChanged();
}

void StreamingMarkup::requestWrite()
{
    // Laying out a long text takes a while: after a slow write the next waits four times as long, so that the
    // reveal's frames leave the GUI thread free for input, the rest of the screen and a quit.
    if (writeGap_ > 0 && sinceWrite_.isValid() && sinceWrite_.elapsed() < writeGap_) {
        // A running timer is left alone. The markup is built when it fires, so several changes
        // within the gap end in one write of the latest state.
        if (!heldWrite_->isActive())
            heldWrite_->start(int(writeGap_ - sinceWrite_.elapsed()));
        return;
    }
    write();
}

void StreamingMarkup::write()
{
    // This write already carries the latest state, so one still held back would only repeat it.
    heldWrite_->stop();
    // The QPointer turns null when the target is destroyed, so a reveal may outlast its target.
    if (!target_)
        return;
    QElapsedTimer took;
    took.start();
    target_->setProperty("text", active_ ? markup() : fallback_);
    const qint64 milliseconds = took.elapsed();
    // A write of 10 ms holds the next back for 40 ms, one of 300 ms for the capped 1000 ms, and
    // one of 3 ms not at all.
    writeGap_ = milliseconds >= slowWriteMilliseconds ? std::min<qint64>(milliseconds * 4, 1000) : 0;
    // The gap is measured from the end of the write, so the pause is free of the write's own time.
    sinceWrite_.start();
}

} // namespace vexlo::coach
