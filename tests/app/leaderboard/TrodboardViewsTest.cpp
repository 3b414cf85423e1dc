// The leaderboard screens under the QML harness: the join screen, the loading skeleton, the rows by steps and by
// distance, one day and the month, the empty board, the error alert, the winners calendar, the manage-group
// screen, the invite sheet, the date picker, the invite code field, the board after a group is
// created and the user's own place below a full page, grabbed light and dark, compact and regular.
#include "app/leaderboard/groups/InviteCodeValidator.h"
#include "app/leaderboard/groups/TrodboardManageGroupModel.h"
#include "app/leaderboard/rows/TrodboardAvatar.h"
#include "app/leaderboard/rows/TrodboardEmoji.h"
#include "app/leaderboard/screen/TrodboardScreenModel.h"
#include "app/presentation/surfaces/SharedTextures.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/Services.h"
#include "tests/app/leaderboard/TrodboardViewSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>

// Each view test scripts the fake client's answers, loads a whole QML screen in a harness and
// drives it by taps, keys or model calls. The harness then settles until the asynchronous result
// is on screen, and checks texts, geometry and pixels. Client, manager and services belong to the
// fixture and outlast a harness, so a test can reload data or open a second screen over the same
// state. Answers are scripted before the action that asks for them, and the hold and release pair
// freezes a load halfway. The two imports link the static QML modules that the screens are loaded
// from.
Q_IMPORT_QML_PLUGIN(Vexlo_LeaderboardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::leaderboard;
using namespace vexlo::test;

// The signed-out and signed-in states are checked on one loaded screen, so the change has to
// arrive through the notification and not through a reload.
TEST_F(ViewFixture, JoinScreenShowsTheCommunityAndTheStepOfSignIn)
{
    // Without a session the screen offers sign-in in place of the board, so this has to happen
    // before the harness loads.
    client.session.reset();
    // The raw figures differ from the shown ones: 76000000 steps must read "76 million", while 206
    // stays as it is.
    client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    // The community figures arrive with an answer, so their label becoming visible is the sign
    // that the load has ended and the checks below can run.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("communityMembers"); }));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("Trodboard"));
    EXPECT_FALSE(harness.isShown("titleDate"));
    EXPECT_FALSE(harness.isShown("controlsBar"));
    EXPECT_TRUE(harness.isShown("signInButton"));
    // The sheet it opens is Vexlo's own account sign-in: no phone maker's brand or logo.
    EXPECT_EQ(harness.text("signInLabel"), QStringLiteral("Sign in with your account"));
    // The spoken name is checked apart from the label, since a screen reader uses the accessible
    // name and not the text drawn on the button.
    EXPECT_EQ(harness.accessibleName("signInButton"), QStringLiteral("Sign in with your account"));
    EXPECT_EQ(harness.find("signInSymbol")->property("name").toString(), QStringLiteral("person.crop.circle"));
    EXPECT_FALSE(harness.isShown("joinButton"));
    EXPECT_EQ(harness.text("communityMembers"), QStringLiteral("206"));
    EXPECT_EQ(harness.text("communitySteps"), QStringLiteral("76 million"));
    EXPECT_EQ(harness.findAll("onboardingCard").size(), 10);
    grabAll(harness, QStringLiteral("Trodboard_join_signedOut"));
    // Signing in changes the fake client, and the services are then told separately. The screen is
    // expected to swap its button on that notification.
    client.signIn(me);
    services->notifySignedInChanged();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("joinButton"); }));
    grabAll(harness, QStringLiteral("Trodboard_join_ready"));
}

// One screen is carried through the loading, daily, distance, reload, month and calendar states in
// turn, so each section starts from what the last one left. The rank mode is set back to steps
// before the period changes and again before the calendar opens.
TEST_F(ViewFixture, BoardLoadsWithTheSkeletonThenShowsRowsByStepsAndByDistance)
{
    optIn();
    // Answers are held from before the load, so that the screen can be stopped with its board
    // request still open. Otherwise the skeleton could be gone before it is looked at.
    client.holdAnswers = true;
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    // Groups, then the upload, then the board: each waits for the one before.
    ASSERT_TRUE(harness.settleUntil([&] { return client.release(QStringLiteral("list_my_trodboard_groups")); }));
    // Releasing one answer can free another of the same kind, so the loop goes on until neither
    // name has one waiting.
    while (client.release(QStringLiteral("list_my_trodboard_groups")) ||
           client.release(QStringLiteral("get_world_stats")))
        ;
    // The outcome of this wait is not asserted. It only gives the next request time to appear
    // before the drain below; the loading check after it is what decides.
    harness.settleUntil([&] { return client.heldCount() > 0; });
    // The upload's read of the daily stats is let through and the board request is not named here,
    // so it stays held. The short settle lets each answer lead to its follow-up request.
    while (client.release(QStringLiteral("list_my_trodboard_groups")) ||
           client.release(QStringLiteral("user_daily_stats")))
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return manager->isLoading(); }));
    // Exactly one board request may have gone out by now. A second would mean that the groups or
    // the upload had started a load of their own.
    EXPECT_EQ(client.count("get_trodboard"), 1);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("skeletonCard"); }));
    EXPECT_EQ(harness.findAll("skeletonRow").size(), 10);
    // The search also returns dividers that are not visible, so they are counted by visibility:
    // ten skeleton rows have nine gaps between them, and the last row shows no line.
    int dividers = 0;
    for (auto* d : harness.findAll("skeletonDivider"))
        dividers += QmlHarness::isShown(qobject_cast<QQuickItem*>(d)) ? 1 : 0;
    EXPECT_EQ(dividers, 9);
    grabAll(harness, QStringLiteral("Trodboard_loading"));

    // Holding ends before the queue is drained, so a request sent in answer to a released one is
    // not held in its turn.
    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    EXPECT_FALSE(harness.isShown("skeletonCard"));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("World"));
    EXPECT_EQ(harness.text("titleDate"), QStringLiteral("Today"));
    EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Today"));
    // The board stands on today, and there is no later day to go to. The button stays in place but
    // is disabled and faded to 0.3.
    EXPECT_FALSE(harness.item("nextDayButton")->isEnabled());
    EXPECT_DOUBLE_EQ(harness.item("nextDayButton")->opacity(), 0.3);
    // Only visible badges count here, because a row may carry a badge item that it does not show.
    const auto badges = shown(harness, QStringLiteral("championBadge"));
    ASSERT_EQ(badges.size(), 1) << "only on the champion's row";
    EXPECT_EQ(shown(harness, QStringLiteral("championStreak")).first()->property("text").toString(),
              QStringLiteral("4"));
    const auto names = harness.findAll("entryName");
    ASSERT_EQ(names.size(), 7);
    // Index 3 is the fourth row, which belongs to the signed-in user. The suffix is added by the
    // screen to the name the board sent.
    EXPECT_EQ(names.at(3)->property("text").toString(), QStringLiteral("Liam (You)"));
    EXPECT_EQ(harness.findAll("entryFigure").at(0)->property("text").toString(), QStringLiteral("14,000"));
    grabAll(harness, QStringLiteral("Trodboard_world_steps_day"));

    // By distance.
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    // True stands for distance and false for steps. The board's answer was scripted just before,
    // ready for the load that this choice starts.
    ASSERT_TRUE(model(harness)->chooseRankMode(true));
    // Waiting for the load alone would not do, since rows stay on show during a reload. The " km"
    // ending proves that the first figure has changed from steps to distance.
    ASSERT_TRUE(harness.settleUntil([&] {
        return !manager->isLoading() && harness.findAll("entryFigure").size() == 7 &&
               harness.findAll("entryFigure").at(0)->property("text").toString().endsWith(QLatin1String(" km"));
    }));
    EXPECT_EQ(harness.findAll("entryFigure").at(0)->property("text").toString(), QStringLiteral("10.77 km"));
    grabAll(harness, QStringLiteral("Trodboard_world_distance_day"));

    // A reload keeps the rows on show, each with a spinner for its figure until the answer comes.
    client.holdAnswers = true;
    // The answer is scripted but held, so the reload stays open for as long as the spinners are
    // being examined.
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    model(harness)->reload();
    ASSERT_TRUE(harness.settleUntil([&] { return manager->isLoading(); }));
    // The extra time lets the change from figures to spinners finish before the rows are counted
    // and the picture is taken.
    harness.settle(400);
    EXPECT_EQ(shown(harness, QStringLiteral("entryRow")).size(), 7);
    const auto spinners = shown(harness, QStringLiteral("entrySpinner"));
    ASSERT_EQ(spinners.size(), 7);
    // Figure and spinner take each other's place: seven spinners must mean no visible figure at
    // all.
    EXPECT_TRUE(shown(harness, QStringLiteral("entryFigure")).isEmpty());
    // Each spinner draws its ring on the card, and turns.
    const QImage loading = harness.grab();
    for (auto* spinner : spinners)
        EXPECT_GT(pixelsApart(loading, QmlHarness::sceneRect(spinner), Qt::white), 20);
    // The spinner's step is noted first, and any other value within a second proves that it turns.
    // The held answer keeps it alive meanwhile.
    const int step = spinners.first()->property("step").toInt();
    EXPECT_TRUE(harness.settleUntil([&] { return spinners.first()->property("step").toInt() != step; }, 1000));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_reloading_compact"), 100));
    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // Both halves of the swap are checked again in reverse, so a spinner left over a returned
    // figure would be noticed.
    EXPECT_TRUE(shown(harness, QStringLiteral("entrySpinner")).isEmpty());
    EXPECT_EQ(shown(harness, QStringLiteral("entryFigure")).size(), 7);

    // The month to date, and the calendar of winners open over it.
    client.scriptJson("get_trodboard_month_winners",
                      R"([{"date":"2025-03-02","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Ana","steps":9000,"distance":7},
                          {"date":"2025-03-05","user_id":"11111111-2222-4333-8444-555555555555",
                           "display_name":"Émile","steps":9000,"distance":7}])");
    // Steps come first and the load is waited out before the period changes, so the first month
    // picture is by steps and no two loads overlap.
    ASSERT_TRUE(model(harness)->chooseRankMode(false));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // True stands for the month to date and false for the single day.
    ASSERT_TRUE(model(harness)->choosePeriod(true));
    ASSERT_TRUE(
        harness.settleUntil([&] { return !manager->isLoading() && harness.text("periodName") == "Month to date"; }));
    EXPECT_TRUE(shown(harness, QStringLiteral("championBadge")).isEmpty()) << "no streak on the month";
    grabAll(harness, QStringLiteral("Trodboard_world_steps_month"));
    // The rank mode is changed while the month is chosen, which shows that the two choices hold
    // independently of each other.
    ASSERT_TRUE(model(harness)->chooseRankMode(true));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    grabAll(harness, QStringLiteral("Trodboard_world_distance_month"));
    ASSERT_TRUE(model(harness)->chooseRankMode(false));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    ASSERT_TRUE(harness.tap(QStringLiteral("calendarButton")));
    // March has 31 days, so 31 visible day buttons mean that the whole month is laid out, days
    // still to come included.
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("dayButton")).size() == 31; }));
    EXPECT_EQ(harness.text("monthTitle"), QStringLiteral("March 2025"));
    // The scripted answer names winners for two days only, and just those two may show an initial.
    // This is a separate wait because the winners arrive after the grid.
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("winnerInitial")).size() == 2; }));
    // The calendar opens on the current month, and it must not lead on to a month that has not
    // begun.
    EXPECT_FALSE(harness.item("nextMonthButton")->isEnabled());
    grabAll(harness, QStringLiteral("Trodboard_calendar"));
}

