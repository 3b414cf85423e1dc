// The leaderboard screens under the QML harness: the join screen, the loading skeleton, the rows by steps and by
// distance, one day and the month, the empty board, the error alert, the winners calendar, the manage-group
// screen and the invite sheet, grabbed light and dark, compact and regular.
#include "app/leaderboard/TrodboardAvatar.h"
#include "app/leaderboard/TrodboardEmoji.h"
#include "app/leaderboard/TrodboardScreenModel.h"
#include "app/presentation/surfaces/SharedTextures.h"
#include "tests/app/leaderboard/TrodboardScreenSupport.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>

Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

namespace {
const QUrl screenUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/TrodboardView.qml"));
const QUrl manageUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/TrodboardManageGroupView.qml"));

/// Light and dark, compact (393) and regular (1024).
void grabAll(QmlHarness& harness, const QString& name)
{
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        harness.resize(size);
        harness.settle(400);
        const QString sized = name + (size.width() == 393 ? QStringLiteral("_compact") : QStringLiteral("_regular"));
        EXPECT_TRUE(harness.grabPngLightAndDark(sized, 400)) << sized.toStdString();
    }
    harness.resize({393, 852});
}

QJsonArray sampleBoard(const QUuid& me)
{
    const char* names[] = {"Emma", "Kenji", "Sofia", "Liam", "Aisha", "Marco", "Yuki"};
    const char* countries[] = {"us", "JP", "BR", "gb", "NG", "IT", "jp"};
    QJsonArray rows;
    for (int i = 0; i < 7; ++i) {
        QJsonObject row = boardRow(i + 1, i == 3 ? me : QUuid::createUuid(), 14000 - i * 1234, names[i]);
        row.insert(QStringLiteral("country_code"), QString::fromLatin1(countries[i]));
        rows.append(row);
    }
    return rows;
}

/// The items of that name on show (a presentation may hold its content twice, one of them hidden).
QList<QQuickItem*> shown(const QmlHarness& harness, const QString& name)
{
    QList<QQuickItem*> out;
    for (auto* object : harness.findAll(name)) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (QmlHarness::isShown(item))
            out << item;
    }
    return out;
}

/// How far a pixel is from a colour: the largest difference of a channel.
int distance(QRgb a, QColor b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

/// The pixels of `image` inside `rect` (scene points) that are not `background`.
int pixelsApart(const QImage& image, const QRectF& rect, QColor background)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += distance(image.pixel(x, y), background) > 24 ? 1 : 0;
    }
    return count;
}

/// Presses the shown button of that name.
bool press(const QmlHarness& harness, const QString& name)
{
    const auto items = shown(harness, name);
    if (items.isEmpty())
        return false;
    return QMetaObject::invokeMethod(items.first(), "clicked");
}

class ViewFixture : public ScreenFixture
{
protected:
    QVariantMap properties() { return {{QStringLiteral("services"), QVariant::fromValue(services.get())}}; }
    TrodboardScreenModel* model(QmlHarness& harness)
    {
        return harness.root()->property("model").value<TrodboardScreenModel*>();
    }
    void optIn()
    {
        client.scriptJson("trodboard_members", R"([{"user_id":"x","joined_at":"2025-03-01"}])");
        client.scriptJson("list_my_trodboard_groups", "[]");
        ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
        ASSERT_TRUE(manager->isOptedIn());
        client.script("user_daily_stats", QJsonValue());
        client.scriptJson("get_trodboard_streak", R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","streak":4}])");
        client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    }
};
} // namespace

TEST_F(ViewFixture, JoinScreenShowsTheCommunityAndTheStepOfSignIn)
{
    client.session.reset();
    client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("communityMembers"); }));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("Trodboard"));
    EXPECT_FALSE(harness.isShown("titleDate"));
    EXPECT_FALSE(harness.isShown("controlsBar"));
    EXPECT_TRUE(harness.isShown("signInButton"));
    EXPECT_FALSE(harness.isShown("joinButton"));
    EXPECT_EQ(harness.text("communityMembers"), QStringLiteral("206"));
    EXPECT_EQ(harness.text("communitySteps"), QStringLiteral("76 million"));
    EXPECT_EQ(harness.findAll("onboardingCard").size(), 10);
    grabAll(harness, QStringLiteral("Trodboard_join_signedOut"));
    client.signIn(me);
    services->notifySignedInChanged();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("joinButton"); }));
    grabAll(harness, QStringLiteral("Trodboard_join_ready"));
}

