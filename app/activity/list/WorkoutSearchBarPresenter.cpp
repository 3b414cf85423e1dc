/*
 * Animates the search field's prompt as a small state machine on one timer: each step changes the
 * typed text or the phase, then arms the timer for the next. setActive() starts it at the first
 * prompt, beginPrompt() chooses between typing and showing the prompt whole, and advance() moves
 * through typing, holding, erasing and pausing to the next prompt. The text and parsing states are
 * kept apart from this cycle.
 */
#include "app/activity/list/WorkoutSearchBarPresenter.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <array>

namespace vexlo::activity {

namespace {

constexpr const char* promptComment = "Rotating example in the Activity search field";

//: Rotating example in the Activity search field
constexpr std::array<const char*, 8> prompts{{
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Search workouts"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Morning runs"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Weekend hikes"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Runs over 5k"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Long rides this month"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Strength sessions this week"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "Evening walks last week"),
    QT_TRANSLATE_NOOP("WorkoutSearchBar", "My longest workouts"),
}};

} // namespace

WorkoutSearchBarPresenter::WorkoutSearchBarPresenter(QObject* parent)
    : QObject(parent), timer_(this, [this] { advance(); })
{
}

QStringList WorkoutSearchBarPresenter::examplePrompts()
{
    QStringList list;
    // The table only marks its literals for extraction; the lookup happens here, at each call.
    for (const char* prompt : prompts)
        list << QCoreApplication::translate("WorkoutSearchBar", prompt, promptComment);
    return list;
}

QStringList WorkoutSearchBarPresenter::characters(const QString& text)
{
    QStringList list;
    // Grapheme boundaries keep a letter and its combining accent, or a surrogate pair, in one
    // piece, so typing never shows half a character. An empty text gives an empty list.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            list << text.mid(start, end - start);
        start = end;
    }
    return list;
}

void WorkoutSearchBarPresenter::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
}

void WorkoutSearchBarPresenter::setIsParsing(bool parsing)
{
    if (isParsing_ == parsing)
        return;
    // spins() is derived from two flags, so it is sampled before the change and compared
    // afterwards. If parsing starts under reduce motion it is false both times, and only
    // isParsingChanged is sent.
    const bool spun = spins();
    isParsing_ = parsing;
    Q_EMIT isParsingChanged();
    if (spun != spins())
        Q_EMIT spinsChanged();
}

void WorkoutSearchBarPresenter::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce)
        return;
    const bool spun = spins();
    // A prompt already under way is not interrupted: the new setting is read at the next
    // beginPrompt().
    reduceMotion_ = reduce;
    Q_EMIT reduceMotionChanged();
    if (spun != spins())
        Q_EMIT spinsChanged();
}

void WorkoutSearchBarPresenter::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    Q_EMIT activeChanged();
    // Drops a step still pending from the previous state, so it cannot fire into a fresh start.
    timer_.stop();
    if (!active_)
        return;
    // A bar that comes on screen starts over at the first prompt, with nothing typed.
    index_ = 0;
    setTypedPrompt(QString());
    beginPrompt();
}

QString WorkoutSearchBarPresenter::fieldAccessibleName() const
{
    //: Placeholder in the Activity search field
    return QCoreApplication::translate("WorkoutSearchBar", "Search workouts",
                                       "Placeholder in the Activity search field");
}

QString WorkoutSearchBarPresenter::clearAccessibleName() const
{
    //: Accessibility label for the search field's clear button
    return QCoreApplication::translate("WorkoutSearchBar", "Clear search",
                                       "Accessibility label for the search field's clear button");
}

QString WorkoutSearchBarPresenter::dismissAccessibleName() const
{
    //: Accessibility label for the button that closes the Activity search bar
    return QCoreApplication::translate("WorkoutSearchBar", "Dismiss search",
                                       "Accessibility label for the button that closes the Activity search bar");
}

// promptIndex is notified by this signal too, so index_ has to be updated before the text changes.
void WorkoutSearchBarPresenter::setTypedPrompt(const QString& prompt)
{
    if (typedPrompt_ == prompt)
        return;
    typedPrompt_ = prompt;
    Q_EMIT typedPromptChanged();
}

void WorkoutSearchBarPresenter::beginPrompt()
{
    // Localized as it is shown, so a change of language takes effect at the next prompt.
    const QString prompt = examplePrompts().at(index_);
    if (reduceMotion_) {
        step_ = Step::showingWhole;
        setTypedPrompt(prompt);
        timer_.start(reducedMotionHold);
        return;
    }
    characters_ = characters(prompt);
    // The first character appears at once. "Morning runs" has 12, so it is complete after 11 more
    // steps of 55 ms, 605 ms in all.
    shown_ = 1;
    step_ = Step::typing;
    setTypedPrompt(characters_.mid(0, shown_).join(QString()));
    timer_.start(typeStep);
}

void WorkoutSearchBarPresenter::advance()
{
    if (!active_)
        return;
    switch (step_) {
    case Step::typing:
        if (shown_ < characters_.size()) {
            ++shown_;
            setTypedPrompt(characters_.mid(0, shown_).join(QString()));
            timer_.start(typeStep);
        } else {
            // Reached one step after the last character appeared, so the full prompt stands for
            // typeStep plus hold.
            step_ = Step::holding;
            timer_.start(hold);
        }
        return;
    case Step::holding:
        // Falling through removes the first character as soon as the hold ends, instead of waiting
        // another eraseStep.
        step_ = Step::erasing;
        [[fallthrough]];
    case Step::erasing:
        if (shown_ > 0) {
            --shown_;
            setTypedPrompt(characters_.mid(0, shown_).join(QString()));
            timer_.start(eraseStep);
        } else {
            // The text is already empty here; the pause separates it from the next prompt.
            step_ = Step::pausing;
            timer_.start(pauseAfterErase);
        }
        return;
    case Step::pausing:
    case Step::showingWhole:
        // After the last prompt, (7 + 1) % 8 = 0 leads back to the first.
        index_ = (index_ + 1) % int(prompts.size());
        beginPrompt();
        return;
    }
}

} // namespace vexlo::activity
