#include "app/shell/services/ShellServices.h"

#include "app/notifications/BackendRows.h"
#include "platform/core/Log.h"

namespace vexlo {

namespace {

/// A push registration that did not reach the backend costs only its notifications: logged, not retried.
backend::Completion logged(const char* what, ShellDone done)
{
    return [what, done = std::move(done)](const std::optional<backend::BackendError>& error) {
        if (error)
            Log::line(u"Push",
                      QStringLiteral("could not %1 the device's row: %2").arg(QLatin1String(what), error->text()));
        done();
    };
}

} // namespace

void BackendPushTokenRows::upload(const QString& token, ShellDone done)
{
    BackendRows::upsertNotificationOptIn(token, logged("write", std::move(done)), client_);
}

void BackendPushTokenRows::remove(const QString& token, ShellDone done)
{
    BackendRows::deleteNotificationOptIn(token, logged("remove", std::move(done)), client_);
}

} // namespace vexlo
