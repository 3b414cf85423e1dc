#include "app/home/cards/ModePickerModel.h"

#include "app/settings/SettingsEnums.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>

namespace vexlo::home {
namespace {

QStringList modesOf(ModePickerModel::Options options)
{
    switch (options) {
    case ModePickerModel::CalendarModes:
        return rawValues<CalendarViewMode>();
    case ModePickerModel::DashboardInsightModes:
        return {rawValue(HomeInsightMode::off), rawValue(HomeInsightMode::stepComparison),
                rawValue(HomeInsightMode::yearlyGoal)};
    case ModePickerModel::InsightLineModes:
        return rawValues<HomeInsightMode>();
    }
    return {};
}

QString insightTitle(HomeInsightMode mode)
{
    switch (mode) {
    case HomeInsightMode::off:
        //: Home insight mode: off
        return QCoreApplication::translate("ModePickerModel", "Off");
    case HomeInsightMode::motivationalMessage:
        //: Home insight mode: motivational message
        return QCoreApplication::translate("ModePickerModel", "Message");
    case HomeInsightMode::stepComparison:
        //: Home insight mode: step comparison
        return QCoreApplication::translate("ModePickerModel", "Average");
    case HomeInsightMode::yearlyGoal:
        //: Home insight mode: yearly step goal
        return QCoreApplication::translate("ModePickerModel", "Yearly Goal");
    }
    return {};
}

} // namespace

ModePickerModel::ModePickerModel(QObject* parent) : QAbstractListModel(parent), modes_(modesOf(options_)) {}

void ModePickerModel::setOptions(Options options)
{
    if (options == options_)
        return;
    beginResetModel();
    options_ = options;
    modes_ = modesOf(options);
    endResetModel();
    Q_EMIT optionsChanged();
}

void ModePickerModel::setSelection(const QString& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    if (!modes_.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(modes_.size()) - 1), {CheckmarkOpacityRole});
    Q_EMIT selectionChanged();
}

QString ModePickerModel::modeAt(int row) const
{
    return row >= 0 && row < modes_.size() ? modes_[row] : QString();
}

QString ModePickerModel::title(Options options, const QString& mode)
{
    if (options == CalendarModes) {
        const auto calendarMode = fromRawValue<CalendarViewMode>(mode);
        return calendarMode ? displayName(*calendarMode) : QString();
    }
    const auto insightMode = fromRawValue<HomeInsightMode>(mode);
    return insightMode ? insightTitle(*insightMode) : QString();
}

void ModePickerModel::choose(int row)
{
    const QString mode = modeAt(row);
    if (mode.isEmpty())
        return;
    if (haptics_)
        haptics_->selection();
    Q_EMIT chosen(mode);
    if (services_ && reloadsWidgetTimelines())
        services_->reloadWidgetTimelines();
}

int ModePickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(modes_.size());
}

QVariant ModePickerModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& mode = modes_[index.row()];
    switch (role) {
    case ModeRole:
        return mode;
    case TitleRole:
    case Qt::DisplayRole:
        return title(options_, mode);
    case CheckmarkOpacityRole:
        return mode == selection_ ? 1.0 : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ModePickerModel::roleNames() const
{
    return {{ModeRole, "mode"}, {TitleRole, "title"}, {CheckmarkOpacityRole, "checkmarkOpacity"}};
}

} // namespace vexlo::home
