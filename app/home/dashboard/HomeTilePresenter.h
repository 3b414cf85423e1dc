#pragma once
// The fixed texts and accessibility labels of the dashboard column's tiles and of the step card's corner
// controls, as QML reads them (singleton `HomeTilePresenter`).

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::home {

/// A metric tile's accessibility label: the title alone without a value; the title, the value and the unit
/// with one; the title and ", not available for this timeframe" when the metric has no value for the period.
QString metricAccessibleName(const QString& title, const std::optional<QString>& value, const QString& unit,
                             bool available);
/// "day streak" for exactly 1, else "days streak".
QString streakSubtitle(qint64 days);
/// "Current streak 5 days. Tap for details."
QString streakAccessibleName(qint64 days);
/// The streak's digits, as "%lld" writes them.
QString streakCountText(qint64 days);

class HomeTilePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString stepsTitle READ stepsTitle CONSTANT)
    Q_PROPERTY(QString distanceTitle READ distanceTitle CONSTANT)
    Q_PROPERTY(QString caloriesTitle READ caloriesTitle CONSTANT)
    Q_PROPERTY(QString flightsTitle READ flightsTitle CONSTANT)
    Q_PROPERTY(QString leaderboardTitle READ leaderboardTitle CONSTANT)
    Q_PROPERTY(QString trophy READ trophy CONSTANT)
    Q_PROPERTY(QString restDayIndicator READ restDayIndicator CONSTANT)
    Q_PROPERTY(QString shareAccessibleName READ shareAccessibleName CONSTANT)
    Q_PROPERTY(QString notAvailableValue READ notAvailableValue CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)

public:
    using QObject::QObject;

    static QString stepsTitle();
    static QString distanceTitle();
    static QString caloriesTitle();
    static QString flightsTitle();
    static QString leaderboardTitle();
    static QString trophy();
    static QString restDayIndicator();
    static QString shareAccessibleName();
    /// The dismiss button of a confirmation.
    static QString cancel();
    static QString notAvailableValue() { return QStringLiteral("—"); }

    /// `value`: a text, or null/undefined when the tile shows none.
    Q_INVOKABLE static QString metricAccessibleName(const QString& title, const QVariant& value, const QString& unit,
                                                    bool available);
    Q_INVOKABLE static QString streakSubtitle(qint64 days) { return home::streakSubtitle(days); }
    Q_INVOKABLE static QString streakAccessibleName(qint64 days) { return home::streakAccessibleName(days); }
    Q_INVOKABLE static QString streakCountText(qint64 days) { return home::streakCountText(days); }
};

} // namespace vexlo::home
