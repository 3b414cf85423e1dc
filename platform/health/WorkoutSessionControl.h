#pragma once
// The watch's side of workout sessions, played from outside the app (`vexlo-device workout ...` and
// `vexlo-device mirror ...`): each call writes the health store's file, and the running app's session service
// sees the change at its next look (within half a second).

#include "platform/health/WorkoutSessionRecords.h"

namespace vexlo::health::sessions {

/// What a control call did: false with the reason in `text` when it did nothing.
struct ControlResult
{
    bool ok = false;
    QString text;
};

/// Starts a mirrored session of a kind on the watch's side (a mirrored session still running there ends first).
ControlResult startMirroredSession(HealthDatabase& db, const WorkoutConfiguration& configuration);
/// Sends one delivery of data items from the watch's side of the running mirrored session.
ControlResult sendMirroredData(HealthDatabase& db, const std::vector<QByteArray>& items);
/// Pauses, resumes or ends the running mirrored session from the watch's side.
ControlResult commandMirroredSession(HealthDatabase& db, Command command);

/// Pauses, resumes or stops the app's running local session, as the watch's buttons would.
ControlResult commandLocalSession(HealthDatabase& db, Command command);
/// The app's running local session: state, kind, elapsed time and totals; "no workout session" without one.
ControlResult localSessionStatus(HealthDatabase& db);

} // namespace vexlo::health::sessions