// An answer without rows and a failed answer must look different: the first gives the empty state,
// the second an alert. Both are seen on the same screen, one day apart.
TEST_F(ViewFixture, EmptyBoardAndTheErrorAlert)
{
    optIn();
    // An empty list is a successful answer, so the screen must explain that nothing was recorded
    // and not report an error.
    client.scriptJson("get_trodboard", "[]");
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("emptyState"); }));
    EXPECT_EQ(harness.text("emptyTitle"), QStringLiteral("No Data"));
    EXPECT_EQ(harness.text("emptyDescription"), QStringLiteral("No steps recorded for this day yet."));
    grabAll(harness, QStringLiteral("Trodboard_empty_day"));

    // The failure is scripted before the tap, because going back a day starts a load at once.
    client.script("get_trodboard", FakeBackendClient::error(backend::BackendError::Kind::network));
    ASSERT_TRUE(harness.tap(QStringLiteral("previousDayButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("errorAlertCard"); }));
    EXPECT_EQ(harness.text("errorAlertMessage"), QStringLiteral("Failed to load Trodboard."));
    // The day moves even though its load failed. Today is the 9th for these tests, so one step
    // back reads "Mar 8".
    EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Mar 8"));
    // From a past day the way forward is open again, a failed load notwithstanding.
    EXPECT_TRUE(harness.item("nextDayButton")->isEnabled());
    grabAll(harness, QStringLiteral("Trodboard_error"));
    ASSERT_TRUE(harness.tap(QStringLiteral("errorOk")));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("errorAlertCard"); }));
    // Dismissing the alert must also clear the manager's message. Were it kept, the alert's cause
    // would outlive the alert.
    EXPECT_FALSE(manager->errorMessage());
}

// The same group is shown first with admin rights and then without, by reloading the manager's
// groups under the open screen. Rename, removal and the closing button of the screen all have to
// follow the new row.
TEST_F(ViewFixture, ManageGroupScreenForTheAdminAndForAMember)
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"))}));
    // The screen is given only the group's id, so the manager must know the group, its name and
    // its code before the screen loads.
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    // The two members cover both cases: the admin, who is also the user, and an ordinary member
    // whose name holds markup characters.
    client.scriptJson("list_trodboard_group_members",
                      R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","display_name":"Me","is_admin":true,
                           "joined_at":"2025-03-01T08:00:00Z","country_code":"se"},
                          {"user_id":"11111111-2222-4333-8444-555555555555","display_name":"ana <b>x</b>",
                           "is_admin":false,"country_code":"de","joined_at":"2025-03-02T08:00:00Z"}])");
    QmlHarness harness;
    QVariantMap props = properties();
    // The id is passed as text, in the form the fixture's helper gives, since QML receives it as
    // an initial property.
    props.insert(QStringLiteral("groupId"), uuidText(group));
    ASSERT_TRUE(harness.load(manageUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("memberRow").size() == 2; }));
    EXPECT_EQ(harness.text("groupNameText"), QStringLiteral("Morning walkers"));
    EXPECT_EQ(harness.text("inviteCodeText"), QStringLiteral("QW3E"));
    EXPECT_TRUE(harness.isShown("renameButton"));
    EXPECT_TRUE(harness.isShown("shareLinkButton"));
    EXPECT_TRUE(harness.isShown("deleteGroupButton"));
    // Every row can have a removal button in the tree, so visibility decides. With an admin and
    // one member, the count must be 1.
    int removable = 0;
    for (auto* b : harness.findAll("removeMemberButton"))
        removable += QmlHarness::isShown(qobject_cast<QQuickItem*>(b)) ? 1 : 0;
    EXPECT_EQ(removable, 1) << "never on an admin's row";
    // The name must come out letter for letter. If the text were rendered as rich text, the tags
    // would vanish and a member could style their own row.
    EXPECT_EQ(harness.findAll("memberName").at(1)->property("text").toString(), QStringLiteral("ana <b>x</b>"));
    // The initial is the name's first letter in upper case, so "ana" gives "A".
    EXPECT_EQ(harness.findAll("memberInitial").at(1)->property("text").toString(), QStringLiteral("A"));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_admin"));

    // The removal question names the member, plainly.
    for (auto* b : harness.findAll("removeMemberButton")) {
        // The one visible button is triggered by name on the item itself, which avoids having to
        // find where it lies in the scrolled list.
        auto* item = qobject_cast<QQuickItem*>(b);
        if (QmlHarness::isShown(item))
            QMetaObject::invokeMethod(item, "triggered");
    }
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("removeMemberAlertCard"); }));
    // The question puts the same name into a sentence, a second place where the markup has to stay
    // plain text.
    EXPECT_EQ(harness.text("removeMemberAlertMessage"), QStringLiteral("Remove ana <b>x</b> from the group?"));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_remove"));
    // Cancelling closes the question. The group and its two rows are then still there for the
    // member's view below.
    ASSERT_TRUE(harness.tap(QStringLiteral("removeMemberCancel")));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("removeMemberAlertCard"); }));

    // Only the admin flag changes; id, name and code stay equal, so any difference on the screen
    // comes from the rights.
    QJsonObject asMember = groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"));
    asMember.insert(QStringLiteral("is_admin"), false);
    client.script("list_my_trodboard_groups", QJsonValue(QJsonArray{asMember}));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    // The button to leave appears only after the reloaded row has reached the open screen, which
    // makes it the right thing to wait for.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("leaveGroupButton"); }));
    EXPECT_FALSE(harness.isShown("renameButton"));
    for (auto* b : harness.findAll("removeMemberButton"))
        EXPECT_FALSE(QmlHarness::isShown(qobject_cast<QQuickItem*>(b)));
    grabAll(harness, QStringLiteral("TrodboardManageGroup_member"));
}

