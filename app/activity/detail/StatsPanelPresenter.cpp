/*
 * Decides the heights, width, corners and grabber of the statistics panel from plain numbers.
 * `statsSheetSettings` picks the form, side panel or bottom sheet, and with it the list of offered
 * detents; the other rules turn those detents into heights and pick among them. The presenter's
 * methods keep no state: each call works out what it needs again from its arguments, so QML has to
 * pass the same form and system version to calls that belong together. Detents cross to QML as
 * ints and are converted at that border.
 */
#include "app/activity/detail/StatsPanelPresenter.h"

#include "app/presentation/PresentationHelpers.h"

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace vexlo::activity {

bool recordInset(double& inset, double measured)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(measured > 0) || measured == inset)
        return false;
    inset = measured;
    return true;
}

// With a container of 800, top bars of 100 and a cap of 810 the result is 700; with no top bars
// and a container of 900 the cap wins and gives 810.
double tallLeadingDetentHeight(double containerHeight, double toolbarInset, double maxDetentValue)
{
    const double container = std::max(containerHeight, 1.0);
    const double available = std::max(container - toolbarInset, 0.0);
    return std::min(available, maxDetentValue);
}

double maxDetentValue(double windowHeight)
{
    // A window lower than 10 points gives 0, not a negative height.
    return std::max(windowHeight - 10.0, 0.0);
}

double mediumDetentHeight(double windowHeight)
{
    return std::max(windowHeight, 0.0) * 0.5;
}

double detentHeight(StatsDetent detent, double windowHeight, double containerHeight, double toolbarInset)
{
    // No `default`, so the compiler can warn when a new detent has no height here; the return
    // after the switch serves values outside the enumerators.
    switch (detent) {
    case StatsDetent::peek:
        return statsPeekHeight;
    case StatsDetent::medium:
        return mediumDetentHeight(windowHeight);
    case StatsDetent::large:
        return maxDetentValue(windowHeight);
    case StatsDetent::tallLeading:
        return tallLeadingDetentHeight(containerHeight, toolbarInset, maxDetentValue(windowHeight));
    }
    return statsPeekHeight;
}

// Asked for leading placement, version 27 gives the side panel, version 26 the bottom sheet with
// the default corner radius, and version 25 the bottom sheet with the display's radius.
StatsSheetSettings statsSheetSettings(bool usesLeadingPlacement, int systemMajorVersion, double displayCornerRadius)
{
    StatsSheetSettings settings;
    // Leading placement does not exist before its version: the bottom sheet stands in.
    if (usesLeadingPlacement && systemMajorVersion >= leadingPlacementMajorVersion) {
        settings.leadingPlacement = true;
        settings.proposedWidth = statsPanelWidth;
        settings.detents = {StatsDetent::peek, StatsDetent::medium, StatsDetent::tallLeading};
        // The platform's own choice: a grabber wherever there is more than one height to go to.
        settings.dragIndicatorVisible = settings.detents.size() > 1;
        return settings;
    }
    settings.detents = {StatsDetent::peek, StatsDetent::medium, StatsDetent::large};
    settings.dragIndicatorVisible = true;
    // From this version on, and for the side panel, the radius keeps the default set in the
    // struct.
    if (systemMajorVersion < defaultSheetCornersMajorVersion)
        settings.cornerRadius = presentation::displayCornerRadius(QVariant(displayCornerRadius));
    return settings;
}

