// Time to the first frame of the leaderboard screen showing a board of 200 rows (texts, flags, medals, the own
// row's glow), against a plain list view of the same 200 rows, in one run.
#include "app/leaderboard/screen/TrodboardScreenModel.h"
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/core/Clock.h"
#include "platform/ui/style/Fonts.h"
#include "tests/app/leaderboard/FakeBackendClient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <memory>

// Times the opening of two screens over the same 200 rows: the leaderboard view with its manager
// and services, and a bare list written as inline QML. Both benchmarks take their rows from one
// shared data set, built on first use, and sign a fake backend client in as a user on that board.
// Each iteration hands over the rows and then opens its scene once. An open that fails ends the
// benchmark with an error instead of leaving a time for a screen that was not shown.
Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)

namespace {

using namespace vexlo;
using namespace vexlo::leaderboard;

const QSize windowSize(393, 852);

// The roles reach the delegate as required properties, so their names must match the model's role
// names. A ListView builds delegates for the visible part and a margin around it, not for the
// whole model: at 52 a row, a window 852 high shows about 17 of the 200.
const QByteArray plainList = R"(
import QtQuick
import Vexlo.Leaderboard
ListView {
    id: list
    required property TrodboardRowListModel rows
    model: rows
    delegate: Item {
        required property string rankText
        required property string name
        required property string figure
        width: list.width
        height: 52
        Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: parent.rankText }
        Text { x: 60; anchors.verticalCenter: parent.verticalCenter; text: parent.name }
        Text { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
               text: parent.figure }
    }
}
)";

const char* const names[] = {"Emma", "Kenji", "Sofia", "Liam", "Aisha", "Marco", "Yuki", "Priya", "Oscar", "Lumo"};
// Runs parallel to the names above: both are indexed by i % 10, so the two arrays must keep the
// same length.
const char* const countries[] = {"US", "JP", "BR", "GB", "NG", "IT", "JP", "IN", "SE", "VN"};

/// A signed-in user on a board of 200, the user among them.
struct Data
{
    // Drawn at random per process, so code that needs the user's id has to read it here.
    const QUuid me = QUuid::createUuid();
    QList<TrodboardRow> rows;
    QJsonArray answer;

    Data()
    {
        Clock::install(std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 9), QTime(12, 0), QTimeZone::utc())));
        // Each row is written twice, as a model row and as the JSON the backend answers with, so a
        // field changed in one must change in the other. For i = 42, the user's own row, that
        // gives rank 43, "Sofia Q.", BR, 20800 steps and a distance of 16.
        for (int i = 0; i < 200; ++i) {
            TrodboardRow row;
            row.rank = i + 1;
            row.userId = i == 42 ? me : QUuid::createUuid();
            row.displayName =
                QStringLiteral("%1 %2.").arg(QString::fromLatin1(names[i % 10])).arg(QChar(u'A' + i % 26));
            row.countryCode = QString::fromLatin1(countries[i % 10]);
            row.steps = 25000 - i * 100;
            row.distance = row.steps / 1300.0;
            rows.append(row);
            answer.append(QJsonObject{{"rank", row.rank},
                                      {"user_id", row.userId.toString(QUuid::WithoutBraces)},
                                      {"display_name", row.displayName},
                                      {"country_code", *row.countryCode},
                                      {"steps", row.steps},
                                      {"distance", row.distance}});
        }
    }
};

Data& data()
{
    // Built on the first call and then shared, so both benchmarks see the same ids. That first
    // call also installs the fixed clock.
    static Data instance;
    return instance;
}

struct Account final : InviteAccount
{
    bool signedIn() const override { return true; }
    // Calls back at once, before returning, so nothing waits for a sign-in.
    void requestSignIn(std::function<void()> done) override { done(); }
};
struct NoRecords final : DailyRecordsSource
{
    QList<StepDailyRecord> stepDailyRecords() const override { return {}; }
};
struct NoToasts final : InviteToasts
{
    void showInviteToast(const QString&, const QString&) override {}
};
struct NoWidgets final : LeaderboardWidgets
{
    void reloadTimelines(const QString&) override {}
    // Still calls back, with no list, so a caller waiting for the answer can go on.
    void currentConfigurations(std::function<void(std::optional<QList<WidgetConfiguration>>)> done) override
    {
        done(std::nullopt);
    }
};

