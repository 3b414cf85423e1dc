/*
 * Turns a stored filter name into the texts of an empty list, and animates a label whose dots are
 * counted by a repeating timer. Each presenter uses one changed signal for its variable
 * properties, and its setters ignore an equal value. Activity and reduce motion both lead to
 * restart(), which alone decides whether the timer runs.
 */
#include "app/activity/list/SearchStatePresenters.h"

#include "app/activity/list/ActivityPresenter.h"

#include <QCoreApplication>

namespace vexlo::activity {

namespace {

WorkoutTypeFilter filterOf(const QString& raw)
{
    // The name is converted at each read, so selectedFilter still returns the exact text that was
    // set.
    return fromRawValue<WorkoutTypeFilter>(raw).value_or(WorkoutTypeFilter::all);
}

} // namespace

void EmptyStatePresenter::setSelectedFilter(const QString& filter)
{
    if (selectedFilter_ == filter)
        return;
    selectedFilter_ = filter;
    Q_EMIT changed();
}

QString EmptyStatePresenter::icon() const
{
    return emptyStateContent(filterOf(selectedFilter_)).icon;
}

QString EmptyStatePresenter::title() const
{
    return emptyStateContent(filterOf(selectedFilter_)).title;
}

QString EmptyStatePresenter::message() const
{
    return emptyStateContent(filterOf(selectedFilter_)).message;
}

SearchParsingPresenter::SearchParsingPresenter(QObject* parent)
    : QObject(parent), timer_(this, [this] {
          // The count runs 0, 1, 2, 3 and then (3 + 1) % 4 = 0, so a cycle lasts four steps, 1.6
          // seconds.
          dotCount_ = (dotCount_ + 1) % 4;
          Q_EMIT changed();
      })
{
}

const QString& SearchParsingPresenter::thinkingLabel()
{
    //: Shown under the spinner while the language model parses a workout search
    static const QString label =
        QCoreApplication::translate("SearchParsingIndicator", "Thinking",
                                    "Shown under the spinner while the language model parses a workout search");
    // The first call fixes the translation; a translator installed later does not change it.
    return label;
}

void SearchParsingPresenter::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce)
        return;
    reduceMotion_ = reduce;
    // restart() reads the flag, so it is stored first.
    restart();
    Q_EMIT changed();
}

void SearchParsingPresenter::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    // Each time the indicator comes on screen it counts from no dots.
    dotCount_ = 0;
    restart();
    Q_EMIT changed();
}

void SearchParsingPresenter::restart()
{
    if (active_ && !reduceMotion_)
        timer_.startRepeating(dotStep);
    else
        timer_.stop();
}

QString SearchParsingPresenter::label() const
{
    return thinkingLabel() + QString(reduceMotion_ ? 3 : dotCount_, u'.');
}

QString SearchParsingPresenter::widestLabel() const
{
    return thinkingLabel() + QStringLiteral("...");
}

} // namespace vexlo::activity
