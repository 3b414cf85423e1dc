#include "app/home/dashboard/HomeTilePresenter.h"

#include "app/foundation/CountText.h"

#include <QCoreApplication>

namespace vexlo::home {
namespace {

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("HomeDashboard", source, comment);
}

} // namespace

QString metricAccessibleName(const QString& title, const std::optional<QString>& value, const QString& unit,
                             bool available)
{
    if (!value)
        return title;
    if (!available)
        //: Accessibility label for a home dashboard metric with no value for the selected timeframe
        return translated("%1, not available for this timeframe",
                          "Accessibility label for a home dashboard metric with no value for the selected timeframe")
            .arg(title);
    QString label = title + QStringLiteral(", ") + *value;
    if (!unit.isEmpty())
        label += QLatin1Char(' ') + unit;
    return label;
}

QString streakSubtitle(qint64 days)
{
    if (days == 1)
        //: Streak subtitle singular
        return translated("day streak", "Streak subtitle singular");
    //: Streak subtitle plural
    return translated("days streak", "Streak subtitle plural");
}

QString streakAccessibleName(qint64 days)
{
    return countText("HomeDashboard", "Current streak %1 day(s). Tap for details.",
                     "Accessibility label for streak button", days, streakCountText(days));
}

QString streakCountText(qint64 days)
{
    return QString::number(days);
}

QString HomeTilePresenter::stepsTitle()
{
    //: Steps label
    return translated("Steps", "Steps label");
}

QString HomeTilePresenter::distanceTitle()
{
    //: Distance label
    return translated("Distance", "Distance label");
}

QString HomeTilePresenter::caloriesTitle()
{
    //: Calories label
    return translated("Calories", "Calories label");
}

QString HomeTilePresenter::flightsTitle()
{
    //: Flights label
    return translated("Flights", "Flights label");
}

QString HomeTilePresenter::leaderboardTitle()
{
    //: Home dashboard tile title for the Trodboard leaderboard
    return translated("Trodboard", "Home dashboard tile title for the Trodboard leaderboard");
}

QString HomeTilePresenter::trophy()
{
    //: Trophy on the leaderboard controls of the home tab
    return translated("🏆", "Trophy on the leaderboard controls of the home tab");
}

QString HomeTilePresenter::restDayIndicator()
{
    //: Rest day indicator of the home tab
    return translated("🧘", "Rest day indicator of the home tab");
}

QString HomeTilePresenter::shareAccessibleName()
{
    //: Accessibility label for share button on home screen
    return translated("Share step summary", "Accessibility label for share button on home screen");
}

QString HomeTilePresenter::cancel()
{
    //: Cancel button of the rest day confirmation
    return translated("Cancel", "Cancel button of the rest day confirmation");
}

QString HomeTilePresenter::metricAccessibleName(const QString& title, const QVariant& value, const QString& unit,
                                                bool available)
{
    const bool present = value.isValid() && !value.isNull();
    return home::metricAccessibleName(title, present ? std::optional<QString>(value.toString()) : std::nullopt, unit,
                                      available);
}

} // namespace vexlo::home