// Copying is answered twice, by the button's own word and by a toast, and the two run on different
// clocks. The button follows the fixture's clock, moved by hand, while the toast needs real time
// to pass.
TEST_F(ViewFixture, CopyingTheInviteCodeSaysCopiedOnTheButtonAndInAToast)
{
    // Haptics are built on a null backend, as the toast manager needs the object but the test
    // looks only at what is shown.
    ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toasts{haptics};
    // The toast manager is put in as the QML singleton before the screen loads. The one it
    // replaces is kept to be put back.
    presentation::ToastWindowManager* const previous =
        ui::QmlInstance<presentation::ToastWindowManager>::install(&toasts);
    // Locals go in reverse order: the harness declared below is destroyed first, then the guard
    // restores the earlier manager, and only then does this test's own manager die. Moving the
    // guard above the manager would leave a dangling singleton for a moment.
    const auto restore =
        qScopeGuard([previous] { ui::QmlInstance<presentation::ToastWindowManager>::install(previous); });
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"))}));
    ASSERT_TRUE(waitFor([&](auto done) { manager->loadMyGroups(done); }));
    // The member list is left empty, because only the invite code matters here.
    client.scriptJson("list_trodboard_group_members", "[]");
    QmlHarness harness;
    QVariantMap props = properties();
    props.insert(QStringLiteral("groupId"), uuidText(group));
    ASSERT_TRUE(harness.load(manageUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.text("inviteCodeText") == QStringLiteral("QW3E"); }));
    EXPECT_EQ(harness.accessibleName("copyCodeButton"), QStringLiteral("Copy"));

    // Away from the active window no toast can show; the button still answers.
    QGuiApplication::clipboard()->clear();
    // Whether the window is active depends on the display, so this part runs only when it is not.
    // The copy and the button's word must work there, with no toast layer made.
    if (!harness.window()->isActive()) {
        ASSERT_TRUE(harness.tap(QStringLiteral("copyCodeButton")));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("QW3E"));
        EXPECT_EQ(harness.accessibleName("copyCodeButton"), QStringLiteral("Copied"));
        EXPECT_EQ(toasts.toastLayer(), nullptr);
        // Moving the clock by the whole feedback time takes the button back to "Copy", so that the
        // second copy below starts from the same state as the first.
        clock->advance(TrodboardManageGroupModel::copiedFeedback);
    }

    // From here on the window must be active, since the toast is expected to show. The holder
    // stays in scope to the end of the test.
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    ASSERT_TRUE(harness.settleUntil([&] { return harness.text("copyCodeButtonLabel") == QStringLiteral("Copy"); }));
    // The clipboard is emptied again. Otherwise the first tap's text could pass for the result of
    // the second.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(harness.tap(QStringLiteral("copyCodeButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("QW3E"));
    // The layer is checked right after the tap; the settle that follows is for the toast's text
    // and its entry, before the picture is taken.
    ASSERT_NE(toasts.toastLayer(), nullptr);
    harness.settle(400);
    EXPECT_EQ(harness.accessibleName("toast"), QStringLiteral("Invite code copied"));
    EXPECT_EQ(harness.accessibleName("copyCodeButton"), QStringLiteral("Copied"));
    EXPECT_EQ(harness.text("copyCodeButtonLabel"), QStringLiteral("Copied"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("TrodboardManageGroup_copied"), 50));

    // The word goes back as the toast does, 2 seconds after the last copy.
    clock->advance(TrodboardManageGroupModel::copiedFeedback - std::chrono::milliseconds(1));
    // The clock now stands one millisecond short of the limit, at 1,999 of 2,000. The settle
    // passes real time only, so a button that counted in real time would not be caught out by the
    // clock alone.
    harness.settle(50);
    EXPECT_EQ(harness.text("copyCodeButtonLabel"), QStringLiteral("Copied"));
    // The last millisecond reaches the limit exactly, which shows that the word returns at 2,000
    // and not after it.
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.text("copyCodeButtonLabel") == QStringLiteral("Copy"); }));
    EXPECT_EQ(harness.accessibleName("copyCodeButton"), QStringLiteral("Copy"));
    // The toast, on the animation clock, takes itself away after its two seconds too.
    EXPECT_TRUE(harness.settleUntil([&] { return toasts.toastLayer() == nullptr; }, 4000));
    // A last settle lets the closing of the toast run out before the harness and the manager are
    // taken down.
    harness.settle();
}

// A code handed to the screen from outside leads to a preview of the group. The sheet must survive
// a change of width, and cancelling must forget both the preview and the code.
TEST_F(ViewFixture, InviteSheetComesUpForAPendingCode)
{
    optIn();
    client.scriptJson("get_trodboard", "[]");
    // The group's name carries escaped quotes and an emoji, so the test covers the way from JSON
    // to the label with characters that are easily garbled.
    client.scriptJson("get_trodboard_group_preview",
                      R"([{"id":"7e3f0a9c-1b2d-4e5f-8a9b-0c1d2e3f4a5b","name":"Sunday \"Long\" Walks 🥾",
                           "member_count":12,"admin_first_name":"Kenji"}])");
    QmlHarness harness;
    QVariantMap props = properties();
    // The code is given in lower case and as an initial property, so it is already waiting when
    // the screen comes up.
    props.insert(QStringLiteral("pendingInviteCode"), QStringLiteral("pk7q"));
    ASSERT_TRUE(harness.load(screenUrl, props));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("groupInviteSheet"); }));
    EXPECT_EQ(harness.text("inviteGroupName"), QStringLiteral("Sunday \"Long\" Walks 🥾"));
    // The line is put together from the count alone: 12 becomes the symbol, the number and the
    // plural word.
    EXPECT_EQ(harness.text("inviteMembers"), QStringLiteral("👥 12 members"));
    EXPECT_EQ(harness.text("inviteInviter"), QStringLiteral("Invited by Kenji"));
    EXPECT_EQ(harness.item("inviteJoinButton")->property("text").toString(), QStringLiteral("Join"));
    grabAll(harness, QStringLiteral("TrodboardInviteSheet"));
    EXPECT_TRUE(model(harness)->hasInvitePreview()) << "a change of width is no closing";
    // The press is itself the condition, so it is tried again until the button takes it. A sheet
    // still moving after the picture sizes could otherwise miss the one attempt.
    ASSERT_TRUE(harness.settleUntil([&] { return press(harness, QStringLiteral("inviteCancelButton")); }));
    ASSERT_TRUE(harness.settleUntil([&] { return !invites->preview(); }));
    // Both must be gone. A code left pending after the cancel could bring the same sheet up again.
    EXPECT_FALSE(invites->pendingCode());
}

