#pragma once
// What the home tab asks of managers that live above it: the watch link, the platform's store rating prompt, the
// toasts, the daily reminders and the home-screen widgets.
// The composition root implements it; the home tab's view hands it to its screen model, whose views hand it on.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class HomeServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the home tab's services")
public:
    using QObject::QObject;

    /// Sends the step goal, units, week start and count mode to a paired watch.
    virtual void syncSettingsToWatch() = 0;
    /// Shows the platform's store rating prompt (the review rules have already allowed it).
    virtual void requestStoreReview() = 0;
    /// A green toast of 2 seconds.
    virtual void showToast(const QString& title, const QString& systemImage) = 0;
    /// Schedules today's daily reminders again (today stopped being a rest day).
    virtual void scheduleDailyReminders() = 0;
    /// Takes back today's daily reminders (today became a rest day).
    virtual void cancelDailyReminders() = 0;
    /// Asks every home-screen widget to be drawn again: they show the goal, the rest days and the insight.
    virtual void reloadWidgetTimelines() = 0;
};

} // namespace vexlo
