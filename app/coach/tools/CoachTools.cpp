/*
 * Builds the toolbox a chat uses: each request makes new tool objects over one stored set of
 * dependencies, while the reminder tools and reminder operations share a single access object.
 * That object is created by the first call that needs it, so the reminders store must be set by
 * then; the data tools do not need it.
 */
#include "app/coach/tools/CoachTools.h"

#include "app/coach/tools/DataTools.h"
#include "app/coach/tools/PeriodTools.h"
#include "app/coach/tools/ReminderTools.h"
#include "app/coach/tools/RemindersAccess.h"

namespace vexlo {

namespace {

class StoreBackedCoachToolbox : public CoachToolbox
{
public:
    explicit StoreBackedCoachToolbox(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}

    QList<std::shared_ptr<lm::Tool>> coachTools() const override
    {
        // Each tool receives its own copy of the dependencies and can outlive the toolbox, but the
        // stores behind the plain pointers must outlive the tools.
        return {std::make_shared<DateTimeTool>(dependencies_), std::make_shared<WorkoutHistoryTool>(dependencies_),
                std::make_shared<HealthDataTool>(dependencies_), std::make_shared<PeriodSummaryTool>(dependencies_),
                std::make_shared<FitnessTrendTool>(dependencies_)};
    }

    std::shared_ptr<lm::Tool> reminderRequestTool(std::shared_ptr<ReminderReceiptInbox> inbox) const override
    {
        return std::make_shared<WorkoutReminderRequestTool>(std::move(inbox), access());
    }

    std::shared_ptr<lm::Tool> reminderTool(std::shared_ptr<ReminderReceiptInbox> inbox,
                                           const WorkoutData& workout) const override
    {
        return std::make_shared<WorkoutReminderTool>(std::move(inbox), workout, access());
    }

    void removeReminder(const QString& identifier, std::function<void(bool)> done) const override
    {
        access()->removeReminder(identifier, std::move(done));
    }

    void openReminder(const QString& identifier) const override { access()->openReminder(identifier); }

private:
    /// Made at first use: the shared reminders store opens only when the coach touches reminders.
    std::shared_ptr<const RemindersAccess> access() const
    {
        // Filled from const methods without a lock, so calls that may create it have to stay on
        // one thread. Later calls get the same object.
        if (!access_)
            access_ = std::make_shared<RemindersAccess>(dependencies_.remindersInUse(), dependencies_.reminderViewer);
        return access_;
    }

    CoachToolDependencies dependencies_;
    mutable std::shared_ptr<const RemindersAccess> access_;
};

} // namespace

std::shared_ptr<CoachToolbox> makeCoachToolbox(CoachToolDependencies dependencies)
{
    return std::make_shared<StoreBackedCoachToolbox>(std::move(dependencies));
}

} // namespace vexlo