// Names and drawings are tested without a screen: each listed name must give a picture of the
// asked size, and no two pictures may be equal.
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
        // The pixels are copied into a byte array so that the set compares contents. Two names
        // with the same drawing would collapse into one entry and leave the set below ten.
        drawn.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(drawn.size(), 10) << "every sticker is its own";
    EXPECT_TRUE(AvatarStickers::draw(QStringLiteral("Memoji_Unknown"), 72).isNull());
    // A size of zero gives a null image even for a known name, so callers can test one condition
    // for both kinds of refusal.
    EXPECT_TRUE(AvatarStickers::draw(names.first(), 0).isNull());
}

// Sharing is shown through the image's cache key, which copies of one image have in common and a
// freshly drawn image does not.
TEST(TrodboardEmojiTest, RastersAreSharedBySizeAndText)
{
    QmlHarness harness; // a GUI application for the fonts
    // The arguments are the text, the size and the device pixel ratio. The ratio must be set on
    // the image, or a raster for a dense display would be drawn at double size.
    const QImage flag = TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 15, 2);
    ASSERT_FALSE(flag.isNull());
    EXPECT_EQ(flag.devicePixelRatio(), 2);
    EXPECT_EQ(TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 15, 2).cacheKey(), flag.cacheKey()) << "drawn once";
    // Size is part of what tells rasters apart: the same flag at 22 must not be given the picture
    // made for 15.
    EXPECT_NE(TrodboardEmoji::raster(QStringLiteral("🇸🇪"), 22, 2).cacheKey(), flag.cacheKey());
    // Empty text has nothing to draw and gives a null image instead of an empty one that would
    // take a place in the cache.
    EXPECT_TRUE(TrodboardEmoji::raster(QString(), 15, 2).isNull());
    EXPECT_GT(TrodboardEmoji::measure(QStringLiteral("🥇"), 22).width(), 0);
}

// The avatars in a group's board come from its members, so an address that the screen will not
// load has to end in the initial and not in a blank circle.
TEST_F(ViewFixture, GroupBoardShowsItsRowsAndLoadsNoUnsafeAvatar)
{
    optIn();
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Sunday walkers"), QStringLiteral("SW4K"))}));
    QJsonArray rows = sampleBoard(me);
    for (int i = 0; i < rows.size(); ++i) {
        // The array hands out a copy of the row, so the changed object has to be put back at its
        // index below.
        QJsonObject row = rows.at(i).toObject();
        row.insert(QStringLiteral("avatar_url"),
                   i % 2 ? QStringLiteral("http://evil.example.com/a.png") : QStringLiteral("not a url"));
        rows.replace(i, row);
    }
    client.script("get_trodboard", QJsonValue(rows));
    // The group is selected before the screen loads, so the first board shown is the group's and
    // not the world's.
    manager->setSelectedBoard(TrodboardBoard::group(group));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("Sunday walkers"));
    // Neither a plain-http stranger nor an address that is none loads: the initials show.
    EXPECT_EQ(shown(harness, QStringLiteral("entryInitial")).size(), 7);
    // The link is made from the group's own invite code, which ties it to the row scripted above.
    EXPECT_EQ(model(harness)->inviteLink(), QStringLiteral("https://vexlo.app/join/SW4K"));
    grabAll(harness, QStringLiteral("Trodboard_group"));
}

// Rows are checked by sampling the grabbed picture at fixed offsets, so the offsets here are part
// of the row's layout: a change of padding or column width needs them moved too. The second half
// counts the shared textures to show that rows reuse them.
TEST_F(ViewFixture, BoardRowsDrawTheirCardGlowCirclesMedalsAndFlagsFromPicturesTheyShare)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7; }));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // This is the light page colour behind the card. It is compared with the border and with the
    // pixels outside the round corner.
    const QColor page(0xF2, 0xF0, 0xEF);
    std::vector<qsizetype> looks;
    // A compact and a wide window use the same offsets, since those are taken from each row's own
    // edges.
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        harness.resize(size);
        harness.settle(600);
        // One grab serves all seven rows, so every sample of a round comes from the same frame.
        const QImage image = harness.grab();
        QList<QQuickItem*> items;
        for (auto* row : harness.findAll("entryRow"))
            items << qobject_cast<QQuickItem*>(row);
        // The rows are put in order by where they lie on the screen, because the index is used
        // below to mean the rank. The order of the object search is no promise of that.
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return QmlHarness::sceneRect(a).y() < QmlHarness::sceneRect(b).y();
        });
        ASSERT_EQ(items.size(), 7);
        // Offsets are in logical units from the row's corner and the image is in device pixels. At
        // a ratio of 2, a row at (16, 100) sampled at (4, 26) reads pixel (40, 252).
        const auto at = [&](const QRectF& row, qreal x, qreal y) {
            return image.pixel(
                QPointF((row.x() + x) * image.devicePixelRatio(), (row.y() + y) * image.devicePixelRatio()).toPoint());
        };
        for (int i = 0; i < 7; ++i) {
            const QRectF row = QmlHarness::sceneRect(items.at(i));
            SCOPED_TRACE(testing::Message() << size.width() << " wide, row " << i);
            // The card runs the whole width, its border at both edges, white between.
            EXPECT_LT(distance(at(row, row.width() - 40, 4), Qt::white), 4);
            // Both outermost columns of the row must differ from white, which shows the left and
            // the right border at half height.
            EXPECT_GT(distance(at(row, 0, 26), Qt::white), 10);
            EXPECT_GT(distance(at(row, row.width() - 1, 26), Qt::white), 10);
            // Two units inside the right border the card is white again, so the border is a thin
            // line and not a broad shadow.
            EXPECT_LT(distance(at(row, row.width() - 3, 26), Qt::white), 4);
            EXPECT_GT(distance(at(row, 0, 26), page), 10) << "the border is darker than the page";
            // The first row's top corners are round: the page shows through them.
            if (i == 0) {
                // One unit in from the corner lies outside the curve, so a square corner would
                // show here as border or card.
                EXPECT_LT(distance(at(row, 1, 1), page), 4);
            }
            // A divider under every row but the last, from the avatar's column on.
            if (i < 6) {
                // The line is looked for at x 200, well inside the part of the row that follows
                // the avatar, and just above the row's lower edge.
                EXPECT_GT(distance(at(row, 200, 51), Qt::white), 10);
            }
            // At x 40 the divider has not begun, so white is expected. The fourth row is left out
            // because its own glow tints that place.
            if (i < 6 && i != 3) {
                EXPECT_LT(distance(at(row, 40, 51), Qt::white), 4);
            }
            // The initial's grey circle, and the own row's warm glow from its leading edge.
            EXPECT_GT(distance(at(row, 62, 26), Qt::white), 20);
            // One sample near the leading edge serves both cases: glow on the user's row, plain
            // card on the others.
            const QRgb leading = at(row, 4, 26);
            if (i == 3) {
                // Warm means more red than blue, so the test compares the two channels and leaves
                // the exact shade free.
                EXPECT_GT(qRed(leading) - qBlue(leading), 20);
            } else {
                EXPECT_LT(distance(leading, Qt::white), 4);
            }
            // A medal in the rank's column for the first three; the rank's text from the fourth on.
            const int rankPixels = pixelsApart(image, QRectF(row.x() + 12, row.y() + 10, 32, 32), Qt::white);
            // A medal fills much of its 32 by 32 box and a number only a little, hence 150 against
            // 10 for the same area.
            EXPECT_GT(rankPixels, i < 3 ? 150 : 10);
            // The rank's text must be hidden behind a medal and visible from the fourth row on, so
            // the two never overlap.
            EXPECT_EQ(items.at(i)->findChild<QQuickItem*>(QStringLiteral("entryRank"))->isVisible(), i >= 3);
            // The flag before the name.
            EXPECT_GT(pixelsApart(image, QRectF(row.x() + 104, row.y() + 16, 16, 20), Qt::white), 40);
        }
        // The shared textures hang on the window as a child object, which is how the test reaches
        // them without going through a row.
        const auto* textures = harness.window()->findChild<presentation::SharedTextures*>();
        ASSERT_NE(textures, nullptr);
        // The count is taken once for each width. The sum is 3 + 1 + 1 + 3 + 6 + 1 = 15, and the
        // same number after widening shows that no look was made a second time.
        looks.push_back(textures->count());
    }
    // One picture for each look, whatever the number of rows or the width: three slices of the card, the glow, the
    // circle, the three medals, the six flags and the spinner the rows showed while the upload's load ran.
    EXPECT_EQ(looks, std::vector<qsizetype>({15, 15}));
}

