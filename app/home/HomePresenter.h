#pragma once
// The inputs that every figure presenter of the home tab takes from its view, and the wiring that recomputes
// its values when the store, the settings or those inputs change.

#include "app/home/dashboard/HomeFigurePresenter.h"
#include "app/settings/SettingsFollower.h"
#include "app/steps/DataStore.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// What a screen reader says for a control that shows the period and opens the calendar mode picker: "Wednesday,
/// June 18. Choose Day, Week or Month".
QString periodPickerAccessibleName(const QString& period);

class HomePresenter : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// A DataStore; QML knows it only as an object, since the store is no QML type of this module.
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY dataStoreChanged)
    /// The settings whose changes the figures follow (a SettingsManager), set by the view; none leaves them as
    /// they are until the store or an input changes.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    /// The day picked in a chart; an invalid date when none is.
    Q_PROPERTY(QDateTime chartDateSelection READ chartDateSelection WRITE setChartDateSelection NOTIFY
                   chartDateSelectionChanged)

public:
    explicit HomePresenter(QObject* parent = nullptr);

    DataStore* dataStore() const { return store_; }
    void setDataStore(DataStore* store);
    QObject* dataStoreObject() const { return store_; }
    void setDataStoreObject(QObject* store) { setDataStore(qobject_cast<DataStore*>(store)); }
    QObject* settingsObject() const { return settings_.manager(); }
    void setSettingsObject(QObject* settings);
    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    const QDateTime& chartDateSelection() const { return chartDate_; }
    void setChartDateSelection(const QDateTime& date);
    std::optional<QDateTime> chartDate() const;

    /// Works the values out again (the views call it when the clock passes midnight).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void dataStoreChanged();
    void settingsManagerChanged();
    void selectedDateChanged();
    void chartDateSelectionChanged();

protected:
    /// The store's figures, the settings or an input changed: work the values out again from `inputs`.
    virtual void recompute(const HomeInputs& inputs) = 0;
    /// The selected date or the store changed (before `recompute`).
    virtual void selectionChanged(const HomeInputs& inputs);

private:
    void update(bool selection);

    QPointer<DataStore> store_;
    QDateTime selectedDate_;
    QDateTime chartDate_;
    QList<QMetaObject::Connection> storeConnections_;
    SettingsFollower settings_;
};

} // namespace vexlo
