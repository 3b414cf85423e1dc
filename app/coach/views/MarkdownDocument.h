#pragma once
// The coach's Markdown as QML draws it: one row per block with its display markup, and the markup of one text
// block being revealed character by character while an answer streams.

#include "app/coach/views/ChatMarkdown.h"

#include <QAbstractListModel>
#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace vexlo::coach {

/// The blocks of `text`. A new text is parsed again whole; only the rows whose block changed are announced, so
/// a growing answer redraws its last block alone.
class MarkdownDocument : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isStreaming READ isStreaming WRITE setStreaming NOTIFY isStreamingChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY styleChanged)
    Q_PROPERTY(QColor codeBackground READ codeBackground WRITE setCodeBackground NOTIFY styleChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY styleChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KindRole = Qt::UserRole +
                   1, ///< "paragraph", "heading", "bulletList", "orderedList", "codeBlock", "blockquote", "table"
        LevelRole,
        SourceRole, ///< the block's inline text as written (paragraph, heading, quote)
        MarkupRole, ///< its display markup
        PlainRole,  ///< what it reads as, without markup
        CodeRole,   ///< a code block's code, plain
        ItemSourcesRole,
        ItemMarkupsRole,
        ItemPlainsRole,
        HeaderMarkupsRole,
        AlignmentsRole, ///< per column: 0 leading, 1 centre, 2 trailing
        RowMarkupsRole, ///< list of rows, each a list of cell markups; a row of "⋯" when rows were left out
    };
    Q_ENUM(Role)

    explicit MarkdownDocument(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return text_; }
    void setText(const QString& text);
    bool isStreaming() const { return isStreaming_; }
    void setStreaming(bool value);
    QColor textColor() const { return style_.textColor; }
    void setTextColor(const QColor& color);
    QColor codeBackground() const { return style_.codeBackground; }
    void setCodeBackground(const QColor& color);
    QColor linkColor() const { return style_.linkColor; }
    void setLinkColor(const QColor& color);
    int count() const { return int(blocks_.size()); }

    const QList<MarkdownBlock>& blocks() const { return blocks_; }

Q_SIGNALS:
    void textChanged();
    void isStreamingChanged();
    void styleChanged();
    void countChanged();

private:
    void reparse();
    QString markup(const QString& inlineText) const;

    static constexpr qsizetype markupCacheLimit = 4096;

    QString text_;
    bool isStreaming_ = false;
    InlineStyle style_;
    QList<MarkdownBlock> blocks_;
    mutable QHash<QString, QString> markupCache_; ///< inline text → markup in the current style
};

/// The markup of one inline text with the characters past the reveal front faded out. It writes the text of its
/// `target` itself (the reveal's markup while `active`, else `fallback`), so the frames of a reveal make no
/// script strings.
class StreamingMarkup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY targetChanged)
    /// What the target shows while not active.
    Q_PROPERTY(QString fallback READ fallback WRITE setFallback NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    /// False: the source is shown as written, without inline styles.
    Q_PROPERTY(bool interpretsMarkdown READ interpretsMarkdown WRITE setInterpretsMarkdown NOTIFY sourceChanged)
    /// The reveal front in characters from the start; characters up to `softness` behind it fade in.
    Q_PROPERTY(double revealed READ revealed WRITE setRevealed NOTIFY markupChanged)
    Q_PROPERTY(double softness READ softness WRITE setSoftness NOTIFY markupChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY markupChanged)
    Q_PROPERTY(QColor codeBackground READ codeBackground WRITE setCodeBackground NOTIFY markupChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY markupChanged)
    /// The number of user-perceived characters of the text as shown.
    Q_PROPERTY(int count READ count NOTIFY sourceChanged)
    /// Seconds per revealed character.
    Q_PROPERTY(double perGlyph READ perGlyph WRITE setPerGlyph NOTIFY markupChanged)
    Q_PROPERTY(QString markup READ markup NOTIFY markupChanged)
public:
    explicit StreamingMarkup(QObject* parent = nullptr);

    QString source() const { return source_; }
    void setSource(const QString& source);
    bool interpretsMarkdown() const { return interpretsMarkdown_; }
    void setInterpretsMarkdown(bool value);
    double revealed() const { return revealed_; }
    void setRevealed(double value);
    double softness() const { return softness_; }
    void setSoftness(double value);
    QColor textColor() const { return style_.textColor; }
    void setTextColor(const QColor& color);
    QColor codeBackground() const { return style_.codeBackground; }
    void setCodeBackground(const QColor& color);
    QColor linkColor() const { return style_.linkColor; }
    void setLinkColor(const QColor& color);
    int count() const { return count_; }
    QString markup() const;
    QObject* target() const { return target_; }
    void setTarget(QObject* target);
    bool active() const { return active_; }
    void setActive(bool value);
    QString fallback() const { return fallback_; }
    void setFallback(const QString& value);
    double perGlyph() const { return perGlyph_; }
    void setPerGlyph(double value);

    /// Where the front is heading: the end value of a running reveal, else the front itself.
    double revealTarget() const { return revealTarget_; }
    /// The length of the reveal last started, in milliseconds (0 when the front moved at once).
    int lastRevealDuration() const { return lastRevealDuration_; }
    /// Moves the front to `count` characters plus the soft edge: animated (ease-out, 0.16 to 0.5 s) when the
    /// text grew, at once when it did not.
    void advanceReveal(int count);

Q_SIGNALS:
    void sourceChanged();
    void markupChanged();
    void targetChanged();

private:
    /// Writes that took this long or longer hold the next one back.
    static constexpr qint64 slowWriteMilliseconds = 4;

    /// Writes the target now, or after a slow write once its gap has passed.
    void requestWrite();
    void write();

    void rebuildRuns();

    QString source_;
    bool interpretsMarkdown_ = true;
    QList<InlineRun> runs_;
    int count_ = 0;
    double revealed_ = 0;
    double softness_ = 8;
    InlineStyle style_;
    QPointer<QObject> target_;
    bool active_ = false;
    QString fallback_;
    double perGlyph_ = 0.014;
    double revealTarget_ = 0;
    int lastRevealDuration_ = 0;
    QVariantAnimation* animation_ = nullptr;
    QTimer* heldWrite_ = nullptr;
    QElapsedTimer sinceWrite_;
    qint64 writeGap_ = 0; ///< milliseconds the next write waits after the last
};

} // namespace vexlo::coach
