#pragma once
// Workouts on their way to the views: a list model of whole records, each row's record travelling through QML as
// an opaque value, with the ready texts and look of the row's card beside it.
#include "app/activity/list/ActivityRow.h"
#include "app/settings/SettingsFollower.h"
#include "app/workouts/model/WorkoutData.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QMetaType>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vexlo::activity {

/// `workout` as a value QML can hold and hand back to C++.
QVariant workoutValue(const WorkoutData& workout);
/// The record inside a value of `workoutValue`; none for anything else.
std::optional<WorkoutData> workoutFromValue(const QVariant& value);

/// The workouts of one list in the order they are shown. Roles: `workout` (the record as a `workoutValue`),
/// `workoutId` (upper-case UUID text), and what its card shows (`activityRowValues`, in the unit setting and the
/// appearance in force): `kindName`, `placeLabel`, `startTime`, `valueText`, `unitText`, `dateLabel`,
/// `accessibilityLabel`, the symbol's glyph `symbolGlyph` turned by `symbolRotation`, and `kindColor`. A card's
/// texts are formed the first time a view asks for them and kept with the row.
class WorkoutListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists of workouts come from the screens' models.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The cards' colours are the dark variants; the views that show its cards bind it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    /// The settings whose unit changes redraw its cards; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged)

public:
    enum Role {
        WorkoutRole = Qt::UserRole + 1,
        WorkoutIdRole,
        KindNameRole,
        PlaceLabelRole,
        StartTimeRole,
        ValueTextRole,
        UnitTextRole,
        DateLabelRole,
        AccessibilityLabelRole,
        SymbolGlyphRole,
        SymbolRotationRole,
        KindColorRole,
    };

    explicit WorkoutListModel(QObject* parent = nullptr);
    ~WorkoutListModel() override;

    /// Replaces the list; a list equal to the one held changes nothing.
    void setWorkouts(const QList<WorkoutData>& workouts);
    const QList<WorkoutData>& workouts() const { return workouts_; }
    int count() const { return int(workouts_.size()); }
    Q_INVOKABLE QVariant workoutAt(int row) const;

    bool dark() const { return dark_; }
    void setDark(bool dark);
    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    /// `activityCardHeight` and `activityCardMetrics` for the grids of its cards.
    Q_INVOKABLE static qreal cardHeight(qreal scale) { return activityCardHeight(scale); }
    Q_INVOKABLE static QVariantMap cardMetrics(qreal scale) { return activityCardMetrics(scale); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void darkChanged();
    void settingsChanged();

private:
    struct Card
    {
        ActivityRowValues values;
        RowSymbolGlyph glyph;
        /// Its date label holds from when it was formed to the next midnight ("Today" only that day).
        QDateTime formedAt;
        QDateTime validUntil;
    };
    const Card& cardAt(int row) const;
    /// Forgets the cards' texts and tells the views that `roles` of every row changed.
    void cardsChanged(const QList<int>& roles);

    QList<WorkoutData> workouts_;
    bool dark_ = false;
    SettingsFollower settings_;
    mutable std::vector<std::optional<Card>> cards_;
};

} // namespace vexlo::activity
