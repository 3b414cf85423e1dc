#pragma once
// What the workout detail screen's controls show: which of close, exit replay, play or pause and the menu are
// there in the toolbar (system version 26 and later) or the round button row (before it), whether they take
// touches, the menu's entries, the stats sheet's placement and the workout's own colour and distance.
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/ChangeSignalGate.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// False for a workout that never has a route: one done indoors, or of a kind done in one place (yoga, strength,
/// intervals and the like). Asking its route again cannot find one.
bool workoutCanHaveRoute(WorkoutType type, bool isIndoor);

/// What an entry of the detail screen's menu does; QML compares them as `DetailMenuActions.Share`.
namespace DetailMenuActions {
Q_NAMESPACE
QML_ELEMENT

enum Action { Share, MapSettings, Delete };
Q_ENUM_NS(Action)

} // namespace DetailMenuActions

/// One entry of the detail screen's menu.
struct DetailMenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(detailMenuEntry)
    Q_PROPERTY(vexlo::activity::DetailMenuActions::Action action MEMBER action)
    /// What its items' object names end in: "share" | "mapSettings" | "delete".
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool dividerBefore MEMBER dividerBefore)
    Q_PROPERTY(bool destructive MEMBER destructive)
    Q_PROPERTY(bool tintsText MEMBER tintsText)

public:
    DetailMenuActions::Action action = DetailMenuActions::Share;
    QString name;
    QString text;
    QString symbol;
    bool dividerBefore = false;
    bool destructive = false;
    bool tintsText = false;

    bool operator==(const DetailMenuEntry&) const = default;
};

class ActivityDetailChrome : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY inputsChanged)
    Q_PROPERTY(int systemVersion READ systemVersion WRITE setSystemVersion NOTIFY inputsChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY inputsChanged)
    /// A StatsPanelPresenter.Detent.
    Q_PROPERTY(int selectedDetent READ selectedDetent WRITE setSelectedDetent NOTIFY inputsChanged)
    Q_PROPERTY(bool hasRoute READ hasRoute WRITE setHasRoute NOTIFY inputsChanged)
    Q_PROPERTY(int routeCoordinateCount READ routeCoordinateCount WRITE setRouteCoordinateCount NOTIFY inputsChanged)
    Q_PROPERTY(bool isPlaybackMode READ isPlaybackMode WRITE setPlaybackMode NOTIFY inputsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)

    // What the controls show
    /// The navigation toolbar (26 and later) rather than the round button row.
    Q_PROPERTY(bool usesToolbar READ usesToolbar NOTIFY changed)
    Q_PROPERTY(bool isRegularWidth READ isRegularWidth NOTIFY changed)
    /// False in compact width while the stats sheet stands at its large height.
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY changed)
    /// A route of at least two coordinates can be replayed.
    Q_PROPERTY(bool showsPlayButton READ showsPlayButton NOTIFY changed)
    Q_PROPERTY(bool showsExitReplay READ showsExitReplay NOTIFY changed)
    Q_PROPERTY(bool showsMenu READ showsMenu NOTIFY changed)
    /// The button row's play button sits on the round label outside replay, bare during it.
    Q_PROPERTY(bool playOnRoundLabel READ playOnRoundLabel NOTIFY changed)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString exitReplayLabel READ exitReplayLabel CONSTANT)
    Q_PROPERTY(QString menuLabel READ menuLabel CONSTANT)
    Q_PROPERTY(QList<vexlo::activity::DetailMenuEntry> menuEntries READ menuEntries NOTIFY changed)
    /// The stats sheet sits at the leading side: regular width from system version 27.
    Q_PROPERTY(bool usesLeadingPlacement READ usesLeadingPlacement NOTIFY changed)
    /// A change of width class or sheet height refits the map: outside replay and with a route only.
    Q_PROPERTY(bool refitsOnLayoutChange READ refitsOnLayoutChange NOTIFY changed)
    /// The kind's colour in the current appearance (the play button's tint and the share card's route).
    Q_PROPERTY(QColor kindColor READ kindColor NOTIFY changed)
    /// Whether the map offers to look for the route again when none was found.
    Q_PROPERTY(bool routeCanBeRetried READ routeCanBeRetried NOTIFY changed)
    /// Metres.
    Q_PROPERTY(double workoutDistance READ workoutDistance NOTIFY changed)
    /// Upper-case UUID text, "" without a workout.
    Q_PROPERTY(QString workoutId READ workoutId NOTIFY changed)

public:
    explicit ActivityDetailChrome(QObject* parent = nullptr);

    QVariant workout() const { return workout_; }
    void setWorkout(const QVariant& workout);
    int systemVersion() const { return systemVersion_; }
    void setSystemVersion(int version);
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);
    int selectedDetent() const { return selectedDetent_; }
    void setSelectedDetent(int detent);
    bool hasRoute() const { return hasRoute_; }
    void setHasRoute(bool hasRoute);
    int routeCoordinateCount() const { return routeCoordinateCount_; }
    void setRouteCoordinateCount(int count);
    bool isPlaybackMode() const { return isPlaybackMode_; }
    void setPlaybackMode(bool playbackMode);
    bool isPlaying() const { return isPlaying_; }
    void setPlaying(bool playing);
    bool dark() const { return dark_; }
    void setDark(bool dark);

    bool usesToolbar() const;
    bool isRegularWidth() const;
    bool controlsEnabled() const;
    bool showsPlayButton() const;
    bool showsExitReplay() const;
    bool showsMenu() const { return !isPlaybackMode_; }
    bool playOnRoundLabel() const { return !isPlaybackMode_; }
    QString playSymbol() const;
    QString playLabel() const;
    static QString closeLabel();
    static QString exitReplayLabel();
    static QString menuLabel();
    QList<DetailMenuEntry> menuEntries() const;
    bool usesLeadingPlacement() const;
    bool refitsOnLayoutChange() const { return !isPlaybackMode_ && hasRoute_; }
    QColor kindColor() const { return kindColor_; }
    bool routeCanBeRetried() const { return routeCanExist_; }
    double workoutDistance() const { return workoutDistance_; }
    QString workoutId() const { return workoutId_; }

    /// The play control starts replay (the button row outside replay) rather than toggling it.
    Q_INVOKABLE bool playStartsReplay() const { return !usesToolbar() && !isPlaybackMode_; }

Q_SIGNALS:
    /// One of the inputs was set to a new value.
    void inputsChanged();
    /// What the controls show; goes out only when one of these reads differently.
    void changed();

private:
    template <typename T> void assign(T& field, const T& value);
    void readWorkout();

    QVariant workout_;
    int systemVersion_ = 0;
    double windowWidth_ = 0;
    int selectedDetent_ = 1;
    bool hasRoute_ = false;
    int routeCoordinateCount_ = 0;
    bool isPlaybackMode_ = false;
    bool isPlaying_ = false;
    bool dark_ = false;
    QColor kindColor_;
    bool routeCanExist_ = true;
    double workoutDistance_ = 0;
    QString workoutId_;
    ChangeSignalGate changes_{*this, &ActivityDetailChrome::changed};
};

} // namespace vexlo::activity