// Each menu is first opened and closed, then the period menu alone is used to make a choice, once
// by tap and once by keys. The second choice undoes the first, so a key press that did nothing
// would be seen.
TEST_F(ViewFixture, EachMenuButtonOpensItsMenuAndAChoiceInItTakesEffect)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("rankModeButton"); }));
    // Pairs of object names: the button to tap and the menu that must come up for it.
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
        // The menu must be hidden before the tap, or its visibility afterwards would prove
        // nothing.
        EXPECT_FALSE(harness.isShown(QString::fromLatin1(c.menu)));
        ASSERT_TRUE(harness.tap(QString::fromLatin1(c.button)));
        EXPECT_TRUE(harness.settleUntil([&] { return harness.isShown(QString::fromLatin1(c.menu)); }));
        // Each menu is closed before the next round, since one left open would lie over the button
        // to be tapped next.
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown(QString::fromLatin1(c.menu)); }));
    }
    // Opened again, the period menu takes the month to date.
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenuButton")));
    // An entry's name is the menu's name with the entry's value: true for the month to date, false
    // for the daily board.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("periodMenu_true"); }));
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenu_true")));
    EXPECT_TRUE(harness.settleUntil([&] { return harness.text("periodName") == QStringLiteral("Month to date"); }));
    EXPECT_FALSE(harness.isShown("periodMenu"));
    // And from the keys: Down highlights the first entry, Return takes it.
    DisplayFocus focus(harness.window());
    // Key events need the window to have the focus, so it is held for the rest of the test.
    ASSERT_TRUE(focus.hold());
    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenuButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("periodMenu_false"); }));
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(20);
    // The highlight is checked before Return, so a failure tells whether moving or choosing went
    // wrong.
    EXPECT_TRUE(harness.item(QStringLiteral("periodMenu_false"))->property("highlighted").toBool());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_TRUE(harness.settleUntil([&] { return harness.text("periodName") == QStringLiteral("Daily"); }));
    EXPECT_FALSE(harness.isShown("periodMenu"));
}

// The whole walk is done for both week starts, each with a screen of its own, because the column
// of every day depends on that setting. The picked day is followed as far as the date in the
// request.
TEST_F(ViewFixture, DatePickerPutsTheDaysUnderTheirWeekdaysAndLoadsThePickedDay)
{
    for (const char* weekStart : {"Sunday", "Monday"}) {
        SCOPED_TRACE(weekStart);
        const bool sunday = QLatin1String(weekStart) == QLatin1String("Sunday");
        // The setting is written before the screen loads, so the picker is built with it from the
        // start.
        Settings::weekStartsOn().write(QString::fromLatin1(weekStart));
        optIn();
        client.script("get_trodboard", QJsonValue(sampleBoard(me)));
        QmlHarness harness;
        ASSERT_TRUE(harness.load(screenUrl, properties()));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("dateButton") && !manager->isLoading(); }));
        ASSERT_TRUE(harness.tap(QStringLiteral("dateButton")));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("pickerGrid"); }));
        harness.settle(400);
        EXPECT_EQ(harness.text("pickerMonthTitle"), QStringLiteral("March 2025"));
        const QStringList header = shownTexts(harness, QStringLiteral("pickerWeekday"));
        // The letters alone do not tell Tuesday from Thursday or Saturday from Sunday, so the
        // order of the whole row is compared.
        EXPECT_EQ(header, sunday ? (QStringList{"S", "M", "T", "W", "T", "F", "S"})
                                 : (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
        // Each day under the header's column of its weekday: 1 March 2025 is a Saturday.
        const QList<QQuickItem*> columns = shown(harness, QStringLiteral("pickerWeekday"));
        ASSERT_EQ(columns.size(), 7);
        QList<QQuickItem*> days = shown(harness, QStringLiteral("pickerDayNumber"));
        ASSERT_EQ(days.size(), 31);
        // Saturday is the seventh column when weeks start on Sunday and the sixth when they start
        // on Monday, which leaves 6 or 5 empty cells before the 1st.
        const int blanks = sunday ? 6 : 5;
        for (QQuickItem* day : days) {
            const int number = day->property("text").toInt();
            // With 6 blanks, day 1 falls in column (6 + 0) % 7 = 6 and day 9 in (6 + 8) % 7 = 0, a
            // Sunday. With 5 blanks the same day 9 gives 13 % 7 = 6, again the Sunday column.
            const QRectF column = QmlHarness::sceneRect(columns.at((blanks + number - 1) % 7));
            // Centres are compared, with 1.5 units allowed for rounding, because numbers of one
            // and two digits have different widths.
            EXPECT_NEAR(QmlHarness::sceneRect(day).center().x(), column.center().x(), 1.5) << "day " << number;
        }
        harness.resize({1200, 900});
        harness.settle(400);
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_datePicker_%1").arg(weekStart), 200));
        harness.resize({393, 852});
        harness.settle(400);
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_datePicker_%1_compact").arg(weekStart), 200));

        // Today's later days cannot be picked; an earlier one can, and Done loads it. (A change of width made
        // the picker anew.)
        days = shown(harness, QStringLiteral("pickerDayNumber"));
        // The day items were fetched anew above, since the pointers from before the resize belong
        // to a picker that is gone.
        ASSERT_EQ(days.size(), 31);
        for (QQuickItem* day : days) {
            const int number = day->property("text").toInt();
            // The number is a text inside the cell, and it is the cell that is enabled or not.
            // Today, the 9th, is itself still a valid choice.
            EXPECT_EQ(day->parentItem()->isEnabled(), number <= 9) << "day " << number;
        }
        // (Another day each round: a past day's board, once loaded, comes from memory.)
        const int picked = sunday ? 4 : 3;
        // The cells share one object name, so the wanted day is found by its number and then
        // clicked at its place on the screen.
        const auto chosen = std::find_if(days.begin(), days.end(),
                                         [&](QQuickItem* day) { return day->property("text").toInt() == picked; });
        ASSERT_NE(chosen, days.end());
        const QPointF at = QmlHarness::sceneRect(*chosen).center();
        QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        harness.settle(50);
        client.script("get_trodboard", QJsonValue(sampleBoard(me)));
        // The count is noted before Done is pressed, so only a request that follows the choice can
        // end the wait below.
        const int loads = client.count("get_trodboard");
        ASSERT_TRUE(press(harness, QStringLiteral("datePickerDone")));
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("pickerGrid"); }));
        EXPECT_EQ(harness.text("shortDate"), QStringLiteral("Mar %1").arg(picked));
        ASSERT_TRUE(harness.settleUntil([&] { return client.count("get_trodboard") > loads; }));
        // The request must carry the picked day with a leading zero: 4 is sent as the day "04" in
        // the first round and 3 as "03" in the second.
        EXPECT_EQ(client.requestsNamed("get_trodboard").last().params().value("p_date"),
                  QStringLiteral("2025-03-0%1").arg(picked));
        ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    }
    // The setting lives outside the fixture's screen, so it is put back for the tests that run
    // after this one.
    Settings::weekStartsOn().reset();
}

