#pragma once
// The detail map's look as the settings have it: the route colour (the custom one, else the workout kind's), the
// style and whether the replay camera turns with the route; all bound live to the settings, so a change made in
// the map settings sheet shows on the map at once. Writing a property stores the setting.
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// The route's colour: the stored custom colour when it holds a non-empty text (read as a hex colour), else the
/// workout kind's colour. A stored empty text counts as none here.
QColor resolvedRouteColor(const std::optional<QString>& storedHex, const QColor& kindColor);

/// The six upper-case hex digits stored for a picked colour; an invalid colour gives "000000".
QString routeColorHexString(const QColor& color);
/// The same from a colour's raw components (red, green, blue in 0...1, then alpha); fewer than three give "000000".
QString routeColorHexString(const QList<double>& components);

class DetailMapSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY changed)
    Q_PROPERTY(QColor routeColor READ routeColor NOTIFY changed)
    /// The kind's own colour, whatever the custom one.
    Q_PROPERTY(QColor workoutColor READ workoutColor NOTIFY changed)
    /// The satellite style.
    Q_PROPERTY(bool imagery READ imagery WRITE setImagery NOTIFY changed)
    Q_PROPERTY(bool followRouteHeading READ followRouteHeading WRITE setFollowRouteHeading NOTIFY changed)
    /// A custom colour is stored (any text, the empty one too): the sheet offers to go back to the kind's.
    Q_PROPERTY(bool hasCustomRouteColor READ hasCustomRouteColor NOTIFY changed)
    /// The map styles' display names in declaration order: standard, satellite.
    Q_PROPERTY(QStringList mapStyleNames READ mapStyleNames CONSTANT)

public:
    explicit DetailMapSettings(QObject* parent = nullptr);

    QVariant workout() const { return workout_; }
    void setWorkout(const QVariant& workout);
    QColor routeColor() const { return routeColor_; }
    QColor workoutColor() const { return workoutColor_; }
    bool imagery() const { return imagery_; }
    void setImagery(bool imagery);
    bool followRouteHeading() const { return followRouteHeading_; }
    void setFollowRouteHeading(bool follow);
    bool hasCustomRouteColor() const { return hasCustomRouteColor_; }
    static QStringList mapStyleNames();

    /// Stores the picked colour as the custom route colour.
    Q_INVOKABLE void chooseRouteColor(const QColor& color);
    /// Removes the custom route colour: the route takes the kind's colour again.
    Q_INVOKABLE void useWorkoutColor();

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void settingsChanged();
    void changed();

private:
    bool dark_ = false;
    void refresh();

    QVariant workout_;
    QColor routeColor_ = QColor(0x5856d6);
    QColor workoutColor_ = QColor(0x5856d6);
    bool imagery_ = false;
    bool followRouteHeading_ = true;
    bool hasCustomRouteColor_ = false;
    SettingsFollower settings_;
};

} // namespace vexlo::activity
