#pragma once
// What the yearly goal insight shows of a year's progress: the clamped fill, the on-pace marker, the accent
// colour and the two tiles, whose content depends on whether the goal is reached.
#include "app/settings/SettingsFollower.h"
#include "app/steps/YearlyGoalProgress.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// Tile values and labels of a progress value.
struct YearlyGoalInsightTiles
{
    QString firstValue;
    QString firstLabel;
    QString secondValue;
    QString secondLabel;

    bool operator==(const YearlyGoalInsightTiles&) const = default;
};

/// The tiles: reached, the steps past the goal and the day of the year it was reached; otherwise the steps a day
/// still needed and the projected year-end total in compact notation. Numbers in the current locale.
YearlyGoalInsightTiles yearlyGoalInsightTiles(const YearlyGoalProgress& progress,
                                              const DayCalendar& calendar = DayCalendar::current());
/// The ordinal of the reached day within its year ("32" for 1 February), "-" without a reached date.
QString daysToReachText(const std::optional<QDateTime>& reachedDate, const DayCalendar& calendar);
/// The fill's share of the bar: the fraction held to 0...1.
double yearlyGoalFillFraction(double fraction);
/// How far the 2-point on-pace marker moves right in a bar `width` wide: it stays inside the bar.
double onPaceMarkerOffset(double onPaceFraction, double width);

class YearlyGoalInsightPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose colour theme changes recolour it (a SettingsManager), set by its view; none keeps the
    /// theme it was made with.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    /// A YearlyGoalProgress value, as the screens hand it on; a QVariant, as the insight view holds none until set.
    Q_PROPERTY(QVariant progress READ progressVariant WRITE setProgressVariant NOTIFY progressChanged)
    Q_PROPERTY(bool isReached READ isReached NOTIFY progressChanged)
    Q_PROPERTY(double fillFraction READ fillFraction NOTIFY progressChanged)
    Q_PROPERTY(double onPaceFraction READ onPaceFraction NOTIFY progressChanged)
    Q_PROPERTY(QString firstValue READ firstValue NOTIFY progressChanged)
    Q_PROPERTY(QString firstLabel READ firstLabel NOTIFY progressChanged)
    Q_PROPERTY(QString secondValue READ secondValue NOTIFY progressChanged)
    Q_PROPERTY(QString secondLabel READ secondLabel NOTIFY progressChanged)
    /// The theme's completed colour once the goal is reached, its in-progress colour before.
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY accentColorChanged)

public:
    explicit YearlyGoalInsightPresenter(QObject* parent = nullptr);

    QObject* settingsObject() const { return follower_.manager(); }
    void setSettingsObject(QObject* settings);

    const YearlyGoalProgress& progress() const { return progress_; }
    void setProgress(const YearlyGoalProgress& progress);
    QVariant progressVariant() const { return QVariant::fromValue(progress_); }
    void setProgressVariant(const QVariant& progress);

    bool isReached() const { return progress_.isReached; }
    double fillFraction() const { return yearlyGoalFillFraction(progress_.fraction); }
    double onPaceFraction() const { return progress_.onPaceFraction; }
    QString firstValue() const { return tiles_.firstValue; }
    QString firstLabel() const { return tiles_.firstLabel; }
    QString secondValue() const { return tiles_.secondValue; }
    QString secondLabel() const { return tiles_.secondLabel; }
    QColor accentColor() const { return accent_; }

    /// The on-pace marker's offset in a bar `width` points wide.
    Q_INVOKABLE double markerOffset(double width) const { return onPaceMarkerOffset(progress_.onPaceFraction, width); }

Q_SIGNALS:
    void settingsManagerChanged();
    void progressChanged();
    void accentColorChanged();

private:
    void updateAccent();

    YearlyGoalProgress progress_;
    YearlyGoalInsightTiles tiles_;
    QColor accent_;
    SettingsFollower follower_;
};

} // namespace vexlo::presentation