// The calendar is looked at twice: with the month's answer held, for the spinners, and with it
// delivered, for where the initials lie within their cells.
TEST_F(ViewFixture, TheWinnersCalendarShowsItsSpinnersAndKeepsTheInitialsClearOfTheDays)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QJsonArray winners;
    // Eight days have winners, with two names in turn. One of them starts with an accented letter,
    // whose mark reaches higher and is the harder case for the space in a cell.
    for (int day = 1; day <= 8; ++day) {
        // The day is padded to two digits, so 3 becomes "03" and the date stays in ISO form.
        winners.append(QJsonObject{{"date", QStringLiteral("2025-03-%1").arg(day, 2, 10, QLatin1Char('0'))},
                                   {"user_id", other.toString(QUuid::WithoutBraces)},
                                   {"display_name", day % 2 ? "Wanda" : "Émile"},
                                   {"steps", 9000},
                                   {"distance", 7}});
    }
    client.script("get_trodboard_month_winners", QJsonValue(winners));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("calendarButton") && !manager->isLoading(); }));
    // Holding starts only after the board has loaded, so the calendar's own request is the one
    // kept waiting.
    client.holdAnswers = true;
    ASSERT_TRUE(harness.tap(QStringLiteral("calendarButton")));
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("dayButton")).size() == 31; }));
    harness.settle(300);
    // While the month loads, each past day without a winner turns a spinner one can see.
    const auto spinners = shown(harness, QStringLiteral("daySpinner"));
    EXPECT_EQ(spinners.size(), 31) << "every day without a winner yet";
    const QImage loading = harness.grab();
    // The grab's corner pixel serves as the background colour, so the check does not depend on one
    // fixed shade behind the spinners.
    for (auto* spinner : spinners)
        EXPECT_GT(pixelsApart(loading, QmlHarness::sceneRect(spinner), loading.pixel(0, 0)), 12);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_calendar_loading_compact"), 100));
    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return shown(harness, QStringLiteral("winnerInitial")).size() == 8; }));
    // All spinners must be gone, on the days without a winner too, as an answer that names nobody
    // for a day is still an answer.
    EXPECT_EQ(shown(harness, QStringLiteral("daySpinner")).size(), 0);
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        harness.resize(size);
        harness.settle(300);
        SCOPED_TRACE(size.width());
        for (QQuickItem* cell : shown(harness, QStringLiteral("dayCell"))) {
            // The search starts at the cell, because every cell holds an initial and a badge of
            // the same names.
            auto* initial = cell->findChild<QQuickItem*>(QStringLiteral("winnerInitial"));
            auto* badge = cell->findChild<QQuickItem*>(QStringLiteral("dayBadge"));
            ASSERT_TRUE(initial && badge);
            // Days without a winner keep a hidden initial, whose place means nothing.
            if (!QmlHarness::isShown(initial))
                continue;
            // The glyph's own box, inside the text's line.
            const QRectF glyph = QmlHarness::sceneRect(initial).adjusted(0, 3, 0, -3);
            // Three units were cut from the top and bottom of the line's box, so a box 20 high
            // counts as 14. Without that, empty line space would be taken for an overlap.
            EXPECT_FALSE(glyph.intersects(QmlHarness::sceneRect(badge)))
                << "the day's number covers the winner's initial";
            // The initial must also stay inside its own cell, so it cannot have been kept off the
            // number by being pushed into a neighbour.
            EXPECT_TRUE(QmlHarness::sceneRect(cell).contains(glyph));
        }
    }
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_calendar_winners_regular"), 100));
    harness.resize({393, 852});
    harness.settle(300);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_calendar_winners_compact"), 100));
}

// The field is driven with real key events, so that filtering, notes and the confirm button are
// tested together. The note always speaks about the last key, which is why it comes and goes
// between the steps.
TEST_F(ViewFixture, TheInviteFieldTakesOnlyACodeSaysWhyAndShowsItsPlaceholder)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    model(harness)->requestJoinGroup();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("joinGroupAlertCard"); }));
    // The pointer is kept for the whole test and used again after the alert has closed and
    // reopened, so the field is expected to be the same object then.
    auto* field = harness.item(QStringLiteral("joinGroupAlertField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    // The placeholder shows in the focused, centred field.
    EXPECT_TRUE(harness.isShown("joinGroupAlertPlaceholder"));
    EXPECT_EQ(harness.text("joinGroupAlertPlaceholder"), QStringLiteral("XXXX"));
    const QImage empty = harness.grab();
    // Four units are cut off on each side, so the field's frame cannot be mistaken for the
    // placeholder.
    EXPECT_GT(
        pixelsApart(empty, harness.sceneRect(QStringLiteral("joinGroupAlertField")).adjusted(4, 4, -4, -4), Qt::white),
        30)
        << "the placeholder is drawn";
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_joinAlert_empty"), 100));

    // A 1 and a 0 are refused, and the alert says why.
    for (const char key : std::string("ab10x"))
        QTest::keyClick(harness.window(), key);
    harness.settle(50);
    // Of the five keys "ab10x", the letters are taken and raised to upper case and the two digits
    // dropped, which leaves "ABX".
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("ABX"));
    EXPECT_FALSE(harness.isShown("joinGroupAlertPlaceholder"));
    // The refusal of the 0 did set a note, but the accepted x after it must clear it.
    EXPECT_FALSE(harness.isShown("joinGroupAlertNote")) << "the last key was taken: no note";
    EXPECT_FALSE(harness.item(QStringLiteral("joinGroupAlertConfirm"))->isEnabled()) << "three characters";
    // Return with three characters sends nothing and says what is missing.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(50);
    EXPECT_TRUE(harness.isShown("joinGroupAlertCard"));
    // The key does nothing while the code is short, so the alert stays open and the note gives the
    // reason.
    EXPECT_EQ(harness.text("joinGroupAlertNote"), InviteCodeValidator::incompleteNote());
    EXPECT_EQ(client.count("join_trodboard_group"), 0);
    QTest::keyClick(harness.window(), Qt::Key_1);
    harness.settle(50);
    // The new refusal replaces the earlier note, so the one on show names the alphabet and no
    // longer the length.
    EXPECT_EQ(harness.text("joinGroupAlertNote"), InviteCodeValidator::alphabetNote());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_joinAlert_refused"), 100));
    // The fourth, typed in lower case, makes a whole code.
    QTest::keyClick(harness.window(), 'q');
    harness.settle(50);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("ABXQ"));
    EXPECT_FALSE(harness.isShown("joinGroupAlertNote"));
    EXPECT_TRUE(harness.item(QStringLiteral("joinGroupAlertConfirm"))->isEnabled());
    // K is a letter the code could hold, but the field is full. It must be refused for length,
    // with the four characters left as they were.
    QTest::keyClick(harness.window(), Qt::Key_K);
    harness.settle(50);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("ABXQ"));
    EXPECT_EQ(harness.text("joinGroupAlertNote"), InviteCodeValidator::lengthNote());

    // A whole code goes; an unknown one is named as such.
    client.script("join_trodboard_group", FakeBackendClient::error(backend::BackendError::Kind::notFound, {},
                                                                   QStringLiteral("group_not_found")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("errorAlertCard"); }));
    // The entry alert has to close before the error is shown, so that the two do not lie over each
    // other.
    EXPECT_FALSE(harness.isShown("joinGroupAlertCard"));
    // The code goes out in upper case as the field shows it, although it was typed in lower case.
    EXPECT_EQ(client.requestsNamed("join_trodboard_group").first().params(), (QJsonObject{{"p_invite_code", "ABXQ"}}));
    EXPECT_EQ(harness.text("errorAlertMessage"), QStringLiteral("No group found with that code."));
    ASSERT_TRUE(harness.tap(QStringLiteral("errorOk")));
    // Opened again, the field is empty, its placeholder and no note on show.
    model(harness)->requestJoinGroup();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("joinGroupAlertCard"); }));
    // The refused code must not come back on reopening. An emptied field brings back the
    // placeholder and drops the note.
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_TRUE(harness.isShown("joinGroupAlertPlaceholder"));
    EXPECT_FALSE(harness.isShown("joinGroupAlertNote"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("joinGroupAlertCard"); }));
}

