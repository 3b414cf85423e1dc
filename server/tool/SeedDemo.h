#pragma once
// Demo members for a fresh leaderboard and for load tests: accounts, profiles, world-board membership and
// daily step histories, all derived from a member's number, so the same count gives the same data.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>

struct pg_conn;

namespace vexlo::server {

/// Days of history each demo member has, ending on the seeding day.
inline constexpr int kDemoHistoryDays = 7;
/// The most members one run adds; beyond it a run would hold the database too long.
inline constexpr int kMaxDemoMembers = 1000000;

struct DemoMember
{
    QUuid id;
    QString displayName;
    QString countryCode;
};

struct DemoDay
{
    QDate date;
    std::int64_t steps = 0;
    double distance = 0; ///< kilometres, to the metre
    double calories = 0;
    std::int64_t flightsClimbed = 0;
};

/// Member number `index` (0-based): a fixed id, a name and a country.
DemoMember demoMember(int index);
/// What member `index` walked on `date`; depends on nothing else, so a later run agrees with an earlier one.
DemoDay demoDay(int index, QDate date);

struct SeedOutcome
{
    bool ok = false;
    QString error;
    int membersAdded = 0;
    qint64 daysAdded = 0;
};

/// Adds members 0..count-1 with the `kDemoHistoryDays` days that end on `today`, in one transaction. What is
/// already there stays as it is: a second run on the same day adds nothing. The connection must belong to a
/// role that may write the accounts (the schema's owner).
SeedOutcome seedDemoMembers(pg_conn* connection, int count, QDate today);

/// `vexlo-server seed-demo N --database CONNINFO`: `arguments` are the words after `seed-demo`. Seeds up to
/// today (UTC), prints what it added on standard output and answers the exit status: 0, 1 when the database
/// refused, 2 for a command line it does not understand.
int runSeedDemoCommand(const QStringList& arguments);

} // namespace vexlo::server
