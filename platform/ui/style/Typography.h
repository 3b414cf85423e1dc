#pragma once
// The view framework's text styles on Inter, scaled by the user's text size.
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// Fonts by text style, design and weight. QML reads it as the singleton `Typography`; text views use
/// `StyledText`, which follows `scale`. Sizes are in points (one point is one QML unit).
class Typography : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The dynamic text size: 1 is the default size; text styles scale with it, fixed-size fonts do not.
    Q_PROPERTY(qreal scale READ scale WRITE setScale NOTIFY scaleChanged)

public:
    enum TextStyle {
        LargeTitle,
        Title,
        Title2,
        Title3,
        Headline,
        Body,
        Callout,
        Subheadline,
        Footnote,
        Caption,
        Caption2
    };
    Q_ENUM(TextStyle)

    /// Inter has no rounded or serif cut: rounded draws as Inter (the same metrics, square terminals), serif
    /// as DejaVu Serif and monospaced as JetBrains Mono.
    enum Design { Default, Rounded, Serif, Monospaced };
    Q_ENUM(Design)

    /// Starts at the text size `scale`. Not default-constructible, so that QML takes the installed instance
    /// from `create` rather than building its own.
    explicit Typography(qreal scale) : scale_(scale) {}
    static Typography* create(QQmlEngine*, QJSEngine*);

    qreal scale() const { return scale_; }
    /// Clamped to the platform's range of text sizes (0.8 to 3.1, the largest accessibility size).
    void setScale(qreal scale);

    /// The style's size at the default text size: largeTitle 34 ... caption2 11.
    static qreal baseSize(TextStyle style);
    /// The weight a style has when none is given (semibold for headline, regular for the rest).
    static int defaultWeight(TextStyle style);
    /// The family list for a design and size: Inter Display from 20 points, as optical sizes do, and
    /// Noto Color Emoji after it for emoji.
    static QStringList families(Design design, qreal size);

    /// The font of `style` at the current scale; `weight` is a QFont::Weight or -1 for the style's own.
    /// `monospacedDigits` gives every digit the same advance, so changing numbers do not jitter.
    /// Bindings that call it do not re-run when `scale` changes; StyledText does (it uses `scaledFont`).
    Q_INVOKABLE QFont font(int style, int weight = -1, int design = Default, bool monospacedDigits = false) const;
    /// As `font`, at the given scale: a binding that passes `Typography.scale` follows the user's text size.
    Q_INVOKABLE static QFont scaledFont(int style, qreal scale, int weight = -1, int design = Default,
                                        bool monospacedDigits = false);
    /// A fixed-size font that does not follow `scale` (the framework's "system font of size N").
    Q_INVOKABLE static QFont fixedFont(qreal size, int weight = QFont::Normal, int design = Default,
                                       bool monospacedDigits = false);

Q_SIGNALS:
    void scaleChanged();

private:
    qreal scale_ = 1.0;
};

} // namespace vexlo::ui
