/*
 * Serves workouts to views by role, with a vector of lazily formed cards running parallel to the
 * list. cardAt() indexes both by the same row, so each change of workouts_ must resize cards_
 * before the model announces that the change is done. setWorkouts() either appends rows or resets
 * the model. Cards are emptied when the followed settings report a unit change, and one that has
 * passed midnight is formed again at its next read.
 */
#include "app/activity/list/WorkoutListModel.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/settings/Settings.h"

#include <algorithm>

namespace vexlo::activity {

QVariant workoutValue(const WorkoutData& workout)
{
    return QVariant::fromValue(workout);
}

std::optional<WorkoutData> workoutFromValue(const QVariant& value)
{
    // The type must match exactly: a value that could merely be converted, or an invalid one,
    // gives none.
    if (value.metaType() != QMetaType::fromType<WorkoutData>())
        return std::nullopt;
    return value.value<WorkoutData>();
}

WorkoutListModel::WorkoutListModel(QObject* parent)
    : QAbstractListModel(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] {
          // Whole cards are dropped, but views are asked to read only these three roles again.
          cardsChanged({ValueTextRole, UnitTextRole, AccessibilityLabelRole});
      })
{
}

WorkoutListModel::~WorkoutListModel() = default;

void WorkoutListModel::setWorkouts(const QList<WorkoutData>& workouts)
{
    if (workouts == workouts_)
        return;
    // A longer list that begins with the one held (the next page of results) adds its rows: the cards on screen
    // stay, and the view keeps its place.
    const qsizetype held = workouts_.size();
    // The size test comes before std::equal, which reads as many elements from the new list as are
    // held. With 20 held and 50 given, equal in the first 20, rows 20 to 49 are inserted; the last
    // row is inclusive, hence the - 1. An empty model takes the reset path.
    if (held > 0 && workouts.size() > held && std::equal(workouts_.begin(), workouts_.end(), workouts.begin())) {
        beginInsertRows({}, int(held), int(workouts.size()) - 1);
        workouts_.append(workouts.mid(held));
        // Cards already formed stay at their rows, and the added slots start empty.
        cards_.resize(size_t(workouts_.size()));
        endInsertRows();
        Q_EMIT countChanged();
        return;
    }
    // Compared before the assignment, after which the two sizes would be equal.
    const bool countChanges = workouts.size() != workouts_.size();
    beginResetModel();
    workouts_ = workouts;
    // Clearing first matters: resize() alone would keep old cards at the rows that remain, showing
    // the texts of other workouts.
    cards_.clear();
    cards_.resize(size_t(workouts_.size()));
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void WorkoutListModel::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    // The colour is worked out in data() from dark_ and is not part of a card, so no card has to
    // be formed again. An empty list has no valid first or last index to report.
    if (!workouts_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {KindColorRole});
}

void WorkoutListModel::setSettings(SettingsManager* settings)
{
    // What the cards show is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

void WorkoutListModel::cardsChanged(const QList<int>& roles)
{
    // Emptied before the signal, because a directly connected view may read the rows while it is
    // being sent.
    std::fill(cards_.begin(), cards_.end(), std::nullopt);
    if (!workouts_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), roles);
}

// The row must be in range; data() checks it. The reference holds only until cards_ is next
// changed.
const WorkoutListModel::Card& WorkoutListModel::cardAt(int row) const
{
    const QDateTime now = Clock::now();
    std::optional<Card>& card = cards_[size_t(row)];
    // A card formed at 23:50 expires at the start of the next day, so a read at 00:05 forms it
    // again. The last test covers a clock that was set back.
    if (!card || now >= card->validUntil || now < card->formedAt) {
        const CalendarSettings calendar = Calendar::current();
        ActivityRowValues values = activityRowValues(workouts_.at(row), Settings::unitSystem().read(), now, calendar);
        // The glyph needs the symbol name, so it is looked up before values is moved into the
        // card.
        RowSymbolGlyph glyph = rowSymbolGlyph(values.symbolName);
        const QDate today = now.toTimeZone(calendar.timeZone).date();
        card = Card{std::move(values), std::move(glyph), now, today.addDays(1).startOfDay(calendar.timeZone)};
    }
    return *card;
}

QVariant WorkoutListModel::workoutAt(int row) const
{
    // A row out of range gives an invalid value, which workoutFromValue() reads as none.
    if (row < 0 || row >= count())
        return {};
    return workoutValue(workouts_.at(row));
}

int WorkoutListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant WorkoutListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto& workout = workouts_.at(index.row());
    switch (role) {
    case WorkoutRole:
        return workoutValue(workout);
    case WorkoutIdRole:
        return workout.id.toString(QUuid::WithoutBraces).toUpper();
    case KindNameRole:
        return cardAt(index.row()).values.kindName;
    case PlaceLabelRole:
        return cardAt(index.row()).values.placeLabel;
    case StartTimeRole:
        return cardAt(index.row()).values.startTime;
    case ValueTextRole:
        return cardAt(index.row()).values.valueText;
    case UnitTextRole:
        return cardAt(index.row()).values.unitText;
    case DateLabelRole:
        return cardAt(index.row()).values.dateLabel;
    case AccessibilityLabelRole:
        return cardAt(index.row()).values.accessibilityLabel;
    case SymbolGlyphRole:
        return cardAt(index.row()).glyph.text;
    case SymbolRotationRole:
        return cardAt(index.row()).glyph.rotation;
    case KindColorRole:
        return workoutKindColor(cardAt(index.row()).values.kind, dark_);
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkoutListModel::roleNames() const
{
    return {{WorkoutRole, "workout"},
            {WorkoutIdRole, "workoutId"},
            {KindNameRole, "kindName"},
            {PlaceLabelRole, "placeLabel"},
            {StartTimeRole, "startTime"},
            {ValueTextRole, "valueText"},
            {UnitTextRole, "unitText"},
            {DateLabelRole, "dateLabel"},
            {AccessibilityLabelRole, "accessibilityLabel"},
            {SymbolGlyphRole, "symbolGlyph"},
            {SymbolRotationRole, "symbolRotation"},
            {KindColorRole, "kindColor"}};
}

} // namespace vexlo::activity
