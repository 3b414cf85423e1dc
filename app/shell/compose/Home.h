#pragma once

#include "app/home/HomeServices.h"
#include "app/notifications/NotificationManager.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Steps.h"
#include "app/watch/WatchConnectivityManager.h"
#include "platform/core/MainThread.h"
#include "platform/ui/style/Colors.h"
#include "platform/widgets/WidgetCenter.h"

#include <memory>

namespace vexlo::compose {

/// The home tab's count mode and rest days go to the watch, its rest days to the reminders and the widgets; the
/// desktop has no store rating prompt.
class WatchHomeServices final : public HomeServices
{
public:
    WatchHomeServices(WatchConnectivityManager& watch, NotificationManager& notifications,
                      widgets::WidgetCenter& widgets, presentation::ToastWindowManager& toasts,
                      const ui::Colors& colors)
        : watch_(watch), notifications_(notifications), widgets_(widgets), toasts_(toasts), colors_(colors)
    {
    }
    void syncSettingsToWatch() override { watch_.sendCurrentSettings(); }
    void requestStoreReview() override {}
    void showToast(const QString& title, const QString& systemImage) override
    {
        toasts_.show(title, systemImage, colors_.systemGreen(), 2.0);
    }
    void scheduleDailyReminders() override
    {
        // The reminders are built from the stored records and settings: on the main thread's next turn.
        MainThread::dispatch(this, [this] { notifications_.scheduleDailyReminders(); });
    }
    void cancelDailyReminders() override { notifications_.cancelDailyReminders(); }
    void reloadWidgetTimelines() override { widgets_.reloadAllTimelines(); }

private:
    WatchConnectivityManager& watch_;
    NotificationManager& notifications_;
    widgets::WidgetCenter& widgets_;
    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
};

/// The home tab's count mode and rest days go to the watch, its rest days to the reminders; its toasts are green.
struct Home
{
    Home(WatchConnectivityManager& watch, NotificationManager& notifications, widgets::WidgetCenter& widgets,
         Scene& scene, const ui::Colors& colors)
        : services(watch, notifications, widgets, scene.toasts, colors)
    {
    }

    WatchHomeServices services;
};

std::unique_ptr<Home> makeHome(PlatformServices& platform, Steps& steps, Notifications& notifications, Scene& scene,
                               const ui::Colors& colors);

} // namespace vexlo::compose
