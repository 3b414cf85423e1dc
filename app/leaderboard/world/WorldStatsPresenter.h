#pragma once
// The texts of the world statistics sheet: totals, the user's all-time position, the average per active user and
// the ranking of countries, formatted in the current locale; a number that cannot be shown is an em dash.

#include "app/foundation/Units.h"
#include "app/leaderboard/board/TrodboardManager.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

namespace WorldStatsTexts {
/// "—".
QString missing();
/// Compact notation ("1.2M"), or the dash.
QString compactCount(std::optional<qint64> value);
/// Kilometres as the unit system shows them, rounded to whole units: "1.2M km" when compact, "12,345 mi" when
/// not; the dash when absent or not a finite number within range.
QString distance(std::optional<double> kilometres, UnitSystem units, bool compact);
/// The user is ranked when there are totals with a rank and at least one active user.
bool isRanked(const std::optional<WorldStats>& stats);
/// ceiling(rank / active × 100), at least 1; none without an active user.
std::optional<qint64> percentile(qint64 rank, qint64 activeUsers);
QString rankText(qint64 rank);
QString percentileText(qint64 percentile);
/// Steps per active user (whole division), or the dash.
QString averageSteps(const std::optional<WorldStats>& stats);
/// The flag of a country code: each character of the upper-cased code moved to its regional indicator.
QString flag(const QString& countryCode);
/// The locale's name of the region, else the code itself.
QString countryName(const QString& countryCode);
/// Countries by total steps, or by total distance, descending.
QList<TopCountry> sorted(QList<TopCountry> countries, TrodboardRankMode metric);
QString metricName(TrodboardRankMode metric);
} // namespace WorldStatsTexts

/// The ranking of countries as the sheet lists them.
class TopCountryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The world statistics sheet makes it")
public:
    enum Role { PositionRole = Qt::UserRole + 1, FlagRole, NameRole, ValueRole, IsLastRole };
    using QAbstractListModel::QAbstractListModel;

    void setCountries(const QList<TopCountry>& countries, TrodboardRankMode metric, UnitSystem units);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        QString position;
        QString flag;
        QString name;
        QString value;
    };
    QList<Row> rows_;
};

/// The sheet's logic: asks the manager to load when shown, and turns its totals into the sheet's texts.
class WorldStatsSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The manager whose totals the sheet shows; its view hands it in.
    Q_PROPERTY(
        vexlo::leaderboard::TrodboardManager* manager READ manager WRITE setManager NOTIFY managerChanged REQUIRED)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(QString totalMembers READ totalMembers NOTIFY changed)
    Q_PROPERTY(QString totalSteps READ totalSteps NOTIFY changed)
    Q_PROPERTY(QString totalDistance READ totalDistance NOTIFY changed)
    Q_PROPERTY(bool ranked READ ranked NOTIFY changed)
    Q_PROPERTY(QString rankText READ rankText NOTIFY changed)
    Q_PROPERTY(QString percentileText READ percentileText NOTIFY changed)
    Q_PROPERTY(QString averageSteps READ averageSteps NOTIFY changed)
    Q_PROPERTY(bool metricIsDistance READ metricIsDistance NOTIFY changed)
    Q_PROPERTY(QString metricName READ metricName NOTIFY changed)
    Q_PROPERTY(bool countriesEmpty READ countriesEmpty NOTIFY changed)
    Q_PROPERTY(vexlo::leaderboard::TopCountryListModel* countries READ countries CONSTANT)

public:
    explicit WorldStatsSheetController(QObject* parent = nullptr);
    TrodboardManager* manager() const { return manager_; }
    void setManager(TrodboardManager* manager);

    bool showsProgress() const;
    QString totalMembers() const;
    QString totalSteps() const;
    QString totalDistance() const;
    bool ranked() const;
    QString rankText() const;
    QString percentileText() const;
    QString averageSteps() const;
    bool metricIsDistance() const { return metric_ == TrodboardRankMode::distance; }
    QString metricName() const { return WorldStatsTexts::metricName(metric_); }
    bool countriesEmpty() const { return countries_.rowCount() == 0; }
    TopCountryListModel* countries() { return &countries_; }

    /// The sheet was shown: loads totals and countries.
    Q_INVOKABLE void load();
    /// Chooses what the countries rank by; the choice is stored. True when it changed (the sheet plays a tap).
    Q_INVOKABLE bool chooseMetric(bool distance);

Q_SIGNALS:
    void changed();
    void managerChanged();

private:
    void refresh();
    const std::optional<WorldStats>& stats() const;

    QPointer<TrodboardManager> manager_;
    TrodboardRankMode metric_;
    UnitSystem units_;
    TopCountryListModel countries_;
};

} // namespace vexlo::leaderboard
