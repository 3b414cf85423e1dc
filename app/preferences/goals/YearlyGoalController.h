#pragma once
// The yearly goal sheet's state: the goal of one year on the ruler, stored and pushed to the widgets at every
// change, and what it comes to a day in that year.
#include "app/preferences/PreferencesServices.h"
#include "app/settings/SettingsManager.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cmath>

namespace vexlo::preferences {

/// The goal a day: `goal` over the days of `year`, rounded half away from zero.
qint64 dailyEquivalent(qint64 goal, int year);

class YearlyGoalController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::preferences::PreferencesServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    /// The year whose goal the sheet sets: the current one unless the sheet is opened for another (the insights
    /// card of a finished year). Set before `appear`.
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY yearChanged)
    /// A number in QML (goals stay far below 2^53).
    Q_PROPERTY(double selectedGoal READ selectedGoalValue WRITE setSelectedGoalValue NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString goalText READ goalText NOTIFY selectedGoalChanged)
    Q_PROPERTY(QString yearText READ yearText NOTIFY yearChanged)
    Q_PROPERTY(QString dailyText READ dailyText NOTIFY selectedGoalChanged)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(double lower READ lower CONSTANT)
    Q_PROPERTY(double upper READ upper CONSTANT)
    Q_PROPERTY(double step READ step CONSTANT)
    Q_PROPERTY(double majorEvery READ majorEvery CONSTANT)
    /// The two yearly goal widgets as they look with the goal on show, as `{view, family, entry}` for
    /// WidgetPreviewCard; empty without services.
    Q_PROPERTY(QVariantMap smallPreview READ smallPreview NOTIFY previewsChanged)
    Q_PROPERTY(QVariantMap mediumPreview READ mediumPreview NOTIFY previewsChanged)

public:
    explicit YearlyGoalController(QObject* parent = nullptr);

    PreferencesServices* services() const { return services_; }
    void setServices(PreferencesServices* services);
    int year() const;
    /// 0: the current year.
    void setYear(int year);
    qint64 selectedGoal() const { return selectedGoal_; }
    /// A change is stored as the year's goal (the current year's under "yearlyStepGoal") and reloads the widgets.
    void setSelectedGoal(qint64 goal);
    double selectedGoalValue() const { return static_cast<double>(selectedGoal_); }
    void setSelectedGoalValue(double goal) { setSelectedGoal(std::llround(goal)); }
    QString goalText() const;
    QString yearText() const;
    QString dailyText() const;
    QColor accent() const;
    static double lower() { return 500000; }
    static double upper() { return 10000000; }
    static double step() { return 50000; }
    static double majorEvery() { return 500000; }
    QVariantMap smallPreview() const;
    QVariantMap mediumPreview() const;

    /// The screen is shown: the year's stored goal is taken.
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void servicesChanged();
    void yearChanged();
    void selectedGoalChanged();
    /// The goal was stored: the widgets (and their previews) read it anew.
    void previewsChanged();

private:
    QPointer<PreferencesServices> services_;
    int year_ = 0;
    qint64 selectedGoal_ = 3650000;
};

} // namespace vexlo::preferences
