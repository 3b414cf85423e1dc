/*
 * Turns control commands into reads and writes of the session tables and answers each with a
 * result text. Every public call builds its own SessionTables over the given database, so nothing
 * is kept between calls and the tables are the only shared state. Commands pick a session from the
 * unended ones, newest change first, and pass through the local `apply`, which leaves the verdict
 * to SessionTables::apply and only words the outcome. The status call writes no session data: it
 * derives elapsed time and totals from the stored changes and samples.
 */
#include "platform/health/WorkoutSessionControl.h"

#include "platform/core/Clock.h"

namespace vexlo::health::sessions {
namespace {

ControlResult refused(QString text)
{
    return {false, std::move(text)};
}

// `stop` and `end` share one word, so a refused stop also reads "end does not apply".
QString commandName(Command command)
{
    switch (command) {
    case Command::prepare:
        return QStringLiteral("prepare");
    case Command::start:
        return QStringLiteral("start");
    case Command::pause:
        return QStringLiteral("pause");
    case Command::resume:
        return QStringLiteral("resume");
    case Command::stop:
    case Command::end:
        return QStringLiteral("end");
    }
    return {};
}

// A location type other than indoor or outdoor adds no suffix, leaving the bare activity name.
QString kindText(const WorkoutConfiguration& configuration)
{
    QString text = activityTypeName(configuration.activityType);
    if (configuration.locationType == WorkoutSessionLocationType::indoor)
        text += QStringLiteral(" (indoor)");
    else if (configuration.locationType == WorkoutSessionLocationType::outdoor)
        text += QStringLiteral(" (outdoor)");
    return text;
}

// Fractions of a second are cut, not rounded: 3725.9 becomes 3725 and prints as 01:02:05. Two
// digits is a minimum width, so 100 hours prints as 100:00:00.
QString clockText(double seconds)
{
    const qint64 whole = qint64(seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

ControlResult apply(SessionTables& tables, const SessionRecord& session, Command command)
{
    // The state read inside the table's transaction decides whether the command applies; `session`
    // supplies the uuid and the words of the reply.
    const auto change = tables.apply(session.uuid, command, Clock::now());
    if (!change)
        return refused(QStringLiteral("the %1 workout is %2: %3 does not apply")
                           .arg(activityTypeName(session.configuration.activityType), stateName(session.state),
                                commandName(command)));
    return {true, QStringLiteral("%1 workout %2")
                      .arg(activityTypeName(session.configuration.activityType), stateName(change->to))};
}

/// The local session the app runs: the newest one that started and is not ended.
std::optional<SessionRecord> runningLocal(SessionTables& tables)
{
    // The list comes newest first, so the first match is the newest. Sessions that are not started
    // or only prepared are passed over, while a stopped one still counts until it ends.
    for (const auto& record : tables.unended(false)) {
        if (record.state == WorkoutSessionState::running || record.state == WorkoutSessionState::paused ||
            record.state == WorkoutSessionState::stopped)
            return record;
    }
    return std::nullopt;
}

} // namespace

ControlResult startMirroredSession(HealthDatabase& db, const WorkoutConfiguration& configuration)
{
    SessionTables tables(db);
    // Ending the earlier sessions first leaves the new one as the single unended mirrored session,
    // the one later commands and data then reach.
    for (const auto& running : tables.unended(true))
        tables.apply(running.uuid, Command::end, Clock::now());
    SessionRecord record;
    record.uuid = QUuid::createUuid();
    record.mirrored = true;
    record.configuration = configuration;
    record.workoutUuid = QUuid::createUuid();
    tables.insert(record);
    // Inserting the row logs no change. This step moves the session to running and adds the change
    // row that readers following change ids look for.
    tables.apply(record.uuid, Command::start, Clock::now());
    return {true, QStringLiteral("mirrored %1 session running").arg(kindText(configuration))};
}

ControlResult sendMirroredData(HealthDatabase& db, const std::vector<QByteArray>& items)
{
    SessionTables tables(db);
    const auto running = tables.unended(true);
    if (running.empty())
        return refused(QStringLiteral("no mirrored session: start one with \"mirror start KIND\""));
    // The whole delivery becomes one message row, addressed to the mirrored session with the
    // latest change.
    tables.addMessage(running.front().uuid, items);
    return {true, QStringLiteral("sent %1 data item%2").arg(items.size()).arg(items.size() == 1 ? "" : "s")};
}

ControlResult commandMirroredSession(HealthDatabase& db, Command command)
{
    SessionTables tables(db);
    const auto running = tables.unended(true);
    if (running.empty())
        return refused(QStringLiteral("no mirrored session: start one with \"mirror start KIND\""));
    return apply(tables, running.front(), command);
}

ControlResult commandLocalSession(HealthDatabase& db, Command command)
{
    SessionTables tables(db);
    const auto session = runningLocal(tables);
    if (!session)
        return refused(QStringLiteral("no workout session is running in the app"));
    // A stopped session is still found here, so a pause sent to it is refused with its state
    // named, rather than reported as no session at all.
    return apply(tables, *session, command);
}

ControlResult localSessionStatus(HealthDatabase& db)
{
    SessionTables tables(db);
    const auto session = runningLocal(tables);
    if (!session)
        return {true, QStringLiteral("no workout session")};
    QStringList lines;
    lines << QStringLiteral("state: %1").arg(stateName(session->state));
    lines << QStringLiteral("kind: %1").arg(kindText(session->configuration));
    double elapsed = 0;
    const auto samples = tables.samplesOf(session->workoutUuid);
    if (session->collectionStart) {
        // Without a collection end the clock runs to the present moment; once the end is set,
        // later calls give the same elapsed time.
        const QDateTime end = session->collectionEnd.value_or(Clock::now());
        elapsed = activeSeconds(*session->collectionStart, end, pauseEvents(tables.transitionsOf(session->uuid)));
        // Adds one line for a type, or none when the workout has no sample of it. That is why all
        // three distance types can be tried below without printing empty distances.
        const auto line = [&](QuantityType type, const QString& label, const Unit& unit, const QString& suffix,
                              int decimals) {
            const auto statistics = statisticsOf(type, samples, *session->collectionStart, end);
            if (!statistics)
                return;
            // Statistics carry a sum only for cumulative types; the others fall back to the latest
            // reading.
            const auto& quantity = statistics->sumQuantity ? statistics->sumQuantity : statistics->mostRecentQuantity;
            lines << QStringLiteral("%1: %2 %3")
                         .arg(label, QString::number(quantity->doubleValue(unit), 'f', decimals), suffix);
        };
        lines << QStringLiteral("elapsed: %1").arg(clockText(elapsed));
        line(QuantityType::stepCount, QStringLiteral("steps"), Unit::count(), QStringLiteral("steps"), 0);
        for (QuantityType type :
             {QuantityType::distanceWalkingRunning, QuantityType::distanceCycling, QuantityType::distanceSwimming})
            line(type, QStringLiteral("distance"), Unit::kilometer(), QStringLiteral("km"), 2);
        line(QuantityType::activeEnergyBurned, QStringLiteral("active energy"), Unit::kilocalorie(),
             QStringLiteral("kcal"), 0);
        line(QuantityType::heartRate, QStringLiteral("heart rate"), Unit::countPerMinute(), QStringLiteral("bpm"), 0);
    } else {
        // A session that has not begun collecting shows 00:00:00 and no totals.
        lines << QStringLiteral("elapsed: %1").arg(clockText(0));
    }
    return {true, lines.join(u'\n')};
}

} // namespace vexlo::health::sessions