TEST_F(ViewFixture, BoardLoadsWithTheSkeletonThenShowsRowsByStepsAndByDistance)
{
    optIn();
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    // Groups, then the upload, then the board: each waits for the one before.
    ASSERT_TRUE(harness.settleUntil([&] { return client.release(QStringLiteral("list_my_trodboard_groups")); }));
    while (client.release(QStringLiteral("list_my_trodboard_groups")) ||
           client.release(QStringLiteral("get_world_stats")))
        ;
    harness.settleUntil([&] { return client.heldCount() > 0; });
    while (client.release(QStringLiteral("list_my_trodboard_groups")) ||
           client.release(QStringLiteral("user_daily_stats")))
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return manager->isLoading(); }));
    EXPECT_EQ(client.count("get_trodboard"), 1);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("skeletonCard"); }));
    EXPECT_EQ(harness.findAll("skeletonRow").size(), 10);
    int dividers = 0;
    for (auto* d : harness.findAll("skeletonDivider"))
        dividers += QmlHarness::isShown(qobject_cast<QQuickItem*>(d)) ? 1 : 0;
    EXPECT_EQ(dividers, 9);
    grabAll(harness, QStringLiteral("Trodboard_loading"));

    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    EXPECT_FALSE(harness.isShown("skeletonCard"));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("World"));
    EXPECT_EQ(harness.text("titleDate"), QStringLiteral("Today"));
    EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Today"));
    EXPECT_FALSE(harness.item("nextDayButton")->isEnabled());
    EXPECT_DOUBLE_EQ(harness.item("nextDayButton")->opacity(), 0.3);
    const auto badges = shown(harness, QStringLiteral("championBadge"));
    ASSERT_EQ(badges.size(), 1) << "only on the champion's row";
    EXPECT_EQ(shown(harness, QStringLiteral("championStreak")).first()->property("text").toString(),
              QStringLiteral("4"));
    const auto names = harness.findAll("entryName");
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names.at(3)->property("text").toString(), QStringLiteral("Liam (You)"));
    EXPECT_EQ(harness.findAll("entryFigure").at(0)->property("text").toString(), QStringLiteral("14,000"));
    grabAll(harness, QStringLiteral("Trodboard_world_steps_day"));

    // By distance.
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    ASSERT_TRUE(model(harness)->chooseRankMode(true));
    ASSERT_TRUE(harness.settleUntil([&] {
        return !manager->isLoading() && harness.findAll("entryFigure").size() == 7 &&
               harness.findAll("entryFigure").at(0)->property("text").toString().endsWith(QLatin1String(" km"));
    }));
    EXPECT_EQ(harness.findAll("entryFigure").at(0)->property("text").toString(), QStringLiteral("10.77 km"));
    grabAll(harness, QStringLiteral("Trodboard_world_distance_day"));

    // A reload keeps the rows on show, each with a spinner for its figure until the answer comes.
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    model(harness)->reload();
    ASSERT_TRUE(harness.settleUntil([&] { return manager->isLoading(); }));
    harness.settle(400);
    EXPECT_EQ(shown(harness, QStringLiteral("entryRow")).size(), 7);
    const auto spinners = shown(harness, QStringLiteral("entrySpinner"));
    ASSERT_EQ(spinners.size(), 7);
    EXPECT_TRUE(shown(harness, QStringLiteral("entryFigure")).isEmpty());
    // Each spinner draws its ring on the card, and turns.
    const QImage loading = harness.grab();
    for (auto* spinner : spinners)
        EXPECT_GT(pixelsApart(loading, QmlHarness::sceneRect(spinner), Qt::white), 20);
    const int step = spinners.first()->property("step").toInt();
    EXPECT_TRUE(harness.settleUntil([&] { return spinners.first()->property("step").toInt() != step; }, 1000));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_reloading_compact"), 100));
    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    EXPECT_TRUE(shown(harness, QStringLiteral("entrySpinner")).isEmpty());
    EXPECT_EQ(shown(harness, QStringLiteral("entryFigure")).size(), 7);

    // The month to date, and the calendar of winners open over it.
    client.scriptJson("get_trodboard_month_winners",
                      R"([{"date":"2025-03-02","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Ana","steps":9000,"distance":7},
                          {"date":"2025-03-05","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Émile","steps":9000,"distance":7}])");
    ASSERT_TRUE(model(harness)->chooseRankMode(false));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    ASSERT_TRUE(model(harness)->choosePeriod(true));
    ASSERT_TRUE(
        harness.settleUntil([&] { return !manager->isLoading() && harness.text("periodName") == "Month to date"; }));
    EXPECT_TRUE(shown(harness, QStringLiteral("championBadge")).isEmpty()) << "no streak on the month";
    grabAll(harness, QStringLiteral("Trodboard_world_steps_month"));
    ASSERT_TRUE(model(harness)->chooseRankMode(true));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    grabAll(harness, QStringLiteral("Trodboard_world_distance_month"));
    ASSERT_TRUE(model(harness)->chooseRankMode(false));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    ASSERT_TRUE(harness.tap(QStringLiteral("calendarButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("dayButton")).size() == 31; }));
    EXPECT_EQ(harness.text("monthTitle"), QStringLiteral("March 2025"));
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("winnerInitial")).size() == 2; }));
    EXPECT_FALSE(harness.item("nextMonthButton")->isEnabled());
    grabAll(harness, QStringLiteral("Trodboard_calendar"));
}

