#pragma once
// The two settings the home tab changes in place: today's rest day (after a confirmation) and whether weeks and
// months count totals or per-day averages. Each change is confirmed by one toast and pushed to the watch once.

#include "app/home/HomeServices.h"
#include "app/settings/SettingsFollower.h"
#include "app/steps/StepDailyRecord.h"

#include <QColor>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class DataStore;

class HomeQuickSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// What the home tab asks above it (the watch link, the toasts, the daily reminders, the widgets).
    Q_PROPERTY(vexlo::HomeServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    /// A DataStore: its records decide the streak the confirmation speaks of, and it recounts the streak.
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY dataStoreChanged)
    /// The settings whose changes redraw it (a SettingsManager), set by its view; none leaves it as it is until an
    /// input changes.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    /// The tab's selected date; in the daily mode the rest-day control concerns its day.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)

    /// The "calendarViewMode" setting's raw text ("daily", "weekly", "monthly"); an unknown text is not stored.
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode WRITE setCalendarViewMode NOTIFY stateChanged)

    /// The day the rest-day control shows: the selected date in the daily mode, now in the others.
    Q_PROPERTY(QDateTime referenceDate READ referenceDate NOTIFY stateChanged)
    Q_PROPERTY(bool isRestDay READ isRestDay NOTIFY stateChanged)
    /// Only today can be marked or unmarked.
    Q_PROPERTY(bool canToggleRestDay READ canToggleRestDay NOTIFY stateChanged)
    /// Weeks and months only: the daily mode has nothing to average.
    Q_PROPERTY(bool showsCountModeButton READ showsCountModeButton NOTIFY stateChanged)
    /// "sum" while totals are shown, "character" while averages are.
    Q_PROPERTY(QString countModeSymbol READ countModeSymbol NOTIFY stateChanged)

    /// The store's current streak, in days (0 without a store).
    Q_PROPERTY(int streakCount READ streakCount NOTIFY streakCountChanged)

    /// The open confirmation: whether one is open, and its texts (fixed while it is open).
    Q_PROPERTY(bool isConfirming READ isConfirming NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle CONSTANT)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationAction READ confirmationAction NOTIFY confirmationChanged)

public:
    explicit HomeQuickSettings(QObject* parent = nullptr);

    DataStore* dataStore() const { return store_; }
    void setDataStore(DataStore* store);
    QObject* dataStoreObject() const;
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const { return settings_.manager(); }
    void setSettingsObject(QObject* settings);
    HomeServices* services() const { return services_; }
    void setServices(HomeServices* services)
    {
        if (services == services_)
            return;
        services_ = services;
        Q_EMIT servicesChanged();
    }
    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);

    QString calendarViewMode() const;
    void setCalendarViewMode(const QString& mode);

    QDateTime referenceDate() const;
    bool isRestDay() const;
    bool canToggleRestDay() const;
    bool showsCountModeButton() const;
    QString countModeSymbol() const;

    int streakCount() const;

    bool isConfirming() const { return confirmingDay_.has_value(); }
    static QString confirmationTitle();
    QString confirmationMessage() const { return confirmationMessage_; }
    QString confirmationAction() const { return confirmationAction_; }

    /// Opens the confirmation for today when today can be toggled (false otherwise). The day is taken now: a
    /// confirmation still open at midnight changes the day it showed, not the new one.
    Q_INVOKABLE bool beginRestDayConfirmation();
    /// The confirmation's action: toggles the day it showed and closes it.
    Q_INVOKABLE void confirmRestDay();
    /// Dismissing the confirmation changes nothing.
    Q_INVOKABLE void cancelRestDayConfirmation();
    /// Switches between totals and per-day averages (weeks and months only).
    Q_INVOKABLE void toggleCountMode();
    /// Works the state out again (the views call it when the clock passes midnight).
    Q_INVOKABLE void refresh() { Q_EMIT stateChanged(); }

    /// The confirmation's message for toggling `day`: the promise that the streak stays when it does, else what
    /// the streak becomes. `records` are the store's; the streak is counted as of `now`.
    static QString confirmationMessageFor(const QDate& day, const QList<StepDailyRecord>& records,
                                          const QDateTime& now);

Q_SIGNALS:
    void servicesChanged();
    void dataStoreChanged();
    void settingsManagerChanged();
    void selectedDateChanged();
    void stateChanged();
    void streakCountChanged();
    void confirmationChanged();

private:
    QPointer<HomeServices> services_;
    void closeConfirmation();
    void showToast(const QString& title, const QString& symbol);

    QPointer<DataStore> store_;
    QMetaObject::Connection streakConnection_;
    QDateTime selectedDate_;
    std::optional<QDate> confirmingDay_;
    QString confirmationMessage_;
    QString confirmationAction_;
    SettingsFollower settings_;
};

} // namespace vexlo
