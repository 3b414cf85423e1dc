/*
 * Builds a fresh leaderboard manager for each test and records what it asks of its surroundings.
 * SetUp clears the settings, installs the clock and signs the user in before it creates the
 * manager, and TearDown starts with the manager and empties the settings last. Tests script
 * answers on the shared client with the row builders, start an operation and let waitFor run the
 * event loop until its completion fires. The widget recorder writes into the fixture's counters
 * and list, which tests read afterwards.
 */
#pragma once
// A manager over a fake backend, a pinned clock and an empty settings suite.

#include "app/leaderboard/board/TrodboardManager.h"
#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "tests/app/leaderboard/FakeBackendClient.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vexlo::test {

inline QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

/// Waits for an operation that answers through a completion.
template <typename Operation> [[nodiscard]] bool waitFor(Operation operation)
{
    // The flag is shared with the completion, so an answer that comes after the five seconds still
    // writes to live memory instead of a finished stack frame.
    auto done = std::make_shared<bool>(false);
    operation([done] { *done = true; });
    return QTest::qWaitFor([done] { return *done; }, 5000);
}

/// A row of `get_trodboard`'s answer.
inline QJsonObject boardRow(qint64 rank, const QUuid& user, qint64 steps, const char* name = "Walker")
{
    // The distance is derived from the steps, 2600 giving 2.0, so a test only has to choose the
    // rank, user and steps.
    return {{"rank", rank},
            {"user_id", user.toString(QUuid::WithoutBraces)},
            {"display_name", QString::fromUtf8(name)},
            {"steps", steps},
            {"distance", double(steps) / 1300.0}};
}

inline QJsonObject groupRow(const QUuid& id, const QString& name, const QString& code,
                            const QString& joinedAt = QStringLiteral("2025-03-01"))
{
    return {{"id", id.toString(QUuid::WithoutBraces)},
            {"name", name},
            {"invite_code", code},
            {"is_admin", true},
            {"member_count", 2},
            {"joined_at", joinedAt}};
}

/// The widget centre and the board index, recording what the manager asks of them; the installed widgets answer
/// later, as the centre does.
struct RecordingWidgets final : leaderboard::LeaderboardWidgets, leaderboard::BoardSearchIndex
{
    std::function<void(const QString&)> onReload;
    std::function<void()> onReindex;
    std::function<void(std::function<void(std::optional<QList<leaderboard::WidgetConfiguration>>)>)> onQuery;

    void reloadTimelines(const QString& kind) override { onReload(kind); }
    void
    currentConfigurations(std::function<void(std::optional<QList<leaderboard::WidgetConfiguration>>)> done) override
    {
        onQuery(std::move(done));
    }
    void reindexBoards() override { onReindex(); }
};

class LeaderboardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearSuite();
        clock = std::make_shared<FixedClock>(utc(2025, 3, 9));
        Clock::install(clock);
        client.signIn(me);
        createManager();
    }
    void TearDown() override
    {
        // The manager goes first, while the clock it was built under is still installed and before
        // the settings are emptied.
        manager.reset();
        Clock::install(nullptr);
        clearSuite();
    }

    void createManager()
    {
        // Without this reset the assignment below would build the new manager while the old one is
        // still alive, since make_unique runs before the old pointer is released.
        manager.reset();
        manager = std::make_unique<leaderboard::TrodboardManager>(
            leaderboard::TrodboardEnvironment{&client, recordedWidgets, recordedWidgets});
    }

    static void clearSuite()
    {
        DefaultsSuite& suite = settingsSuite();
        const QStringList keys = suite.persistentValues().keys();
        for (const QString& key : keys)
            suite.remove(key);
    }

    QMap<QString, leaderboard::TrodboardWidgetSnapshot> snapshots() const
    {
        return leaderboard::LeaderboardSettings::trodboardWidgetSnapshots().read();
    }

    const QUuid me = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    const QUuid other = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    std::shared_ptr<FixedClock> clock;
    FakeBackendClient client;
    std::unique_ptr<leaderboard::TrodboardManager> manager;
    QStringList reloads;
    std::optional<QList<leaderboard::WidgetConfiguration>> widgets = QList<leaderboard::WidgetConfiguration>{};
    int configurationQueries = 0;
    int reindexes = 0;
    RecordingWidgets recordedWidgets = recording();

private:
    RecordingWidgets recording()
    {
        RecordingWidgets recorded;
        recorded.onReload = [this](const QString& kind) { reloads.append(kind); };
        recorded.onReindex = [this] { ++reindexes; };
        recorded.onQuery = [this](auto done) {
            ++configurationQueries;
            // Answers from the event loop, never inside the query; widgets is read when the timer
            // fires, so a value set after the query still counts. The client is the timer's
            // context, so its destruction cancels the answer.
            QTimer::singleShot(0, &client, [this, done] { done(widgets); });
        };
        return recorded;
    }
};

} // namespace vexlo::test