TEST_F(ViewFixture, EmptyBoardAndTheErrorAlert)
{
    optIn();
    client.scriptJson("get_trodboard", "[]");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("emptyState"); }));
    EXPECT_EQ(harness.text("emptyTitle"), QStringLiteral("No Data"));
    EXPECT_EQ(harness.text("emptyDescription"), QStringLiteral("No steps recorded for this day yet."));
    grabAll(harness, QStringLiteral("Trodboard_empty_day"));

    client.script("get_trodboard", FakeBackendClient::error(backend::BackendError::Kind::network));
    ASSERT_TRUE(harness.tap(QStringLiteral("previousDayButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("errorAlertCard"); }));
    EXPECT_EQ(harness.text("errorAlertMessage"), QStringLiteral("Failed to load Trodboard."));
    EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Mar 8"));
    EXPECT_TRUE(harness.item("nextDayButton")->isEnabled());
    grabAll(harness, QStringLiteral("Trodboard_error"));
    ASSERT_TRUE(harness.tap(QStringLiteral("errorOk")));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("errorAlertCard"); }));
    EXPECT_FALSE(manager->errorMessage());
}

TEST_F(ViewFixture, ManageGroupScreenForTheAdminAndForAMember)
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"))}));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    client.scriptJson("list_trodboard_group_members",
                      R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","display_name":"Me","is_admin":true,
                           "joined_at":"2025-03-01T08:00:00Z","country_code":"se"},
                          {"user_id":"11111111-2222-4333-8444-555555555555","display_name":"ana <b>x</b>",
                           "is_admin":false,"country_code":"de","joined_at":"2025-03-02T08:00:00Z"}])");
    QmlHarness harness;
    QVariantMap props = properties();
    props.insert(QStringLiteral("groupId"), uuidText(group));
    ASSERT_TRUE(harness.load(manageUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("memberRow").size() == 2; }));
    EXPECT_EQ(harness.text("groupNameText"), QStringLiteral("Morning walkers"));
    EXPECT_EQ(harness.text("inviteCodeText"), QStringLiteral("QW3E"));
    EXPECT_TRUE(harness.isShown("renameButton"));
    EXPECT_TRUE(harness.isShown("shareLinkButton"));
    EXPECT_TRUE(harness.isShown("deleteGroupButton"));
    int removable = 0;
    for (auto* b : harness.findAll("removeMemberButton"))
        removable += QmlHarness::isShown(qobject_cast<QQuickItem*>(b)) ? 1 : 0;
    EXPECT_EQ(removable, 1) << "never on an admin's row";
    EXPECT_EQ(harness.findAll("memberName").at(1)->property("text").toString(), QStringLiteral("ana <b>x</b>"));
    EXPECT_EQ(harness.findAll("memberInitial").at(1)->property("text").toString(), QStringLiteral("A"));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_admin"));

    // The removal question names the member, plainly.
    for (auto* b : harness.findAll("removeMemberButton")) {
        auto* item = qobject_cast<QQuickItem*>(b);
        if (QmlHarness::isShown(item))
            QMetaObject::invokeMethod(item, "clicked");
    }
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("removeMemberAlertCard"); }));
    EXPECT_EQ(harness.text("removeMemberAlertMessage"), QStringLiteral("Remove ana <b>x</b> from the group?"));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_remove"));
    ASSERT_TRUE(harness.tap(QStringLiteral("removeMemberCancel")));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("removeMemberAlertCard"); }));

    QJsonObject asMember = groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"));
    asMember.insert(QStringLiteral("is_admin"), false);
    client.script("list_my_trodboard_groups", QJsonValue(QJsonArray{asMember}));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("leaveGroupButton"); }));
    EXPECT_FALSE(harness.isShown("renameButton"));
    for (auto* b : harness.findAll("removeMemberButton"))
        EXPECT_FALSE(QmlHarness::isShown(qobject_cast<QQuickItem*>(b)));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_member"));
}