// The risk tested is a new title over old rows. The new group's board request is held, so the
// moment between creation and the first answer can be examined.
TEST_F(ViewFixture, RightAfterGroupCreatedTheListShowsNoneOfThePreviousGroupsMembers)
{
    optIn();
    // A group with seven rows is on show first; without its rows there would be nothing that could
    // wrongly remain.
    showGroup(client, *manager, sampleBoard(me), QStringLiteral("Run club"), QStringLiteral("RC2K"));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    EXPECT_TRUE(shownTexts(harness, QStringLiteral("entryName")).contains(QStringLiteral("Emma")));

    const QUuid created = QUuid::createUuid();
    // All answers for the new group are scripted in advance, because creating it sets off the
    // whole chain of create, list and board.
    client.script(
        "create_trodboard_group",
        QJsonValue(QJsonArray{QJsonObject{{"id", created.toString(QUuid::WithoutBraces)}, {"invite_code", "NW7Q"}}}));
    client.script("list_my_trodboard_groups",
                  QJsonValue(QJsonArray{groupRow(created, QStringLiteral("New walkers"), QStringLiteral("NW7Q"))}));
    client.script("get_trodboard", QJsonValue(QJsonArray{boardRow(1, me, 4200, "Liam")}));
    client.holdAnswers = true;
    model(harness)->createGroup(QStringLiteral("New walkers"));
    // The held answers are released by name in the order they are asked for. The board's request
    // is left out, so the new group is known while its rows are not.
    ASSERT_TRUE(harness.settleUntil([&] { return client.release(QStringLiteral("create_trodboard_group")); }));
    ASSERT_TRUE(harness.settleUntil([&] { return client.release(QStringLiteral("list_my_trodboard_groups")); }));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("groupCreatedAlertCard"); }));
    harness.settle(300);
    // Under the alert: the new group's title over its own board loading, none of the run club's rows.
    EXPECT_EQ(harness.text("boardTitle"), QStringLiteral("New walkers"));
    // No name may be visible, and the skeleton stands in their place, unlike a reload of the same
    // board, which keeps its rows.
    EXPECT_TRUE(shownTexts(harness, QStringLiteral("entryName")).isEmpty());
    EXPECT_TRUE(harness.isShown("skeletonCard"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_groupCreated"), 100));
    client.holdAnswers = false;
    while (client.release())
        harness.settle(20);
    ASSERT_TRUE(harness.settleUntil([&] { return shownTexts(harness, QStringLiteral("entryName")).size() == 1; }));
    // One row, the creator's own, is what the new group's answer holds.
    EXPECT_EQ(shownTexts(harness, QStringLiteral("entryName")), QStringList{QStringLiteral("Liam (You)")});
    ASSERT_TRUE(harness.tap(QStringLiteral("groupCreatedOk")));
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("groupCreatedAlertCard"); }));
    ASSERT_TRUE(harness.settleUntil([&] { return !manager->isLoading(); }));
    // The names are checked again after the alert is closed and loading has ended, so a late
    // answer for the old group would be noticed.
    EXPECT_EQ(shownTexts(harness, QStringLiteral("entryName")), QStringList{QStringLiteral("Liam (You)")});
}

// A full page of a hundred rows leaves the user off the list. Their own row then comes from a
// request of its own and is pinned between the list and the controls.
TEST_F(ViewFixture, BelowAFullWorldBoardTheUsersOwnPlaceIsPinnedWithItsRank)
{
    optIn();
    QJsonArray page;
    // Steps fall by 97 a row, from 30,000 down to 30,000 - 97 * 99 = 20,397, so the user's 7,650
    // fits a rank below the page.
    for (int i = 0; i < 100; ++i)
        page.append(boardRow(i + 1, QUuid::createUuid(), 30000 - 97 * i, i % 2 ? "Kenji" : "Sofia"));
    QJsonObject own = boardRow(114, me, 7650, "Liam");
    own.insert(QStringLiteral("country_code"), QStringLiteral("se"));
    client.script("get_trodboard", QJsonValue(page));
    // The own row is a separate answer, and its rank of 114 is taken as sent: it cannot be counted
    // from the hundred rows on the page.
    client.script("get_trodboard_own_row", QJsonValue(QJsonArray{own}));
    QmlHarness harness;
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("ownRow") && !manager->isLoading(); }));
    harness.settle(400);
    auto* ownRow = harness.item(QStringLiteral("ownRow"));
    ASSERT_TRUE(ownRow);
    // The search starts at the pinned row, since the rows of the list use the same object names.
    EXPECT_EQ(ownRow->findChild<QQuickItem*>(QStringLiteral("entryRank"))->property("text").toString(),
              QStringLiteral("114"));
    EXPECT_EQ(ownRow->findChild<QQuickItem*>(QStringLiteral("entryName"))->property("text").toString(),
              QStringLiteral("Liam (You)"));
    EXPECT_EQ(ownRow->findChild<QQuickItem*>(QStringLiteral("entryFigure"))->property("text").toString(),
              QStringLiteral("7,650"));
    // The pinned row is read out as one phrase of rank, name and figure, in that order.
    EXPECT_EQ(QmlHarness::accessibleName(ownRow), QStringLiteral("114, Liam (You), 7,650"));
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        harness.resize(size);
        harness.settle(300);
        const QRectF pinned = harness.sceneRect(QStringLiteral("ownPlace"));
        const QRectF bar = harness.sceneRect(QStringLiteral("controlsBar"));
        EXPECT_LT(pinned.bottom(), bar.top()) << "above the controls";
        // The top must lie in the lowest 200 units: below 652 in the window 852 high and below 700
        // in the one 900 high.
        EXPECT_GT(pinned.top(), size.height() - 200) << "at the foot of the list";
        EXPECT_TRUE(harness.grabPngLightAndDark(
            QStringLiteral("Trodboard_ownPlace_%1").arg(size.width() == 393 ? "compact" : "regular"), 100));
        // At the list's end, the hundredth row shows above the pinned place, not under it.
        auto* list = qobject_cast<QQuickItem*>(harness.find(QStringLiteral("boardScroll")));
        ASSERT_TRUE(list);
        // The list's own method is called by name, which reaches the end exactly without imitating
        // a flick.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        harness.settle(300);
        QQuickItem* last = nullptr;
        // The hundredth row is looked up after scrolling, as a list view makes its delegates
        // around the visible part. It is known by its rank's text.
        for (QQuickItem* row : itemsOf(harness, QStringLiteral("entryRank"))) {
            if (row->property("text").toString() == QLatin1String("100"))
                last = row;
        }
        ASSERT_TRUE(last);
        // The rank's parent is measured, not the text alone. Its lower edge may touch the pinned
        // place but not go under it.
        EXPECT_LE(QmlHarness::sceneRect(last->parentItem()).bottom(), pinned.top());
        EXPECT_TRUE(harness.grabPngLightAndDark(
            QStringLiteral("Trodboard_ownPlace_end_%1").arg(size.width() == 393 ? "compact" : "regular"), 100));
        // The list goes back to its start, so the second width begins from the same position as
        // the first.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    }
}

namespace {
// A Qt message handler is a plain function and can capture nothing, so the list it fills is
// reached through this pointer. It is null whenever no test is collecting.
QStringList* g_qtMessages = nullptr;
void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // A message that comes while nobody collects is dropped, which also covers the moments around
    // installing and removing the handler.
    if (g_qtMessages)
        g_qtMessages->append(message);
}
} // namespace

