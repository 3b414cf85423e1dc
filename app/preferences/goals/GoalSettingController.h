#pragma once
// The daily goal screen's state and steps: the wheel's goal is stored and sent to the watch at every move; the
// goal history, the app lock, the data store and the widgets follow once, when the screen goes away.
#include "app/preferences/PreferencesServices.h"
#include "app/settings/SettingsManager.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

class GoalSettingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::preferences::PreferencesServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    /// Follows the unit system for the distance.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(qint64 selectedGoal READ selectedGoal WRITE setSelectedGoal NOTIFY selectedGoalChanged)
    Q_PROPERTY(qint64 initialStepGoal READ initialStepGoal NOTIFY initialStepGoalChanged)
    Q_PROPERTY(QVariantList goalRange READ goalRangeValues CONSTANT)
    /// The wheel's rows as they read, one for each of `goalRange`, grouped as `goalText`.
    Q_PROPERTY(QStringList goalRowTexts READ goalRowTexts CONSTANT)
    /// The wheel's row of the goal; -1 when the goal is none of the wheel's.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString goalText READ goalText NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString goalSymbol READ goalSymbol NOTIFY selectedGoalChanged)
    /// "green", ..., or "primary".
    Q_PROPERTY(QString goalColorName READ goalColorName NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString milestoneTitle READ milestoneTitle NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString milestoneDescription READ milestoneDescription NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY distanceTextChanged)

public:
    explicit GoalSettingController(QObject* parent = nullptr);

    PreferencesServices* services() const { return services_; }
    void setServices(PreferencesServices* services);
    SettingsManager* settings() const { return settings_; }
    void setSettings(SettingsManager* settings);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    qint64 selectedGoal() const { return selectedGoal_; }
    /// A change stores the goal and sends the settings to the watch.
    void setSelectedGoal(qint64 goal);
    qint64 initialStepGoal() const { return initialStepGoal_; }
    QVariantList goalRangeValues() const;
    static QStringList goalRowTexts();
    int selectedIndex() const;
    QString goalText() const;
    QString goalSymbol() const;
    QString goalColorName() const;
    QString milestoneTitle() const;
    QString milestoneDescription() const;
    QString distanceText() const;

    /// The screen is shown: the stored goal becomes the selected and the initial one.
    Q_INVOKABLE void appear();
    /// The screen went away: a goal changed since `appear` is logged and applied.
    Q_INVOKABLE void disappear();

Q_SIGNALS:
    void servicesChanged();
    void settingsChanged();
    void selectedGoalChanged();
    void initialStepGoalChanged();
    void distanceTextChanged();

private:
    QPointer<PreferencesServices> services_;
    QPointer<SettingsManager> settings_;
    QMetaObject::Connection unitConnection_;
    qint64 selectedGoal_ = 10000;
    qint64 initialStepGoal_ = 10000;
    bool shown_ = false;
};

} // namespace vexlo::preferences
