#pragma once
// The search bar's texts and its typing animation: while the bar is on screen it types one example request
// after another into the field's prompt, holds it, erases it and moves on; with reduce motion on it shows each
// prompt whole for three seconds. Timed on the platform clock, so tests move it by hand.
#include "platform/core/Timer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace vexlo::activity {

class WorkoutSearchBarPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The field's text, bound from the bar.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isParsing READ isParsing WRITE setIsParsing NOTIFY isParsingChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    /// True while the bar is on screen: the animation runs from a fresh start each time it turns true.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString typedPrompt READ typedPrompt NOTIFY typedPromptChanged)
    Q_PROPERTY(int promptIndex READ promptIndex NOTIFY typedPromptChanged)
    Q_PROPERTY(bool showsPrompt READ showsPrompt NOTIFY textChanged)
    Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY textChanged)
    /// The leading symbol spins while parsing, unless reduce motion is on.
    Q_PROPERTY(bool spins READ spins NOTIFY spinsChanged)
    Q_PROPERTY(QString fieldAccessibleName READ fieldAccessibleName CONSTANT)
    Q_PROPERTY(QString clearAccessibleName READ clearAccessibleName CONSTANT)
    Q_PROPERTY(QString dismissAccessibleName READ dismissAccessibleName CONSTANT)

public:
    static constexpr std::chrono::milliseconds typeStep{55};
    static constexpr std::chrono::milliseconds eraseStep{25};
    static constexpr std::chrono::milliseconds hold{1800};
    static constexpr std::chrono::milliseconds pauseAfterErase{250};
    static constexpr std::chrono::milliseconds reducedMotionHold{3000};

    explicit WorkoutSearchBarPresenter(QObject* parent = nullptr);

    /// The eight example requests, localized now, in cycle order.
    static QStringList examplePrompts();
    /// The user-perceived characters of `text`.
    static QStringList characters(const QString& text);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    bool isParsing() const { return isParsing_; }
    void setIsParsing(bool parsing);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    bool active() const { return active_; }
    void setActive(bool active);
    const QString& typedPrompt() const { return typedPrompt_; }
    int promptIndex() const { return index_; }
    bool showsPrompt() const { return text_.isEmpty(); }
    bool showsClearButton() const { return !text_.isEmpty(); }
    bool spins() const { return isParsing_ && !reduceMotion_; }
    QString fieldAccessibleName() const;
    QString clearAccessibleName() const;
    QString dismissAccessibleName() const;

    /// Whether the field takes focus as the bar comes on screen: only with an empty text.
    Q_INVOKABLE bool focusesOnShow() const { return text_.isEmpty(); }

Q_SIGNALS:
    void textChanged();
    void isParsingChanged();
    void reduceMotionChanged();
    void activeChanged();
    void typedPromptChanged();
    void spinsChanged();

private:
    enum class Step { typing, holding, erasing, pausing, showingWhole };

    void beginPrompt();
    void advance();
    void setTypedPrompt(const QString& prompt);

    QString text_;
    bool isParsing_ = false;
    bool reduceMotion_ = false;
    bool active_ = false;
    QString typedPrompt_;
    int index_ = 0;
    QStringList characters_;
    int shown_ = 0;
    Step step_ = Step::typing;
    Timer timer_;
};

} // namespace vexlo::activity