// `heights` runs parallel to `detents`: entry i is the height of detent i. In a window of 800 the
// bottom sheet has 100, 400 and 790, so a drag that ends at 300 is 200, 100 and 490 away and
// settles on medium.
StatsDetent settledDetent(const QList<StatsDetent>& detents, const QList<double>& heights, double height)
{
    if (detents.isEmpty())
        return StatsDetent::peek;
    qsizetype best = 0;
    double bestDistance = INFINITY;
    // Stops at the shorter list, so a detent without a height is never chosen unless it is the
    // first.
    for (qsizetype i = 0; i < detents.size() && i < heights.size(); ++i) {
        const double distance = std::abs(heights.at(i) - height);
        // Strictly less: on a tie the earlier detent wins, so 250 between 100 and 400 settles on
        // the first. A NaN height is never less and also ends at the first.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return detents.at(best);
}

double draggedHeight(const QList<double>& heights, double height)
{
    // Without this, the iterators dereferenced below would point past the end.
    if (heights.isEmpty())
        return height;
    // The order of the list is no guide to the extremes: in a window of 150 the medium height is
    // 75, below the peek height of 100.
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    // `std::clamp` would hand NaN back unchanged, as its comparisons all fail.
    if (std::isnan(height))
        return *lowest;
    return std::clamp(height, *lowest, *highest);
}

StatsDetent nextDetent(const QList<StatsDetent>& detents, StatsDetent current)
{
    if (detents.isEmpty())
        return current;
    const qsizetype at = detents.indexOf(current);
    // A detent that is not offered starts at the first; with three offered, index 2 goes to (2 +
    // 1) % 3 = 0.
    return detents.at(at < 0 ? 0 : (at + 1) % detents.size());
}

namespace {

// QML passes a plain int, so any value outside the enum falls back to the peek detent.
StatsDetent toDetent(int value)
{
    switch (value) {
    case StatsPanelPresenter::Medium:
        return StatsDetent::medium;
    case StatsPanelPresenter::Large:
        return StatsDetent::large;
    case StatsPanelPresenter::TallLeading:
        return StatsDetent::tallLeading;
    default:
        return StatsDetent::peek;
    }
}

int fromDetent(StatsDetent detent)
{
    switch (detent) {
    case StatsDetent::peek:
        return StatsPanelPresenter::Peek;
    case StatsDetent::medium:
        return StatsPanelPresenter::Medium;
    case StatsDetent::large:
        return StatsPanelPresenter::Large;
    case StatsDetent::tallLeading:
        return StatsPanelPresenter::TallLeading;
    }
    return StatsPanelPresenter::Peek;
}

// The default radius of 0 is for callers that read other settings; `cornerRadius` calls
// `statsSheetSettings` itself with the real one.
StatsSheetSettings settingsOf(bool usesLeadingPlacement, int systemMajorVersion, double displayCornerRadius = 0)
{
    return statsSheetSettings(usesLeadingPlacement, systemMajorVersion, displayCornerRadius);
}

} // namespace

// `inset` is a copy, so nothing is kept here: the caller must store the returned value. An inset
// of 50 stays 50 when 0 is measured and becomes 64 when 64 is.
double StatsPanelPresenter::recordedInset(double inset, double measured) const
{
    activity::recordInset(inset, measured);
    return inset;
}

double StatsPanelPresenter::detentHeight(int detent, double windowHeight, double containerHeight,
                                         double toolbarInset) const
{
    // The namespace is needed because this member hides the free function of the same name.
    return activity::detentHeight(toDetent(detent), windowHeight, containerHeight, toolbarInset);
}

bool StatsPanelPresenter::leadingPlacement(bool usesLeadingPlacement, int systemMajorVersion) const
{
    return settingsOf(usesLeadingPlacement, systemMajorVersion).leadingPlacement;
}

double StatsPanelPresenter::panelWidth(bool usesLeadingPlacement, int systemMajorVersion, double windowWidth) const
{
    const double proposed = settingsOf(usesLeadingPlacement, systemMajorVersion).proposedWidth;
    // A proposed width of 0 means the full window. The side panel is 380 wide in a window of 1000,
    // but 300 in one of 300.
    return proposed > 0 ? std::min(proposed, windowWidth) : windowWidth;
}

double StatsPanelPresenter::cornerRadius(bool usesLeadingPlacement, int systemMajorVersion,
                                         double displayCornerRadius) const
{
    return statsSheetSettings(usesLeadingPlacement, systemMajorVersion, displayCornerRadius).cornerRadius;
}

bool StatsPanelPresenter::dragIndicatorVisible(bool usesLeadingPlacement, int systemMajorVersion) const
{
    return settingsOf(usesLeadingPlacement, systemMajorVersion).dragIndicatorVisible;
}

bool StatsPanelPresenter::backgroundInteraction(bool usesLeadingPlacement, int systemMajorVersion) const
{
    return settingsOf(usesLeadingPlacement, systemMajorVersion).backgroundInteraction;
}

QList<int> StatsPanelPresenter::detents(bool usesLeadingPlacement, int systemMajorVersion) const
{
    QList<int> values;
    for (StatsDetent detent : settingsOf(usesLeadingPlacement, systemMajorVersion).detents)
        values.append(fromDetent(detent));
    return values;
}

int StatsPanelPresenter::settledDetent(bool usesLeadingPlacement, int systemMajorVersion, double height,
                                       double windowHeight, double containerHeight, double toolbarInset) const
{
    // The heights are computed in the order of `offered`, which is what lets the free function
    // match them by index.
    const QList<StatsDetent> offered = settingsOf(usesLeadingPlacement, systemMajorVersion).detents;
    QList<double> heights;
    for (StatsDetent detent : offered)
        heights.append(activity::detentHeight(detent, windowHeight, containerHeight, toolbarInset));
    return fromDetent(activity::settledDetent(offered, heights, height));
}

double StatsPanelPresenter::draggedHeight(bool usesLeadingPlacement, int systemMajorVersion, double height,
                                          double windowHeight, double containerHeight, double toolbarInset) const
{
    QList<double> heights;
    for (StatsDetent detent : settingsOf(usesLeadingPlacement, systemMajorVersion).detents)
        heights.append(activity::detentHeight(detent, windowHeight, containerHeight, toolbarInset));
    return activity::draggedHeight(heights, height);
}

int StatsPanelPresenter::nextDetent(bool usesLeadingPlacement, int systemMajorVersion, int current) const
{
    const QList<StatsDetent> offered = settingsOf(usesLeadingPlacement, systemMajorVersion).detents;
    // The selection is first mapped to what the form shows. Large in the side panel counts as tall
    // leading, the last one, so the next is peek; looked up unmapped, it would not be found.
    return fromDetent(
        activity::nextDetent(offered, toDetent(shownDetent(usesLeadingPlacement, systemMajorVersion, current))));
}

// Keeps a selection meaningful when the form changes: an offered detent stays as it is, and large
// and tall leading replace each other.
int StatsPanelPresenter::shownDetent(bool usesLeadingPlacement, int systemMajorVersion, int selection) const
{
    const QList<StatsDetent> offered = settingsOf(usesLeadingPlacement, systemMajorVersion).detents;
    StatsDetent detent = toDetent(selection);
    if (offered.contains(detent))
        return fromDetent(detent);
    // The tallest height of one form stands for the tallest of the other.
    if (detent == StatsDetent::large && offered.contains(StatsDetent::tallLeading))
        return TallLeading;
    if (detent == StatsDetent::tallLeading && offered.contains(StatsDetent::large))
        return Large;
    // `first` must not be called on an empty list, hence the test.
    return fromDetent(offered.isEmpty() ? StatsDetent::peek : offered.first());
}

QString StatsPanelPresenter::grabberName()
{
    // Context, source text and comment together form the lookup key, so changing one of them loses
    // the existing translations.
    return QCoreApplication::translate("ActivityStatsPresentation", "Panel height",
                                       "Spoken name of the grabber that resizes the workout statistics panel");
}

} // namespace vexlo::activity