// The manager outlives the first screen and keeps its rows, so the second screen finds its model
// filled while the list is still being built. Qt reports a delegate it could not create only as a
// message, hence the handler.
TEST_F(ViewFixture, ABoardOpenedAgainOverLoadedRowsMakesThemAllWithoutARefusedRow)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    {
        // The first screen lives in a block of its own, so it is wholly destroyed before the
        // second is made.
        QmlHarness first;
        ASSERT_TRUE(first.load(screenUrl, properties()));
        ASSERT_TRUE(first.settleUntil([&] { return first.findAll("entryRow").size() == 7 && !manager->isLoading(); }));
    }
    // Opened again: the rows are there before the list is.
    QStringList messages;
    // The pointer is set before the handler is installed, so the very first message already has a
    // place to go.
    g_qtMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    {
        // The second screen is wide from the start, and it is closed inside the block, so messages
        // from its destruction are collected too.
        QmlHarness again({1200, 900});
        ASSERT_TRUE(again.load(screenUrl, properties()));
        EXPECT_TRUE(again.settleUntil([&] { return shown(again, QStringLiteral("entryRow")).size() == 7; }));
        again.settle(300);
    }
    // The handler is removed first and the pointer cleared next, both before the local list goes
    // out of scope.
    qInstallMessageHandler(previous);
    g_qtMessages = nullptr;
    // Only this one message counts as a failure, and all those collected are printed with it to
    // show what came before.
    EXPECT_TRUE(messages.filter(QStringLiteral("Cannot create new component instance")).isEmpty())
        << messages.join(u'\n').toStdString();
}

TEST_F(ViewFixture, InsideItsOwnPresentationTheBoardKeepsItsSheetsUpAcrossAChangeOfWidth)
{
    // The board as the home tab presents it, a cover when compact and a sheet when wide, with one of its own
    // sheets or alerts up over it; each walk goes wide and back twice.
    struct Case
    {
        // The name is for the trace of a failed case, and it also picks the one case that is
        // photographed at the end.
        const char* name;
        // Each case brings its sheet up its own way, either by setting a property on the board's
        // view or by pressing a button, so both arguments are offered.
        std::function<void(QmlHarness&, QObject* view)> open;
        // The object name of what must be on show afterwards, and must stay the same object
        // through every resize.
        const char* shows;
    };
    const QUuid group = QUuid::createUuid();
    const Case cases[] = {
        {"manage group", [&](QmlHarness&, QObject* view) { view->setProperty("managedGroup", uuidText(group)); },
         "manageGroupView"},
        {"date picker",
         [](QmlHarness& harness, QObject*) { ASSERT_TRUE(press(harness, QStringLiteral("dateButton"))); },
         "pickerGrid"},
        {"invite", [](QmlHarness&, QObject* view) { view->setProperty("pendingInviteCode", QStringLiteral("pk7q")); },
         "groupInviteSheet"},
        {"join", [](QmlHarness&, QObject* view) { view->setProperty("showJoinGroupAlert", true); },
         "joinGroupAlertCard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again with its own answers and a new harness, so a sheet left open by
        // one cannot affect the next.
        optIn();
        client.script(
            "list_my_trodboard_groups",
            QJsonValue(QJsonArray{groupRow(group, QStringLiteral("Morning walkers"), QStringLiteral("QW3E"))}));
        client.scriptJson("list_trodboard_group_members",
                          R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","display_name":"Me","is_admin":true,
                               "joined_at":"2025-03-01T08:00:00Z","country_code":"se"}])");
        client.script("get_trodboard", QJsonValue(sampleBoard(me)));
        client.scriptJson("get_trodboard_group_preview",
                          R"([{"id":"7e3f0a9c-1b2d-4e5f-8a9b-0c1d2e3f4a5b","name":"Sunday Walks","member_count":12,
                               "admin_first_name":"Kenji"}])");
        QmlHarness harness({393, 852});
        // The board is wrapped in the presentation by a small QML source, because loading the
        // screen directly would leave out the very part that changes between cover and sheet.
        ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.Presentation
import Vexlo.Leaderboard
Item {
    id: root
    property TrodboardScreenServices services
    AdaptivePresentation {
        objectName: "boardPresentation"
        isPresented: true
        content: TrodboardView { services: root.services }
    }
})",
                                       properties()));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("dateButton") && !manager->isLoading(); }));
        // A guarded pointer turns null when its object is destroyed, so it can tell a surviving
        // board from a new one with the same name.
        const QPointer<QObject> view = harness.find(QStringLiteral("trodboardView"));
        ASSERT_FALSE(view.isNull());
        // A failed assertion inside the lambda only leaves the lambda, so the wait that follows is
        // what stops the test if nothing came up.
        c.open(harness, view);
        ASSERT_TRUE(harness.settleUntil([&] { return !shown(harness, QString::fromLatin1(c.shows)).isEmpty(); }));
        harness.settle(500);
        // The sheet is guarded in the same way. Looking it up again after each resize would find a
        // rebuilt one and hide the loss.
        const QPointer<QQuickItem> up = shown(harness, QString::fromLatin1(c.shows)).first();
        // The window starts compact, so the sizes give wide, compact, wide, compact: four changes,
        // with each direction taken twice.
        for (const QSize size : {QSize(1200, 900), QSize(393, 852), QSize(1200, 900), QSize(393, 852)}) {
            SCOPED_TRACE(size.width());
            harness.resize(size);
            harness.settle(800);
            ASSERT_FALSE(view.isNull()) << "the board was made afresh";
            ASSERT_FALSE(up.isNull()) << "what the board presented went with it";
            // Surviving is not enough, as an object can be kept and hidden; it must still be
            // visible after the change.
            EXPECT_TRUE(QmlHarness::isShown(up));
            // This confirms that the presentation really changed its form: 393 is below 700 and
            // gives the cover, 1200 gives the sheet.
            EXPECT_EQ(harness.find(QStringLiteral("boardPresentation"))->property("coverShown").toBool(),
                      size.width() < 700);
        }
        // The wrapper makes this a comparison of contents; two plain character pointers would be
        // compared by address.
        if (QByteArray(c.name) == "manage group") {
            EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_manageGroup_afterResize"), 200));
        }
    }
}

// A scrolling list that is not clipped paints its rows past the sheet's foot. That is found by
// comparing two pixels at the same height, one under the sheet and one well to its side.
TEST_F(ViewFixture, WorldStatsInTheWideSheetDrawNothingBelowItsEdge)
{
    optIn();
    client.script("get_trodboard", QJsonValue(sampleBoard(me)));
    // Twelve countries make the list long enough to matter at the sheet's edge, and the same
    // number is waited for below.
    client.script("get_top_countries", QJsonValue(twelveCountries()));
    QmlHarness harness({1200, 900});
    ASSERT_TRUE(harness.load(screenUrl, properties()));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("actionsMenuButton") && !manager->isLoading(); }));
    // The sheet is opened, closed and opened once more, so the second showing is held to the same
    // rule as the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(harness.tap(QStringLiteral("actionsMenuButton")));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("actionsMenu_worldStats"); }));
        ASSERT_TRUE(harness.tap(QStringLiteral("actionsMenu_worldStats")));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("countryRow").size() == 12; }));
        harness.settle(500);
        const QRectF sheet = harness.sceneRect(QStringLiteral("worldStatsScroll"));
        // The window is 900 high, so a bottom edge under 880 leaves room for the samples taken 12
        // units below it.
        ASSERT_LT(sheet.bottom(), 880) << "a sheet, not the whole window";
        const QImage image = harness.grab();
        // Under the sheet's foot lies the dimmed board, the same colour all along; a country's row drawn there
        // would be its card's white.
        const qreal ratio = image.devicePixelRatio();
        // Both samples lie 12 units under the edge, scaled to device pixels: with the edge at 800
        // and a ratio of 2, that is row 1624.
        const QRgb below = image.pixel(QPointF(sheet.center().x() * ratio, (sheet.bottom() + 12) * ratio).toPoint());
        const QRgb beside = image.pixel(QPointF(40 * ratio, (sheet.bottom() + 12) * ratio).toPoint());
        // The colours are compared with each other and not with a fixed shade, so the strength of
        // the dimming does not matter.
        EXPECT_LT(distance(below, QColor(beside)), 12) << "the sheet's rows run out below its edge";
        if (round == 0) {
            EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Trodboard_worldStats_regular"), 100));
        }
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        // The rows must be gone before the next round, or its wait for twelve could be met by
        // those of the closing sheet.
        ASSERT_TRUE(harness.settleUntil([&] { return harness.findAll("countryRow").isEmpty(); }));
    }
}