TEST_F(ViewFixture, InviteSheetComesUpForAPendingCode)
{
    optIn();
    client.scriptJson("get_trodboard", "[]");
    client.scriptJson("get_trodboard_group_preview",
                      R"([{"id":"7e3f0a9c-1b2d-4e5f-8a9b-0c1d2e3f4a5b","name":"Sunday \"Long\" Walks 🥾",
                           "member_count":12,"admin_first_name":"Kenji"}])");
    QmlHarness harness;
    QVariantMap props = properties();
    props.insert(QStringLiteral("pendingInviteCode"), QStringLiteral("pk7q"));
    ASSERT_TRUE(harness.load(screenUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("groupInviteSheet"); }));
    EXPECT_EQ(harness.text("inviteGroupName"), QStringLiteral("Sunday \"Long\" Walks 🥾"));
    EXPECT_EQ(harness.text("inviteMembers"), QStringLiteral("👥 12 members"));
    EXPECT_EQ(harness.text("inviteInviter"), QStringLiteral("Invited by Kenji"));
    EXPECT_EQ(harness.item("inviteJoinButton")->property("text").toString(), QStringLiteral("Join"));
    grabAll(harness, QStringLiteral("TrodboardInviteSheet"));
    EXPECT_TRUE(model(harness)->hasInvitePreview()) << "a change of width is no closing";
    ASSERT_TRUE(harness.settleUntil([&] { return press(harness, QStringLiteral("inviteCancelButton")); }));
    ASSERT_TRUE(harness.settleUntil([&] { return !invites->preview(); }));
    EXPECT_FALSE(invites->pendingCode());
}

TEST(TrodboardStickersTest, TenStickersOfTheirOwnNamesEachDrawnApart)
{
    const QStringList names = AvatarStickers::names();
    ASSERT_EQ(names.size(), 10);
    EXPECT_EQ(names.first(), QStringLiteral("Memoji_Ysel"));
    EXPECT_EQ(names.last(), QStringLiteral("Memoji_Lumo"));
    QSet<QByteArray> drawn;
    for (const QString& name : names) {
        const QImage image = AvatarStickers::draw(name, 72);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(72, 72));
        drawn.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(drawn.size(), 10) << "every sticker is its own";
    EXPECT_TRUE(AvatarStickers::draw(QStringLiteral("Memoji_Unknown"), 72).isNull());
    EXPECT_TRUE(AvatarStickers::draw(names.first(), 0).isNull());
}

TEST(TrodboardEmojiTest, RastersAreSharedBySizeAndText)
{
    QmlHarness harness; // a GUI application for the fonts
    const QImage flag = TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 15, 2);
    ASSERT_FALSE(flag.isNull());
    EXPECT_EQ(flag.devicePixelRatio(), 2);
    EXPECT_EQ(TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 15, 2).cacheKey(), flag.cacheKey()) << "drawn once";
    EXPECT_NE(TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 22, 2).cacheKey(), flag.cacheKey());
    EXPECT_TRUE(TrodboardEmoji::raster(QString(), 15, 2).isNull());
    EXPECT_GT(TrodboardEmoji::measure(QStringLiteral("🥇"), 22).width(), 0);
}

TEST_F(ViewFixture, GroupBoardShowsItsRowsAndLoadsNoUnsafeAvatar)
{
    optIn();
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Sunday walkers"), QStringLiteral("SW4K"))}));
    QJsonArray rows = sampleBoard(me);
    for (int i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        row.insert(QStringLiteral("avatar_url"),
                   i % 2 ? QStringLiteral("http://evil.example.com/a.png") : QStringLiteral("not a url"));
        rows.replace(i, row);
    }
    client.script("get_trodboard", QJsonValue(rows));
    manager->setSelectedBoard(TrodboardBoard::group(group));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("Sunday walkers"));
    // Neither a plain-http stranger nor an address that is none loads: the initials show.
    EXPECT_EQ(shown(harness, QStringLiteral("entryInitial")).size(), 7);
    EXPECT_EQ(model(harness)->inviteLink(), QStringLiteral("https://vexlo.app/join/SW4K"));
    grabAll(harness, QStringLiteral("Trodboard_group"));
}