/// The manager and the services over a backend that answers the board with the same 200 rows.
struct Services
{
    // Declared before the manager, the invites and the services, which are built from these
    // objects. Members are destroyed in reverse order, so the fakes outlive what points to them.
    test::FakeBackendClient client;
    NoWidgets widgets;
    NoBoardSearchIndex index;
    Account account;
    NoRecords records;
    NoToasts toasts;
    TrodboardManager manager{{&client, widgets, index}};
    GroupInviteCoordinator invites{{&client, &manager, toasts, account}};
    TrodboardScreenServices services{
        {&manager, &invites, account, records, &client, QStringLiteral("vexlo.app"), QUrl(), {}}};

    Services()
    {
        client.signIn(data().me);
        // The same 200 rows as set on the manager, so a load that replaces them leaves the count
        // unchanged.
        client.script(QStringLiteral("get_trodboard"), QJsonValue(data().answer));
        client.script(QStringLiteral("list_my_trodboard_groups"), QJsonValue(QJsonArray()));
        client.script(QStringLiteral("get_trodboard_streak"), QJsonValue(QJsonArray()));
        client.script(QStringLiteral("get_world_stats"), QJsonValue(QJsonArray()));
        // A JSON null, unlike the empty arrays above.
        client.script(QStringLiteral("user_daily_stats"), QJsonValue());
        manager.setIsOptedIn(true);
    }
};

bench::FrameScene boardScene()
{
    return {windowSize, QStringLiteral("qrc:/qt/qml"),
            QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/TrodboardView.qml"))};
}

void BM_leaderboard_Board(benchmark::State& state)
{
    ui::Fonts::install();
    Services s;
    bench::FrameScene scene = boardScene();
    QString error;
    for (auto _ : state) {
        // Set before the open, so the first frame has rows to draw without waiting for the
        // backend.
        s.manager.setRows(data().rows);
        if (!scene.openOnce({{QStringLiteral("services"), QVariant::fromValue(&s.services)}}, error)) {
            state.SkipWithError(qPrintable(QStringLiteral("the leaderboard did not open: ") + error));
            return;
        }
        // Guards the measurement: a board with fewer rows would be cheaper to draw and make the
        // ratio meaningless.
        if (s.manager.trodboardRows().size() != 200) {
            state.SkipWithError("the board lost its rows");
            return;
        }
        // The loads the screen started answer between iterations, not inside the next one's frame.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_leaderboard_PlainList(benchmark::State& state)
{
    ui::Fonts::install();
    Services s;
    bench::FrameScene scene(windowSize, QStringLiteral("qrc:/qt/qml"),
                            QUrl(QStringLiteral("file:///bench/PlainList.qml")), plainList);
    QString error;
    for (auto _ : state) {
        // Declared before the open because the scene gets a pointer to it. Filling the model is
        // part of the measured time, as setting the rows is for the board.
        TrodboardRowListModel rows;
        QList<TrodboardRowListModel::Entry> entries;
        for (const auto& row : data().rows)
            entries.append({row, row.userId == data().me, 0, QString::number(row.steps), QUrl()});
        rows.setEntries(entries);
        if (!scene.openOnce({{QStringLiteral("rows"), QVariant::fromValue(&rows)}}, error)) {
            state.SkipWithError(qPrintable(QStringLiteral("the plain list did not open: ") + error));
            return;
        }
    }
}

// Initialising this constant runs the lambda, which registers the pair before main starts.
const bool registered = [] {
    bench::registerRatio(QStringLiteral("leaderboard board of 200 rows vs plain list of the same rows"),
                         "BM_leaderboard_Board", BM_leaderboard_Board, "BM_leaderboard_PlainList",
                         BM_leaderboard_PlainList, 2.0);
    return true;
}();

} // namespace
