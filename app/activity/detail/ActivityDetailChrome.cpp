/*
 * Decides what the controls around the workout detail screen show: which buttons appear, whether
 * they are enabled, their labels and symbols, and the menu's entries. Setters take the screen's
 * inputs, and the getters work out their answers from them on each call. What depends on the
 * workout itself (id, distance, colour, whether a route can exist) is derived by readWorkout and
 * stored, so it has to run again whenever the workout or the appearance changes. Each effective
 * change emits inputsChanged and then notifies changes_.
 */
#include "app/activity/detail/ActivityDetailChrome.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/StatsPanelPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QUuid>

namespace vexlo::activity {

namespace {

QString detailText(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityDetailView", source, comment);
}

} // namespace

ActivityDetailChrome::ActivityDetailChrome(QObject* parent)
    : QObject(parent), systemVersion_(SystemVersion::majorVersion())
{
    readWorkout();
    changes_.settle();
}

// Setting an equal value does nothing, so a binding that writes the same value again causes no
// signals. The field is written before the signals, so handlers already read the new value.
template <typename T> void ActivityDetailChrome::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
    changes_.notify();
}

// Does not compare with the workout held, so setting the same one signals again. The derived
// fields are refreshed before the signals, or listeners would read the previous workout's id and
// colour.
void ActivityDetailChrome::setWorkout(const QVariant& workout)
{
    workout_ = workout;
    readWorkout();
    Q_EMIT inputsChanged();
    changes_.notify();
}

// Replaces the version read at construction, which can switch usesToolbar, usesLeadingPlacement
// and the menu's look.
void ActivityDetailChrome::setSystemVersion(int version)
{
    assign(systemVersion_, version);
}

void ActivityDetailChrome::setWindowWidth(double width)
{
    assign(windowWidth_, width);
}

void ActivityDetailChrome::setSelectedDetent(int detent)
{
    assign(selectedDetent_, detent);
}

void ActivityDetailChrome::setHasRoute(bool hasRoute)
{
    assign(hasRoute_, hasRoute);
}

void ActivityDetailChrome::setRouteCoordinateCount(int count)
{
    assign(routeCoordinateCount_, count);
}

void ActivityDetailChrome::setPlaybackMode(bool playbackMode)
{
    assign(isPlaybackMode_, playbackMode);
}

void ActivityDetailChrome::setPlaying(bool playing)
{
    assign(isPlaying_, playing);
}

// Does not go through assign because the kind's colour depends on the appearance and must be read
// again before the signals.
void ActivityDetailChrome::setDark(bool dark)
{
    if (dark_ == dark)
        return;
    dark_ = dark;
    readWorkout();
    Q_EMIT inputsChanged();
    changes_.notify();
}

// Indoor rules out a route for every kind. Outdoors the listed kinds have none, and kinds not
// listed, including one added to the enum later, count as able to have one.
bool workoutCanHaveRoute(WorkoutType type, bool isIndoor)
{
    if (isIndoor)
        return false;
    switch (type) {
    case WorkoutType::hiit:
    case WorkoutType::traditionalStrengthTraining:
    case WorkoutType::yoga:
    case WorkoutType::pilates:
    case WorkoutType::elliptical:
    case WorkoutType::dance:
    case WorkoutType::cooldown:
    case WorkoutType::coreTraining:
    case WorkoutType::functionalStrengthTraining:
    case WorkoutType::jumpRope:
    case WorkoutType::mixedCardio:
    case WorkoutType::strength:
        return false;
    default:
        return true;
    }
}

// A value that holds no workout still fills every derived field: distance 0, an empty id, the
// colour of the kind "other", and a route taken as possible.
void ActivityDetailChrome::readWorkout()
{
    const auto workout = workoutFromValue(workout_);
    workoutDistance_ = workout ? workout->distance : 0;
    // The id is the plain 36-character form without braces, in upper case.
    workoutId_ = workout ? workout->id.toString(QUuid::WithoutBraces).toUpper() : QString();
    const WorkoutType type = workout ? workoutTypeOrOther(workout->workoutType) : WorkoutType::other;
    kindColor_ = workoutKindColor(type, dark_);
    // A workout that does not say whether it was indoors is treated as outdoors.
    routeCanExist_ = !workout || workoutCanHaveRoute(type, workout->isIndoor.value_or(false));
}

bool ActivityDetailChrome::usesToolbar() const
{
    return systemVersion_ >= SystemVersion::glassMajorVersion;
}

bool ActivityDetailChrome::isRegularWidth() const
{
    return presentation::horizontalSizeClass(windowWidth_) == presentation::SizeClass::Regular;
}

// In a window of regular width the detent does not matter; otherwise the large detent turns the
// controls off.
bool ActivityDetailChrome::controlsEnabled() const
{
    return isRegularWidth() || selectedDetent_ != int(StatsDetent::large);
}

// A replay needs a line to follow, so at least two points; a workout with a single stored place
// has a coordinate but no play button.
bool ActivityDetailChrome::showsPlayButton() const
{
    return hasRoute_ && routeCoordinateCount_ >= 2;
}

bool ActivityDetailChrome::showsExitReplay() const
{
    // The toolbar offers the way out of replay whatever the route; the button row only beside its play button.
    return isPlaybackMode_ && (usesToolbar() || showsPlayButton());
}

// Symbol and label name what a press will do, not the current state: pause while playing, play
// otherwise.
QString ActivityDetailChrome::playSymbol() const
{
    return isPlaying_ ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString ActivityDetailChrome::playLabel() const
{
    return isPlaying_ ? detailText("Pause", "Button that pauses the route replay")
                      : detailText("Play", "Button that plays the route replay");
}

QString ActivityDetailChrome::closeLabel()
{
    return detailText("Close", "Close button");
}

QString ActivityDetailChrome::exitReplayLabel()
{
    return detailText("Exit Replay", "Button that leaves the route replay");
}

QString ActivityDetailChrome::menuLabel()
{
    return detailText("More", "Button that opens the workout's menu of share, map settings and delete");
}

// Built anew on each call, so the labels follow the current translation and the last flag of the
// delete entry follows the system version.
QList<DetailMenuEntry> ActivityDetailChrome::menuEntries() const
{
    const bool toolbar = usesToolbar();
    return {
        {DetailMenuActions::Share, QStringLiteral("share"), detailText("Share", "Share button"),
         QStringLiteral("square.and.arrow.up"), false, false, false},
        {DetailMenuActions::MapSettings, QStringLiteral("mapSettings"),
         detailText("Map Settings", "Menu item that opens the map style, route color, and playback settings sheet"),
         QStringLiteral("map"), true, false, false},
        // The whole entry is red in the toolbar's menu; the button row's menu draws only its symbol red.
        {DetailMenuActions::Delete, QStringLiteral("delete"), detailText("Delete", "Delete workout menu item"),
         QStringLiteral("trash"), true, true, toolbar},
    };
}

// Needs both a regular width and the minimum version, that version included; a compact window does
// not get it on any version.
bool ActivityDetailChrome::usesLeadingPlacement() const
{
    return isRegularWidth() && systemVersion_ >= leadingPlacementMajorVersion;
}

} // namespace vexlo::activity
