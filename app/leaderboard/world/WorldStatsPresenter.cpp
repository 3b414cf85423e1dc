/*
 * Turns the manager's totals and country list into finished strings for the sheet. The text
 * functions are pure formatting; the controller reads the totals through one accessor and feeds
 * them to these functions each time a property is read. Countries instead are sorted and formatted
 * ahead into the list model's rows. Every change, whether a manager signal, a new manager or
 * another metric, ends in the same refresh, which rebuilds the rows and then announces the
 * properties.
 */
#include "app/leaderboard/world/WorldStatsPresenter.h"

#include "app/settings/Settings.h"
#include "platform/core/LocaleFormat.h"

#include <cmath>

namespace vexlo::leaderboard {

namespace WorldStatsTexts {

QString missing()
{
    return QStringLiteral("—");
}

QString compactCount(std::optional<qint64> value)
{
    // Tests presence, not value: a count of 0 is shown as a number, and only an absent one gives
    // the dash.
    return value ? LocaleFormat::compactNumber(double(*value)) : missing();
}

QString distance(std::optional<double> kilometres, UnitSystem units, bool compact)
{
    if (!kilometres || !std::isfinite(*kilometres))
        return missing();
    // Rounds after converting, so 10 km becomes 6.21 and shows as 6 mi. Rounding the kilometres
    // first could shift the result.
    const double value = std::round(units == UnitSystem::imperial ? *kilometres * 0.621371 : *kilometres);
    // Keeps the value inside the range of qint64, since casting a larger double below is undefined
    // behaviour.
    if (!(std::abs(value) < 9.2e18))
        return missing();
    //: Unit label of kilometres
    const QString km = WorldStatsSheetController::tr("km");
    //: Unit label of miles
    const QString mi = WorldStatsSheetController::tr("mi");
    const QString number =
        compact ? LocaleFormat::compactNumber(value) : LocaleFormat::integer(static_cast<qint64>(value));
    return number + u' ' + (units == UnitSystem::imperial ? mi : km);
}

bool isRanked(const std::optional<WorldStats>& stats)
{
    // Callers rely on this test before they dereference the rank and the active count.
    return stats && stats->my_rank && stats->active_users && *stats->active_users >= 1;
}

std::optional<qint64> percentile(qint64 rank, qint64 activeUsers)
{
    if (activeUsers < 1)
        return std::nullopt;
    // Rounds up, so rank 3 of 40 is 7.5 and gives 8. Rank 1 of 1,000 is 0.1 and gives 1; the
    // minimum below also covers a rank of 0 or less.
    const auto p = static_cast<qint64>(std::ceil(double(rank) / double(activeUsers) * 100.0));
    return std::max<qint64>(p, 1);
}

QString rankText(qint64 rank)
{
    return u'#' + LocaleFormat::integer(rank);
}

QString percentileText(qint64 percentile)
{
    //: World stats: percentile, e.g. 'Top 5%%'
    return WorldStatsSheetController::tr("Top %1%").arg(percentile);
}

QString averageSteps(const std::optional<WorldStats>& stats)
{
    // The test for at least one active user also guards the integer division below, which drops
    // the remainder: 1,000 steps over 3 users give 333.
    if (!stats || !stats->all_time_steps || !stats->active_users || *stats->active_users < 1)
        return missing();
    return LocaleFormat::integer(*stats->all_time_steps / *stats->active_users);
}

QString flag(const QString& countryCode)
{
    QString out;
    for (const char32_t scalar : countryCode.toUpper().toUcs4()) {
        // The offset moves A (65) to 127462, which is U+1F1E6, the first regional indicator. Two
        // such characters in a row are drawn as one flag.
        const char32_t shifted = scalar + 127397;
        if (shifted > 0x10FFFF)
            continue;
        out += QString::fromUcs4(&shifted, 1);
    }
    return out;
}

QString countryName(const QString& countryCode)
{
    const QString name = LocaleFormat::regionName(countryCode);
    return name.isEmpty() ? countryCode : name;
}

QList<TopCountry> sorted(QList<TopCountry> countries, TrodboardRankMode metric)
{
    // Stable, so countries with equal totals keep the order they came in. The list is taken by
    // value, which leaves the caller's order alone.
    std::stable_sort(countries.begin(), countries.end(), [metric](const TopCountry& a, const TopCountry& b) {
        return metric == TrodboardRankMode::distance ? a.total_distance > b.total_distance
                                                     : a.total_steps > b.total_steps;
    });
    return countries;
}

QString metricName(TrodboardRankMode metric)
{
    if (metric == TrodboardRankMode::distance) {
        //: World stats: top countries metric option, distance
        return WorldStatsSheetController::tr("Distance");
    }
    //: World stats: top countries metric option, step count
    return WorldStatsSheetController::tr("Steps");
}

} // namespace WorldStatsTexts

void TopCountryListModel::setCountries(const QList<TopCountry>& countries, TrodboardRankMode metric, UnitSystem units)
{
    // The rows change only between the begin and end of the reset, so attached views drop their
    // old indexes and read everything anew.
    beginResetModel();
    rows_.clear();
    const QList<TopCountry> ordered = WorldStatsTexts::sorted(countries, metric);
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const TopCountry& country = ordered[i];
        // Positions come from the sorted order, so tied countries still get different numbers. The
        // texts are fixed here; another metric or unit needs a new call.
        rows_.append({QString::number(i + 1), WorldStatsTexts::flag(country.country_code),
                      WorldStatsTexts::countryName(country.country_code),
                      metric == TrodboardRankMode::distance
                          ? WorldStatsTexts::distance(country.total_distance, units, false)
                          : LocaleFormat::integer(country.total_steps)});
    }
    endResetModel();
}

int TopCountryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TopCountryListModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, foreign or out-of-range indexes before the row is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case PositionRole:
        return row.position;
    case FlagRole:
        return row.flag;
    case NameRole:
        return row.name;
    case ValueRole:
        return row.value;
    case IsLastRole:
        // Worked out on request from the current size, so it needs no field in the row.
        return index.row() == rows_.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> TopCountryListModel::roleNames() const
{
    return {{PositionRole, "position"},
            {FlagRole, "flag"},
            {NameRole, "name"},
            {ValueRole, "value"},
            {IsLastRole, "isLast"}};
}

// The stored metric and unit system are read once, here; the units then stay the same for this
// controller's lifetime.
WorldStatsSheetController::WorldStatsSheetController(QObject* parent)
    : QObject(parent), metric_(Settings::worldStatsCountryMetric().read()), units_(Settings::unitSystem().read())
{
}

void WorldStatsSheetController::setManager(TrodboardManager* manager)
{
    if (manager == manager_)
        return;
    // Without this the former manager's signals would go on refreshing the sheet.
    if (manager_)
        disconnect(manager_, nullptr, this, nullptr);
    manager_ = manager;
    if (manager_) {
        connect(manager_, &TrodboardManager::worldStatsChanged, this, &WorldStatsSheetController::refresh);
        connect(manager_, &TrodboardManager::topCountriesChanged, this, &WorldStatsSheetController::refresh);
        connect(manager_, &TrodboardManager::worldStatsLoadingChanged, this, &WorldStatsSheetController::refresh);
    }
    Q_EMIT managerChanged();
    // Also runs for a null manager, which empties the country list and turns the totals into
    // dashes.
    refresh();
}

const std::optional<WorldStats>& WorldStatsSheetController::stats() const
{
    // Static because a reference is returned: it must refer to something that outlives the call.
    // The manager pointer also turns null when the manager is destroyed, so this case can arise
    // later too.
    static const std::optional<WorldStats> none;
    return manager_ ? manager_->worldStats() : none;
}

bool WorldStatsSheetController::showsProgress() const
{
    // Progress shows only until the first totals exist; a later reload leaves the present figures
    // on display.
    return manager_ && !manager_->worldStats() && manager_->worldStatsLoading();
}

QString WorldStatsSheetController::totalMembers() const
{
    return WorldStatsTexts::compactCount(stats() ? stats()->total_users : std::nullopt);
}

QString WorldStatsSheetController::totalSteps() const
{
    return WorldStatsTexts::compactCount(stats() ? stats()->all_time_steps : std::nullopt);
}

QString WorldStatsSheetController::totalDistance() const
{
    return WorldStatsTexts::distance(stats() ? stats()->all_time_distance : std::nullopt, units_, true);
}

bool WorldStatsSheetController::ranked() const
{
    return WorldStatsTexts::isRanked(stats());
}

QString WorldStatsSheetController::rankText() const
{
    // An unranked user gets an empty text here, not the dash.
    return ranked() ? WorldStatsTexts::rankText(*stats()->my_rank) : QString();
}

QString WorldStatsSheetController::percentileText() const
{
    if (!ranked())
        return {};
    // The percentile has a value here, because being ranked requires at least one active user.
    return WorldStatsTexts::percentileText(*WorldStatsTexts::percentile(*stats()->my_rank, *stats()->active_users));
}

QString WorldStatsSheetController::averageSteps() const
{
    return WorldStatsTexts::averageSteps(stats());
}

void WorldStatsSheetController::load()
{
    if (manager_)
        manager_->loadWorldStatsAndTopCountries();
}

bool WorldStatsSheetController::chooseMetric(bool distance)
{
    const TrodboardRankMode metric = distance ? TrodboardRankMode::distance : TrodboardRankMode::steps;
    // Choosing the present metric again writes no setting and rebuilds nothing.
    if (metric == metric_)
        return false;
    metric_ = metric;
    Settings::worldStatsCountryMetric().write(metric);
    refresh();
    return true;
}

void WorldStatsSheetController::refresh()
{
    // The rows are replaced before `changed` goes out, so a binding on `countriesEmpty` reads the
    // new list.
    countries_.setCountries(manager_ ? manager_->topCountries() : QList<TopCountry>{}, metric_, units_);
    Q_EMIT changed();
}

} // namespace vexlo::leaderboard
