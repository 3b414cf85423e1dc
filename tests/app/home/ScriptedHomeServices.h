/*
 * Stands in for HomeServices in tests by forwarding each override, with its arguments, to the
 * public std::function of the matching name. These are plain members, so a test can set or swap
 * them at any time before the call. The object must outlive whatever was given a pointer to it.
 */
#pragma once
// The home tab's services as a test scripts them: each call goes to the function a test set, or does nothing.
#include "app/home/HomeServices.h"

#include <functional>

namespace vexlo::test {

class ScriptedHomeServices final : public HomeServices
{
public:
    std::function<void()> onSyncSettingsToWatch;
    std::function<void()> onRequestStoreReview;
    std::function<void(const QString& title, const QString& systemImage)> onShowToast;
    std::function<void()> onScheduleDailyReminders;
    std::function<void()> onCancelDailyReminders;
    std::function<void()> onReloadWidgetTimelines;

    void syncSettingsToWatch() override
    {
        // Calling an empty std::function throws std::bad_function_call, so each override tests its
        // function first.
        if (onSyncSettingsToWatch)
            onSyncSettingsToWatch();
    }
    void requestStoreReview() override
    {
        if (onRequestStoreReview)
            onRequestStoreReview();
    }
    void showToast(const QString& title, const QString& systemImage) override
    {
        if (onShowToast)
            onShowToast(title, systemImage);
    }
    void scheduleDailyReminders() override
    {
        if (onScheduleDailyReminders)
            onScheduleDailyReminders();
    }
    void cancelDailyReminders() override
    {
        if (onCancelDailyReminders)
            onCancelDailyReminders();
    }
    void reloadWidgetTimelines() override
    {
        if (onReloadWidgetTimelines)
            onReloadWidgetTimelines();
    }
};

} // namespace vexlo::test
