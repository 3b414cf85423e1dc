#pragma once
// How the workout detail screen's statistics panel behaves: which heights it offers, how tall the tall leading
// height is, how the height of the screen's top bars is kept, and which sheet settings each form uses. Pure
// rules over numbers, so both forms are tested whatever system the machine stands in for.
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// The heights the panel can rest at.
enum class StatsDetent { peek, medium, large, tallLeading };

/// The peek height, in points.
inline constexpr double statsPeekHeight = 100;
/// The side panel's width, in points; its height is not limited.
inline constexpr double statsPanelWidth = 380;
/// The corners our sheets have when nothing else is asked for.
inline constexpr double platformSheetCornerRadius = 16;
/// The side panel needs leading placement, from this system version.
inline constexpr int leadingPlacementMajorVersion = 27;
/// Below this version the bottom sheet follows the display's corners.
inline constexpr int defaultSheetCornersMajorVersion = 26;

/// Keeps the height of the top bars: only a positive measurement that differs replaces the kept one, so a 0 seen
/// during a transition never undoes a real one. Returns true when `inset` changed.
bool recordInset(double& inset, double measured);

/// The tall leading height: the container (at least 1 point) less the top bars (not below 0), capped at the
/// largest height the platform allows.
double tallLeadingDetentHeight(double containerHeight, double toolbarInset, double maxDetentValue);

/// The largest height our platform lets a sheet take in a window of this height: all but a 10-point sliver, so
/// the screen behind still shows at the top.
double maxDetentValue(double windowHeight);
/// The platform's medium height: half the window.
double mediumDetentHeight(double windowHeight);

/// The height of one detent in a window; the tall leading one also reads the container and the top bars.
double detentHeight(StatsDetent detent, double windowHeight, double containerHeight, double toolbarInset);

/// The sheet settings of one form.
struct StatsSheetSettings
{
    bool leadingPlacement = false;
    /// The proposed width, 0 for the platform's own (the window's width for a bottom sheet).
    double proposedWidth = 0;
    QList<StatsDetent> detents;
    bool dragIndicatorVisible = true;
    bool backgroundInteraction = true;
    bool interactiveDismissal = false;
    double cornerRadius = platformSheetCornerRadius;

    bool operator==(const StatsSheetSettings&) const = default;
};

/// The side panel when asked for and the system has leading placement; the bottom sheet otherwise.
/// `displayCornerRadius` is what the display reports; a missing or non-positive one counts as 32.
StatsSheetSettings statsSheetSettings(bool usesLeadingPlacement, int systemMajorVersion, double displayCornerRadius);

/// Where a drag that ended at `height` comes to rest: the offered detent whose height is nearest.
StatsDetent settledDetent(const QList<StatsDetent>& detents, const QList<double>& heights, double height);
/// The height a drag to `height` shows: held between the lowest and the highest offered height, so the panel is
/// never dragged away.
double draggedHeight(const QList<double>& heights, double height);
/// The detent after `current` in the offered order, back to the first after the last; a tap on the grabber.
StatsDetent nextDetent(const QList<StatsDetent>& detents, StatsDetent current);

/// QML's view of the rules above (singleton `StatsPanelPresenter`).
class StatsPanelPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString grabberName READ grabberName CONSTANT)

public:
    enum Detent { Peek, Medium, Large, TallLeading };
    Q_ENUM(Detent)

    using QObject::QObject;

    Q_INVOKABLE double recordedInset(double inset, double measured) const;
    Q_INVOKABLE double detentHeight(int detent, double windowHeight, double containerHeight, double toolbarInset) const;
    Q_INVOKABLE bool leadingPlacement(bool usesLeadingPlacement, int systemMajorVersion) const;
    Q_INVOKABLE double panelWidth(bool usesLeadingPlacement, int systemMajorVersion, double windowWidth) const;
    Q_INVOKABLE double cornerRadius(bool usesLeadingPlacement, int systemMajorVersion,
                                    double displayCornerRadius) const;
    Q_INVOKABLE bool dragIndicatorVisible(bool usesLeadingPlacement, int systemMajorVersion) const;
    Q_INVOKABLE bool backgroundInteraction(bool usesLeadingPlacement, int systemMajorVersion) const;
    /// The offered detents, smallest first, as `Detent` values.
    Q_INVOKABLE QList<int> detents(bool usesLeadingPlacement, int systemMajorVersion) const;
    /// The offered detent a drag to `height` rests at, in a window of this height.
    Q_INVOKABLE int settledDetent(bool usesLeadingPlacement, int systemMajorVersion, double height, double windowHeight,
                                  double containerHeight, double toolbarInset) const;
    Q_INVOKABLE double draggedHeight(bool usesLeadingPlacement, int systemMajorVersion, double height,
                                     double windowHeight, double containerHeight, double toolbarInset) const;
    Q_INVOKABLE int nextDetent(bool usesLeadingPlacement, int systemMajorVersion, int current) const;
    /// Whether a selection is one the form offers; the panel shows the smallest detent for any other.
    Q_INVOKABLE int shownDetent(bool usesLeadingPlacement, int systemMajorVersion, int selection) const;

    static QString grabberName();
};

} // namespace vexlo::activity
