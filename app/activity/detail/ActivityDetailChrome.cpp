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

QVariantMap menuEntry(const QString& action, const QString& text, const QString& symbol, bool dividerBefore,
                      bool destructive, bool tintsText)
{
    return {
        {QStringLiteral("action"), action},           {QStringLiteral("text"), text},
        {QStringLiteral("symbol"), symbol},           {QStringLiteral("dividerBefore"), dividerBefore},
        {QStringLiteral("destructive"), destructive}, {QStringLiteral("tintsText"), tintsText},
    };
}

} // namespace

ActivityDetailChrome::ActivityDetailChrome(QObject* parent)
    : QObject(parent), m_systemVersion(SystemVersion::majorVersion())
{
    readWorkout();
}

template <typename T> void ActivityDetailChrome::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void ActivityDetailChrome::setWorkout(const QVariant& workout)
{
    m_workout = workout;
    readWorkout();
    Q_EMIT changed();
}

void ActivityDetailChrome::setSystemVersion(int version)
{
    assign(m_systemVersion, version);
}

void ActivityDetailChrome::setWindowWidth(double width)
{
    assign(m_windowWidth, width);
}

void ActivityDetailChrome::setSelectedDetent(int detent)
{
    assign(m_selectedDetent, detent);
}

void ActivityDetailChrome::setHasRoute(bool hasRoute)
{
    assign(m_hasRoute, hasRoute);
}

void ActivityDetailChrome::setRouteCoordinateCount(int count)
{
    assign(m_routeCoordinateCount, count);
}

void ActivityDetailChrome::setPlaybackMode(bool playbackMode)
{
    assign(m_isPlaybackMode, playbackMode);
}

void ActivityDetailChrome::setPlaying(bool playing)
{
    assign(m_isPlaying, playing);
}

void ActivityDetailChrome::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    readWorkout();
    Q_EMIT changed();
}

void ActivityDetailChrome::readWorkout()
{
    const auto workout = workoutFromValue(m_workout);
    m_workoutDistance = workout ? workout->distance : 0;
    m_workoutId = workout ? workout->id.toString(QUuid::WithoutBraces).toUpper() : QString();
    m_kindColor = workoutKindColor(workout ? workoutTypeOrOther(workout->workoutType) : WorkoutType::other, m_dark);
}

bool ActivityDetailChrome::usesToolbar() const
{
    return m_systemVersion >= SystemVersion::glassMajorVersion;
}

bool ActivityDetailChrome::isRegularWidth() const
{
    return presentation::horizontalSizeClass(m_windowWidth) == presentation::SizeClass::Regular;
}

bool ActivityDetailChrome::controlsEnabled() const
{
    return isRegularWidth() || m_selectedDetent != int(StatsDetent::large);
}

bool ActivityDetailChrome::showsPlayButton() const
{
    return m_hasRoute && m_routeCoordinateCount >= 2;
}

bool ActivityDetailChrome::showsExitReplay() const
{
    // The toolbar offers the way out of replay whatever the route; the button row only beside its play button.
    return m_isPlaybackMode && (usesToolbar() || showsPlayButton());
}

QString ActivityDetailChrome::playSymbol() const
{
    return m_isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString ActivityDetailChrome::playLabel() const
{
    return m_isPlaying ? detailText("Pause", "Button that pauses the route replay")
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

QVariantList ActivityDetailChrome::menuEntries() const
{
    const bool toolbar = usesToolbar();
    return {
        menuEntry(QStringLiteral("share"), detailText("Share", "Share button"), QStringLiteral("square.and.arrow.up"),
                  false, false, false),
        menuEntry(
            QStringLiteral("mapSettings"),
            detailText("Map Settings", "Menu item that opens the map style, route color, and playback settings sheet"),
            QStringLiteral("map"), true, false, false),
        // The whole entry is red in the toolbar's menu; the button row's menu draws only its symbol red.
        menuEntry(QStringLiteral("delete"), detailText("Delete", "Delete workout menu item"), QStringLiteral("trash"),
                  true, true, toolbar),
    };
}

bool ActivityDetailChrome::usesLeadingPlacement() const
{
    return isRegularWidth() && m_systemVersion >= leadingPlacementMajorVersion;
}

} // namespace vexlo::activity