TEST_F(ViewFixture, BoardRowsDrawTheirCardGlowCirclesMedalsAndFlagsFromPicturesTheyShare)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    const QColor page(0xF2, 0xF0, 0xEF);
    std::vector<qsizetype> looks;
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        harness.resize(size);
        harness.settle(600);
        const QImage image = harness.grab();
        QList<QQuickItem*> items;
        for (auto* row : harness.findAll("entryRow"))
            items << qobject_cast<QQuickItem*>(row);
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return QmlHarness::sceneRect(a).y() < QmlHarness::sceneRect(b).y();
        });
        ASSERT_EQ(items.size(), 7);
        const auto at = [&](const QRectF& row, qreal x, qreal y) {
            return image.pixel(
                QPointF((row.x() + x) * image.devicePixelRatio(), (row.y() + y) * image.devicePixelRatio()).toPoint());
        };
        for (int i = 0; i < 7; ++i) {
            const QRectF row = QmlHarness::sceneRect(items.at(i));
            SCOPED_TRACE(testing::Message() << size.width() << " wide, row " << i);
            // The card runs the whole width, its border at both edges, white between.
            EXPECT_LT(distance(at(row, row.width() - 40, 4), Qt::white), 4);
            EXPECT_GT(distance(at(row, 0, 26), Qt::white), 10);
            EXPECT_GT(distance(at(row, row.width() - 1, 26), Qt::white), 10);
            EXPECT_LT(distance(at(row, row.width() - 3, 26), Qt::white), 4);
            EXPECT_GT(distance(at(row, 0, 26), page), 10) << "the border is darker than the page";
            // The first row's top corners are round: the page shows through them.
            if (i == 0) {
                EXPECT_LT(distance(at(row, 1, 1), page), 4);
            }
            // A divider under every row but the last, from the avatar's column on.
            if (i < 6) {
                EXPECT_GT(distance(at(row, 200, 51), Qt::white), 10);
            }
            if (i < 6 && i != 3) {
                EXPECT_LT(distance(at(row, 40, 51), Qt::white), 4);
            }
            // The initial's grey circle, and the own row's warm glow from its leading edge.
            EXPECT_GT(distance(at(row, 62, 26), Qt::white), 20);
            const QRgb leading = at(row, 4, 26);
            if (i == 3) {
                EXPECT_GT(qRed(leading) - qBlue(leading), 20);
            } else {
                EXPECT_LT(distance(leading, Qt::white), 4);
            }
            // A medal in the rank's column for the first three; the rank's text from the fourth on.
            const int rankPixels = pixelsApart(image, QRectF(row.x() + 12, row.y() + 10, 32, 32), Qt::white);
            EXPECT_GT(rankPixels, i < 3 ? 150 : 10);
            EXPECT_EQ(items.at(i)->findChild<QQuickItem*>(QStringLiteral("entryRank"))->isVisible(), i >= 3);
            // The flag before the name.
            EXPECT_GT(pixelsApart(image, QRectF(row.x() + 104, row.y() + 16, 16, 20), Qt::white), 40);
        }
        const auto* textures = harness.window()->findChild<presentation::SharedTextures*>();
        ASSERT_NE(textures, nullptr);
        looks.push_back(textures->count());
    }
    // One picture for each look, whatever the number of rows or the width: three slices of the card, the glow, the
    // circle, the three medals, the six flags and the spinner the rows showed while the upload's load ran.
    EXPECT_EQ(looks, std::vector<qsizetype>({15, 15}));
}

TEST_F(ViewFixture, EachMenuButtonOpensItsMenuAndAChoiceInItTakesEffect)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("rankModeButton"); }));
    struct Case
    {
        const char* button;
        const char* menu;
    };
    const Case cases[] = {{"titleMenuButton", "boardMenu"},
                          {"actionsMenuButton", "actionsMenu"},
                          {"periodMenuButton", "periodMenu"},
                          {"rankModeButton", "rankMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_FALSE(harness.isShown(QString::fromLatin1(c.menu)));
        ASSERT_TRUE(harness.tap(QString::fromLatin1(c.button)));
        EXPECT_TRUE(harness.settleUntil([&] { return harness.isShown(QString::fromLatin1(c.menu)); }));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown(QString::fromLatin1(c.menu)); }));
    }
    // Opened again, the period menu takes the month to date.
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenuButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("periodMenu_true"); }));
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenu_true")));
    EXPECT_TRUE(harness.settleUntil([&] { return harness.text("periodName") == QStringLiteral("Month to date"); }));
    EXPECT_FALSE(harness.isShown("periodMenu"));
    // And from the keys: Down highlights the first entry, Return takes it.
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenuButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("periodMenu_false"); }));
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(20);
    EXPECT_TRUE(harness.item(QStringLiteral("periodMenu_false"))->property("highlighted").toBool());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_TRUE(harness.settleUntil([&] { return harness.text("periodName") == QStringLiteral("Daily"); }));
    EXPECT_FALSE(harness.isShown("periodMenu"));
}
