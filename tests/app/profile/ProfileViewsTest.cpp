// The profile's screens as a person sees them: the settings card signed out and in, the editor's save, the
// country picker, the board's rows and its form, and the app icon chooser; grabbed light and dark, compact and
// regular.
#include "app/profile/AppIconSwitcher.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/profile/ProfileManager.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/app/profile/ScriptedProfileEnvironment.h"
#include "tests/support/Drain.h"
#include "tests/support/FakeBackendClient.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Loads the profile screens and the toolbar avatar into a harness window, drives them with
// property writes, taps and keys, and checks what they show, which signals they emit and what the
// fake backend received. The fixture fixes the clock, resets the settings and sends XDG_DATA_HOME
// to a temporary directory; start() then builds a ProfileManager over the fake backend, signed in
// when it is given a profile row. Board tests fill the backend's feature_request table before they
// load the view, because the rows are read from there. The icon tests bring their own switcher and
// need neither manager nor backend. Objects handed to QML are raw pointers, so a harness has to go
// before the manager, board or switcher that it shows.
Q_IMPORT_QML_PLUGIN(Vexlo_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using vexlo::test::QmlHarness;

namespace {

// Ends in a slash, so a view's file name can be appended directly.
const QString base = QStringLiteral("qrc:/qt/qml/Vexlo/Profile/");
// The one moment these tests run at: the session expires 3600 seconds after it, and feature
// requests are dated back from it in hours.
const QDateTime now(QDate(2027, 1, 2), QTime(9, 0), QTimeZone::utc());
// Used for the session's user and for the id of the profile row, so both describe the same person.
const QString userId = QStringLiteral("6F1C1E9A-4B59-4E0E-9F7A-0D3F5A1B2C3D");

// Grabs the current state at both window sizes, light and dark, and leaves the window at 393 by
// 852 whatever size it had before. Steps after a call therefore run in the compact layout.
void grabAll(QmlHarness& harness, const QString& name)
{
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        harness.resize(size);
        // The layout gets time to follow the new size before the picture is taken.
        harness.settle(400);
        // The suffix hangs on the width alone: "ProfileEditor" gives ProfileEditor_compact at 393
        // and ProfileEditor_regular at 1024. A change to the sizes above has to change this test
        // too.
        const QString sized = name + (size.width() == 393 ? QStringLiteral("_compact") : QStringLiteral("_regular"));
        EXPECT_TRUE(harness.grabPngLightAndDark(sized, 300)) << sized.toStdString();
    }
    harness.resize({393, 852});
}

/// The app icon chooser over an icon entry of its own.
struct IconChooser
{
    ui::AlternateAppIcon icons{QStringLiteral("[Desktop Entry]\nName=Vexlo\nIcon=vexlo\n"),
                               QStringLiteral("vexlo.desktop"), QStringLiteral("vexlo")};
    // Declared after the icon entry it works on: members are built in this order and destroyed in
    // reverse, so the entry exists for the switcher's whole life.
    AppIconSwitcher switcher{icons, {}};

    // The view gets a plain pointer to the switcher, so the chooser has to be declared before the
    // harness in a test; the harness is then destroyed first.
    bool load(QmlHarness& harness)
    {
        return harness.load(QUrl(base + "AppIconSelectorView.qml"),
                            {{QStringLiteral("switcher"), QVariant::fromValue(static_cast<QObject*>(&switcher))}});
    }
};

// Holds the state the screens run on and puts the process-wide parts of it, the clock, the
// settings and XDG_DATA_HOME, back in order between tests.
class ProfileViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::install(std::make_shared<FixedClock>(now));
        // Settings are shared by the process, so they are reset here as well as in TearDown; a
        // value left by some other test cannot change what a screen shows.
        for (const auto* key : Settings::allKeys())
            key->reset();
        // A new UUID in the name gives each test an empty suite, so votes stored by one test or an
        // earlier run never appear in another.
        votes = DefaultsSuite::named(QStringLiteral("profile-views-") + QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_NE(votes, nullptr);
        board = std::make_unique<FeatureRequestBoard>(backend, *votes);
        ASSERT_TRUE(dataHome.isValid());
        // Read before the next line overwrites it, since TearDown needs the old value.
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }
    void TearDown() override
    {
        // The manager goes first, while the fixed clock, the settings and the temporary data
        // directory it ran with are still in place.
        manager.reset();
        qputenv("XDG_DATA_HOME", previousDataHome);
        for (const auto* key : Settings::allKeys())
            key->reset();
        // Takes the fixed clock out again so that it does not outlive the test that installed it.
        Clock::install(nullptr);
    }

    /// The manager after its start-up restore; signed in with `row` when there is one.
    void start(std::optional<QJsonObject> row)
    {
        // Without a row the backend is left as it stands, and a session from an earlier call
        // stays. A test that wants both states has to start signed out first.
        if (row) {
            // The expiry lies an hour after the fixed time, so the session is still valid when the
            // manager restores it. The address given here is the one the card, the editor and the
            // form are expected to show.
            backend.session = backend::Session{QStringLiteral("access"), QStringLiteral("refresh"), now.addSecs(3600),
                                               QUuid::fromString(userId), QStringLiteral("ann@example.org")};
            backend.tables[QStringLiteral("profiles")] = QJsonArray{*row};
        }
        environment.backend = &backend;
        // An empty region keeps the machine's own locale out of the result, so the country on
        // screen can be checked against the row.
        environment.regionCode = [] { return QString(); };
        // A second call replaces the manager and destroys the old one, so a harness that still
        // shows the old one must be gone by then.
        manager = std::make_unique<ProfileManager>(environment);
        // The restore runs through the main thread's queue, so the signed-in state means nothing
        // until that has been drained.
        ASSERT_TRUE(vexlo::testing::drainMainThread(8));
        // A failed ASSERT here leaves only this helper, not the test that called it; the test goes
        // on and reports its own failures after this one.
        ASSERT_EQ(manager->isSignedIn(), row.has_value());
    }
    // Call it after start(), as the manager is null before that. The pointer in the map is good
    // only until the next start() or TearDown.
    QVariantMap withManager() const
    {
        return {{QStringLiteral("profileManager"), QVariant::fromValue(static_cast<QObject*>(manager.get()))}};
    }
    // Adds one row to the table the board loads from, so it has to run before the view is loaded.
    // The parameter votes is a count and hides the fixture's member of the same name, which is the
    // store of the person's own votes.
    void putRequest(const char* id, const char* status, qint64 hoursAgo, qint64 votes,
                    std::optional<QString> response = std::nullopt)
    {
        FeatureRequest r;
        r.id = QString::fromLatin1(id);
        // Ages count back from the fixed time: 2 hours gives 07:00 the same day, 30 hours gives
        // 03:00 on 1 January.
        r.createdAt = now.addSecs(-hoursAgo * 3600);
        // The tags are there on purpose, so the board test can check that text from the server is
        // not treated as markup.
        r.content = QStringLiteral("Request %1: <b>compare</b> this week's steps with last week's").arg(r.id);
        r.upvotes = votes;
        r.status = QString::fromLatin1(status);
        r.response = response;
        backend.tables[QStringLiteral("feature_request")].append(r.toJson());
    }

    // Declared before the manager and the board, which both work against it, so it is destroyed
    // after them.
    test::FakeBackendClient backend;
    test::ScriptedProfileEnvironment environment;
    std::unique_ptr<ProfileManager> manager;
    DefaultsSuite* votes = nullptr;
    std::unique_ptr<FeatureRequestBoard> board;
    // The directory and whatever was written to it are removed when the fixture is destroyed.
    QTemporaryDir dataHome;
    QByteArray previousDataHome;
};

// The name is a JSON value rather than a string so that a test can pass JSON null, a profile whose
// name has not been set.
QJsonObject annRow(const QJsonValue& name = QStringLiteral("Ann Lee"))
{
    return {{"id", userId}, {"display_name", name}, {"country_code", "DE"}};
}

// Runs the signed-out card first, because start() without a row does not clear a session left by
// the signed-in cases.
TEST_F(ProfileViewsTest, TheCardInvitesToSignInAndThenShowsTheProfile)
{
    start(std::nullopt);
    {
        // The block ends the harness before the loop's first start() destroys the manager it
        // shows.
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource("import QtQuick\nimport Vexlo.Profile\nItem { width: 361; height: 300\n"
                                       "required property ProfileManager profileManager\n"
                                       "ProfileCardView { x: 16; y: 16; width: 361; "
                                       "profileManager: parent.profileManager } }",
                                       withManager()));
        EXPECT_TRUE(harness.isShown(QStringLiteral("signedOutCard")));
        EXPECT_FALSE(harness.isShown(QStringLiteral("signedInCard")));
        EXPECT_EQ(harness.accessibleName(QStringLiteral("signInButton")), QStringLiteral("Sign in with your account"));
        grabAll(harness, QStringLiteral("ProfileCard_signedOut"));
    }
    struct Case
    {
        const char* name;
        QJsonValue displayName;
        const char* shown;
    };
    // JSON null and an empty string are different cases: QString() becomes a JSON string, so it
    // counts as a name and is shown as it is, while null brings up the prompt to set up a profile.
    const Case cases[] = {
        {"a name", QStringLiteral("Ann Lee"), "Ann Lee"},
        {"no name yet", QJsonValue(QJsonValue::Null), "Set Up Profile"},
        {"an empty name stays empty", QString(), ""},
        {"server text is never markup", QStringLiteral("<b>Ann</b>"), "<b>Ann</b>"},
    };
    for (const Case& c : cases) {
        // Drops whatever the previous case left in the tables; start() then puts in the row for
        // this one.
        backend.tables.clear();
        start(annRow(c.displayName));
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource("import QtQuick\nimport Vexlo.Profile\nItem { width: 361; height: 300\n"
                                       "required property ProfileManager profileManager\n"
                                       "ProfileCardView { x: 16; y: 16; width: 361; "
                                       "profileManager: parent.profileManager } }",
                                       withManager()));
        EXPECT_TRUE(harness.isShown(QStringLiteral("signedInCard"))) << c.name;
        EXPECT_EQ(harness.text(QStringLiteral("profileCardName")), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(harness.text(QStringLiteral("profileCardEmail")), QStringLiteral("ann@example.org")) << c.name;
        EXPECT_FALSE(harness.isShown(QStringLiteral("profileCardOffline"))) << c.name;
        // The grabs have one fixed name, so only one case may take them; a second would write
        // under the same name.
        if (QString::fromLatin1(c.name) == QLatin1String("a name"))
            grabAll(harness, QStringLiteral("ProfileCard_signedIn"));
    }
}

// Sets the name through the view's model and presses Save, first with a blank name and then with
// one that has spaces around it.
TEST_F(ProfileViewsTest, TheEditorSavesATrimmedNameAndNothingForABlankOne)
{
    start(annRow());
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "ProfileEditorView.qml"), withManager()));
    QObject* name = harness.find(QStringLiteral("nameField"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Ann Lee"));
    // The flag is the two letters of the country code as regional indicators: U+1F1E9 for D and
    // U+1F1EA for E make the flag for DE.
    EXPECT_EQ(harness.text(QStringLiteral("countryValue")), QStringLiteral("\U0001F1E9\U0001F1EA Germany"));
    EXPECT_EQ(harness.text(QStringLiteral("emailValue")), QStringLiteral("ann@example.org"));
    grabAll(harness, QStringLiteral("ProfileEditor"));

    QObject* model = harness.root()->property("model").value<QObject*>();
    ASSERT_NE(model, nullptr);
    // Forgets the requests made while signing in, so the list holds only what Save sends.
    backend.requests.clear();
    model->setProperty("displayName", QStringLiteral(" \n  "));
    ASSERT_TRUE(harness.tap(QStringLiteral("saveButton")));
    // Nothing signals that a request was not sent, so the test waits a moment to give a wrong one
    // time to appear.
    harness.settle(100);
    EXPECT_TRUE(backend.requests.isEmpty()) << "a blank name sends nothing";

    // Created after the blank save, so the one dismissal waited for below belongs to the second
    // save.
    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    model->setProperty("displayName", QStringLiteral("  Ann Walker  "));
    ASSERT_TRUE(harness.tap(QStringLiteral("saveButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed.count() == 1; }));
    // Still one request in all since the list was cleared: the blank save added none and the good
    // save sent one.
    ASSERT_EQ(backend.requests.size(), 1);
    EXPECT_EQ(backend.requests.first().body.toObject().value("display_name"), QStringLiteral("Ann Walker"));
}

TEST_F(ProfileViewsTest, TheCountryPickerSearchesNamesAndMarksTheChoice)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "CountryPickerView.qml"),
                             {{QStringLiteral("selectedCountryCode"), QStringLiteral("DE")}}));
    EXPECT_TRUE(harness.isShown(QStringLiteral("countryRemoveButton")));
    harness.root()->setProperty("searchText", QStringLiteral("ger"));
    harness.settle(100);
    const QVariantList rows = harness.root()->property("countries").toList();
    QStringList codes;
    for (const QVariant& row : rows)
        codes << row.toMap().value("code").toString();
    // The search matches anywhere in the name and keeps the order of the names: "ger" is found in
    // Algeria, Germany, Niger and Nigeria.
    EXPECT_EQ(codes, (QStringList{"DZ", "DE", "NE", "NG"}));
    int checks = 0;
    // A mark may exist in a row without being shown, so the visible ones are counted rather than
    // the objects.
    for (QObject* mark : harness.findAll(QStringLiteral("countryCheckmark")))
        checks += QmlHarness::isShown(qobject_cast<QQuickItem*>(mark)) ? 1 : 0;
    EXPECT_EQ(checks, 1) << "only Germany is marked";
    grabAll(harness, QStringLiteral("CountryPicker_search"));

    // An empty code means no country is chosen, which leaves nothing to remove.
    harness.root()->setProperty("selectedCountryCode", QString());
    harness.settle(50);
    EXPECT_FALSE(harness.isShown(QStringLiteral("countryRemoveButton")));
}

TEST_F(ProfileViewsTest, TheCountryPickerShowsICUsNamesAndFindsThemWithoutAccents)
{
    QmlHarness harness;
    ASSERT_TRUE(
        harness.load(QUrl(base + "CountryPickerView.qml"), {{QStringLiteral("selectedCountryCode"), QString()}}));
    struct Case
    {
        const char* search;
        QStringList names;
    };
    // The searches are plain ASCII and the names are not: both case and accents are ignored, so
    // "CURACAO" finds Curaçao. The names have to match to the character, including the ampersand
    // and the curly apostrophe.
    const QList<Case> cases{
        {"aland isl", {QStringLiteral("Åland Islands")}},
        {"CURACAO", {QStringLiteral("Curaçao")}},
        {"antigua", {QStringLiteral("Antigua & Barbuda")}},
        {"cote", {QStringLiteral("Côte d’Ivoire")}},
    };
    for (const Case& c : cases) {
        harness.root()->setProperty("searchText", QString::fromLatin1(c.search));
        harness.settle(50);
        QStringList names;
        for (const QVariant& row : harness.root()->property("countries").toList())
            names << row.toMap().value("name").toString();
        EXPECT_EQ(names, c.names) << c.search;
        // Checks the rows on screen as well as the model's list, so a filter that changed only the
        // data would be caught.
        int rows = 0;
        for (QObject* row : harness.findAll(QStringLiteral("countryRow")))
            rows += QmlHarness::isShown(qobject_cast<QQuickItem*>(row)) ? 1 : 0;
        EXPECT_EQ(rows, c.names.size()) << c.search;
    }
    harness.root()->setProperty("searchText", QStringLiteral("island"));
    harness.settle(50);
    grabAll(harness, QStringLiteral("CountryPicker_accents"));
}

// Covers the two ways to pick by keyboard: from the search field, where the arrows move a
// highlight while the field keeps the focus, and from the list itself. The spy is never cleared,
// so its size goes 1, 2, 3 with the picks.
TEST_F(ProfileViewsTest, TheCountryPickerHighlightsWhatTheArrowsReachAndReturnPicksIt)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "CountryPickerView.qml"),
                             {{QStringLiteral("selectedCountryCode"), QStringLiteral("DE")}}));
    harness.settle(100);
    // An item in Qt Quick has active focus only while its window has it, so the window's focus is
    // held before any key is sent or ring checked.
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QSignalSpy chosen(harness.root(), SIGNAL(chosen(QString)));

    // Tab: back, Remove, the search field, the list as one stop (its row in focus); each ringed.
    const auto stops = test::walkFocus(harness);
    EXPECT_EQ(test::stopNames(stops),
              (QStringList{"countryBackButton", "countryRemoveButton", "countrySearchField", "countryRow"}));
    for (const test::FocusStop& stop : stops)
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();

    // In the search field: no highlight until Down; Down, Down, Up lands on the second match, and Return picks it.
    QQuickItem* list = harness.item(QStringLiteral("countryList"));
    // The focus is given with the reason a Tab press would carry, as the field's ring is checked
    // further down.
    harness.item(QStringLiteral("countrySearchField"))->forceActiveFocus(Qt::TabFocusReason);
    harness.root()->setProperty("searchText", QStringLiteral("ger"));
    harness.settle(100);
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    // The index goes from -1 to 0, 1, 2 and back to 1. The matches for "ger" are DZ, DE, NE, NG,
    // so it ends on DE.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(harness.window(), key);
    harness.settle(50);
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    int highlighted = 0;
    for (QObject* mark : harness.findAll(QStringLiteral("countryHighlight")))
        highlighted += QmlHarness::isShown(qobject_cast<QQuickItem*>(mark)) ? 1 : 0;
    EXPECT_EQ(highlighted, 1) << "Down shows no highlight";
    // The highlight moves through the list, but the focus and its ring stay on the search field,
    // so typing can go on.
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("countrySearchField")));
    grabAll(harness, QStringLiteral("CountryPicker_keyboard"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("DE")) << "Return picked a match it was not on";

    // A new search starts without a highlight, and Return then picks the first match.
    harness.root()->setProperty("searchText", QStringLiteral("nor"));
    harness.settle(50);
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 2);
    // Taken from the view's own list, so the check holds whatever "nor" matches first; value(0) on
    // an empty list gives an invalid value instead of reading past the end.
    const QString firstMatch = harness.root()->property("countries").toList().value(0).toMap().value("code").toString();
    EXPECT_EQ(chosen.last().first().toString(), firstMatch);

    // In the list: End goes to the last row and scrolls to it, Home back, Page Down a page on, Space picks.
    harness.root()->setProperty("searchText", QString());
    harness.settle(50);
    list->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(50);
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    // Read from the list rather than written down, so the test does not depend on how many
    // countries there are.
    const int count = list->property("count").toInt();
    QTest::keyClick(harness.window(), Qt::Key_End);
    harness.settle(100);
    EXPECT_EQ(list->property("currentIndex").toInt(), count - 1);
    EXPECT_TRUE(test::isInView(list->property("currentItem").value<QQuickItem*>()));
    // Home comes first because Page Down has nowhere to go from the last row.
    QTest::keyClick(harness.window(), Qt::Key_Home);
    QTest::keyClick(harness.window(), Qt::Key_PageDown);
    harness.settle(100);
    const int paged = list->property("currentIndex").toInt();
    // How far a page goes depends on the height of the list, so only a lower bound is checked; the
    // index itself is kept to compare with the country that Space picks.
    EXPECT_GT(paged, 5);
    EXPECT_TRUE(test::isInView(list->property("currentItem").value<QQuickItem*>()));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen.last().first().toString(),
              harness.root()->property("countries").toList().value(paged).toMap().value("code").toString());
}

// Four requests are open and two finished. The finished ones sit folded under a header with their
// count until it is tapped.
TEST_F(ProfileViewsTest, TheBoardShowsOpenRequestsThenTheFinishedOnes)
{
    start(annRow());
    putRequest("A", "pending", 2, 12);
    putRequest("B", "inprogress", 30, 31, QStringLiteral("We're on it: the chart lands next month."));
    putRequest("C", "accepted", 80, 7);
    // This status is not one the board knows. The request is still shown among the open ones, with
    // the badge "Unknown".
    putRequest("D", "later", 200, 3);
    putRequest("E", "done", 900, 44, QStringLiteral("Shipped in 1.30."));
    putRequest("F", "rejected", 1200, 2);
    // Stored before the view loads: the person has already voted for B, which is open, and E,
    // which is finished.
    UpvotedRequests::write(*votes, {QStringLiteral("B"), QStringLiteral("E")});
    QmlHarness harness;
    QVariantMap inputs = withManager();
    inputs.insert(QStringLiteral("board"), QVariant::fromValue(static_cast<QObject*>(board.get())));
    ASSERT_TRUE(harness.load(QUrl(base + "AllFeatureRequestsView.qml"), inputs));
    ASSERT_TRUE(harness.settleUntil([&] { return board->hasLoaded(); }));
    // Having loaded covers the data only; the rows need a little longer to be created and laid
    // out.
    harness.settle(200);
    EXPECT_EQ(harness.findAll(QStringLiteral("featureRequestRow")).size(), 4) << "the finished ones start folded";
    EXPECT_EQ(harness.text(QStringLiteral("archivedCount")), QStringLiteral("2"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("boardEmpty")));
    grabAll(harness, QStringLiteral("FeatureRequestBoard"));

    QObject* scroll = harness.find(QStringLiteral("sheetScroll"));
    ASSERT_NE(scroll, nullptr);
    // The content height less the visible height is the furthest scroll position. The header has
    // to be in view there for the tap to reach it.
    scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->property("height").toReal());
    harness.settle(100);
    ASSERT_TRUE(harness.tap(QStringLiteral("archivedHeader")));
    harness.settle(300);
    const QList<QObject*> rows = harness.findAll(QStringLiteral("featureRequestRow"));
    ASSERT_EQ(rows.size(), 6);
    QStringList badges;
    QList<bool> enabled;
    for (QObject* button : harness.findAll(QStringLiteral("upvoteButton")))
        enabled << button->property("enabled").toBool();
    for (QObject* badge : harness.findAll(QStringLiteral("statusText")))
        badges << badge->property("text").toString();
    // The badges come in the order A to F, newest first within each part. Votes play no part in
    // it: the open ones have 12, 31, 7 and 3.
    EXPECT_EQ(badges, (QStringList{"Pending", "In Progress", "Accepted", "Unknown", "Done", "Rejected"}));
    // The buttons run in the same order as the badges, so the two disabled ones are Done and
    // Rejected. B stays enabled although it has been voted for.
    EXPECT_EQ(enabled, (QList<bool>{true, true, true, true, false, false})) << "finished requests take no votes";
    QStringList voteLabels;
    for (QObject* button : harness.findAll(QStringLiteral("upvoteButton")))
        voteLabels << QmlHarness::accessibleName(qobject_cast<QQuickItem*>(button));
    // First and last are A and F, neither of which is in the stored votes, so both labels offer an
    // upvote.
    EXPECT_EQ(voteLabels.first(), QStringLiteral("Upvote, 12 votes"));
    EXPECT_EQ(voteLabels.last(), QStringLiteral("Upvote, 2 votes"));
    for (QObject* content : harness.findAll(QStringLiteral("requestContent")))
        EXPECT_TRUE(content->property("text").toString().contains(QStringLiteral("<b>compare</b>")))
            << "server text shows as it is, never as markup";
    grabAll(harness, QStringLiteral("FeatureRequestBoard_complete"));
}

TEST_F(ProfileViewsTest, TheFormCountsWordsAndOffersTheProfilesEmail)
{
    start(annRow());
    QmlHarness harness;
    QVariantMap inputs = withManager();
    inputs.insert(QStringLiteral("board"), QVariant::fromValue(static_cast<QObject*>(board.get())));
    ASSERT_TRUE(harness.load(QUrl(base + "NewFeatureRequestView.qml"), inputs));
    QObject* email = harness.find(QStringLiteral("emailField"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->property("text").toString(), QStringLiteral("ann@example.org"));
    QObject* editor = harness.find(QStringLiteral("requestEditor"));
    ASSERT_NE(editor, nullptr);
    QObject* submit = harness.find(QStringLiteral("submitRequestButton"));
    ASSERT_NE(submit, nullptr);
    EXPECT_FALSE(submit->property("enabled").toBool());
    grabAll(harness, QStringLiteral("NewFeatureRequest_empty"));

    // Four words: a run of spaces or a blank line counts as one gap, so the hint says 4/5. A count
    // of separators would go past the minimum and enable the button.
    editor->setProperty("text", QStringLiteral("Weekly   step\n\ncomparisons please"));
    harness.settle(100);
    EXPECT_EQ(harness.text(QStringLiteral("wordCountHint")), QStringLiteral("Please write at least 5 words (4/5)"));
    EXPECT_FALSE(submit->property("enabled").toBool());
    EXPECT_DOUBLE_EQ(submit->property("opacity").toDouble(), 0.6);
    grabAll(harness, QStringLiteral("NewFeatureRequest_short"));

    // "thanks" is the fifth word, exactly the minimum, which is enough to hide the hint and enable
    // the button.
    editor->setProperty("text", QStringLiteral("Weekly   step\n\ncomparisons please, thanks"));
    harness.settle(100);
    EXPECT_FALSE(harness.isShown(QStringLiteral("wordCountHint")));
    EXPECT_TRUE(submit->property("enabled").toBool());
}

// The gear shows only while signed out, even when there is an address that would load. Signed in,
// the placeholder stands in until a picture has loaded.
TEST_F(ProfileViewsTest, TheToolbarAvatarIsTheGearUntilSignedInAndMovesOnlyALoadedPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(255, 122, 69));
    const QString file = dir.filePath(QStringLiteral("avatar.png"));
    ASSERT_TRUE(picture.save(file));
    struct Case
    {
        const char* name;
        bool signedIn;
        QString url;
        bool gear;
        bool picture;
        qreal x;
    };
    // The last column is the place of the inner avatar item within the view, which is why it is 0
    // or 6 and not the view's own 40. The trailing padding of -6 moves a loaded picture 6 to the
    // right and leaves the gear and the placeholder where they are.
    const Case cases[] = {
        {"signed out", false, QUrl::fromLocalFile(file).toString(), true, false, 0},
        {"signed in without a picture", true, QString(), false, false, 0},
        {"signed in with no address that loads", true, QStringLiteral("not a url"), false, false, 0},
        {"signed in with a picture", true, QUrl::fromLocalFile(file).toString(), false, true, 6},
    };
    for (const Case& c : cases) {
        QmlHarness harness({120, 60});
        ASSERT_TRUE(
            harness.loadSource("import QtQuick\nimport Vexlo.Presentation\n"
                               "Item { property alias signedIn: avatar.signedIn\n"
                               "property alias avatarUrl: avatar.avatarUrl\n"
                               "ToolbarAvatarView { id: avatar; x: 40; y: 14; trailingPadding: -6 } }",
                               {{QStringLiteral("signedIn"), c.signedIn}, {QStringLiteral("avatarUrl"), c.url}}));
        harness.allowWarnings(); // the address that is no picture says so
        // Status 2 is Image.Loading in Qt, so this waits until loading has ended in either way,
        // with a picture or with an error.
        harness.settleUntil(
            [&] { return harness.find(QStringLiteral("avatarImage"))->property("status").toInt() != 2; });
        harness.settle(100);
        EXPECT_EQ(harness.isShown(QStringLiteral("toolbarAvatarGear")), c.gear) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("avatarImage")), c.picture) << c.name;
        // Gear, picture and placeholder exclude one another, so the placeholder is expected
        // exactly when someone is signed in and no picture is shown.
        EXPECT_EQ(harness.isShown(QStringLiteral("avatarPlaceholder")), c.signedIn && !c.picture) << c.name;
        EXPECT_DOUBLE_EQ(harness.item(QStringLiteral("toolbarAvatar"))->x(), c.x) << c.name;
    }
}

TEST_F(ProfileViewsTest, TheIconChooserRingsTheIconInEffect)
{
    IconChooser chooser;
    AppIconSwitcher& switcher = chooser.switcher;
    ui::AlternateAppIcon& icons = chooser.icons;
    QmlHarness harness;
    ASSERT_TRUE(chooser.load(harness));
    const QList<QObject*> cells = harness.findAll(QStringLiteral("appIconButton"));
    ASSERT_EQ(cells.size(), 17);
    const QList<QObject*> names = harness.findAll(QStringLiteral("appIconName"));
    EXPECT_EQ(names.first()->property("text").toString(), QStringLiteral("Liquid Glass"));
    // Four to a row, whatever the width (the first, in effect, is drawn a little larger).
    EXPECT_EQ(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(cells.at(1))).top(),
              QmlHarness::sceneRect(qobject_cast<QQuickItem*>(cells.at(3))).top());
    // Cell 4 starts the second row, so its top lies below that of cell 3.
    EXPECT_LT(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(cells.at(3))).top(),
              QmlHarness::sceneRect(qobject_cast<QQuickItem*>(cells.at(4))).top());
    QQuickItem* crocs = qobject_cast<QQuickItem*>(cells.at(2));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::sceneRect(crocs).center().toPoint());
    // Waits for both conditions, since the entry's current name is only worth checking once the
    // change has finished.
    ASSERT_TRUE(harness.settleUntil([&] { return !switcher.isChanging() && switcher.selectedIndex() == 2; }));
    harness.settle(400);
    EXPECT_EQ(icons.currentName(), QStringLiteral("Crocs"));
    grabAll(harness, QStringLiteral("AppIconSelector"));
}

} // namespace

namespace {

/// Walks the screen with Tab from its first control and checks each stop's ring and that it was in view.
QStringList walkRinged(QmlHarness& harness)
{
    const auto stops = test::walkFocus(harness);
    // The checks are EXPECT and not ASSERT: every stop without a ring gets reported in one run,
    // and ASSERT cannot be used in a function that returns a value.
    for (const test::FocusStop& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString() << " shows no ring";
        EXPECT_TRUE(stop.inView) << stop.name.toStdString() << " was not scrolled into view";
    }
    return test::stopNames(stops);
}

} // namespace

TEST_F(ProfileViewsTest, TabWalksTheEditorInReadingOrderAndSpaceOrReturnPressTheControlInFocus)
{
    start(annRow());
    // The window is shorter than the 852 of the grabs, so there is more that Tab has to scroll
    // into view.
    QmlHarness harness({393, 600});
    ASSERT_TRUE(harness.load(QUrl(base + "ProfileEditorView.qml"), withManager()));
    harness.settle(200);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The walk goes on from the control in focus and ends when Tab comes round to it again, so the
    // close button is last in the list and Save is first.
    harness.item(QStringLiteral("glassCloseButton"))->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(walkRinged(harness), (QStringList{"saveButton", "editorAvatar", "nameField", "countryRow", "signOutRow",
                                                "deleteAccountRow", "glassCloseButton"}));

    // Space on the country row opens the picker; Return on Save sends the profile.
    harness.item(QStringLiteral("countryRow"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(100);
    ASSERT_TRUE(harness.isShown(QStringLiteral("countryPickerView")));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(100);
    // Escape has to close the picker alone; the editor stays open and its Save button is used
    // next.
    ASSERT_FALSE(harness.isShown(QStringLiteral("countryPickerView")));
    // Cleared, and the spy created, just before Save is pressed, so both count only what Return on
    // that button causes.
    backend.requests.clear();
    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    harness.item(QStringLiteral("saveButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed.count() == 1; }));
    EXPECT_EQ(backend.requests.size(), 1);
}

TEST_F(ProfileViewsTest, TabWalksTheBoardFromItsBarToTheFinishedRequestsAndTheKeysPressThem)
{
    start(annRow());
    putRequest("A", "pending", 2, 12);
    putRequest("B", "inprogress", 30, 31);
    putRequest("E", "done", 900, 44);
    QmlHarness harness({393, 600});
    QVariantMap inputs = withManager();
    inputs.insert(QStringLiteral("board"), QVariant::fromValue(static_cast<QObject*>(board.get())));
    ASSERT_TRUE(harness.load(QUrl(base + "AllFeatureRequestsView.qml"), inputs));
    ASSERT_TRUE(harness.settleUntil([&] { return board->hasLoaded(); }));
    harness.settle(200);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    harness.item(QStringLiteral("glassCloseButton"))->forceActiveFocus(Qt::TabFocusReason);
    // The two upvote buttons are those of A and B. E is finished and still folded away, so its
    // button is no stop.
    EXPECT_EQ(walkRinged(harness), (QStringList{"sortMenuButton", "refreshButton", "newRequestButton", "reviewPrompt",
                                                "upvoteButton", "upvoteButton", "archivedHeader", "glassCloseButton"}));

    // Space opens the finished requests; Return on the review link follows it; "+" opens the form.
    QSignalSpy review(harness.root(), SIGNAL(reviewRequested()));
    harness.item(QStringLiteral("archivedHeader"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    // The section needs time to unfold before the focus moves on to another control.
    harness.settle(300);
    EXPECT_TRUE(harness.root()->property("showArchivedSection").toBool());
    harness.item(QStringLiteral("reviewPrompt"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(review.count(), 1);
    harness.item(QStringLiteral("newRequestButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(400);
    EXPECT_TRUE(harness.root()->property("showingNewRequestSheet").toBool());
}

TEST_F(ProfileViewsTest, ReturnOnTheFormsSubmitButtonSendsTheRequest)
{
    start(annRow());
    QmlHarness harness;
    QVariantMap inputs = withManager();
    inputs.insert(QStringLiteral("board"), QVariant::fromValue(static_cast<QObject*>(board.get())));
    ASSERT_TRUE(harness.load(QUrl(base + "NewFeatureRequestView.qml"), inputs));
    harness.settle(100);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Seven words, above the minimum of five, so the submit button is enabled and Tab can stop on
    // it.
    harness.find(QStringLiteral("requestEditor"))
        ->setProperty("text", QStringLiteral("Weekly step comparisons with last year please"));
    harness.settle(100);
    harness.item(QStringLiteral("glassCloseButton"))->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(walkRinged(harness),
              (QStringList{"requestEditor", "emailField", "submitRequestButton", "glassCloseButton"}));

    harness.item(QStringLiteral("submitRequestButton"))->forceActiveFocus(Qt::TabFocusReason);
    backend.requests.clear();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // Sending is asynchronous, so the test waits up to two seconds for a request to reach the
    // backend.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.requests.isEmpty(); }, 2000)) << "Return did not submit";
    EXPECT_TRUE(backend.requests.first().body.toObject().value("content").toString().contains(
        QStringLiteral("Weekly step comparisons")));
}

TEST_F(ProfileViewsTest, TabWalksTheIconsAndReturnChoosesTheOneInFocus)
{
    IconChooser chooser;
    AppIconSwitcher& switcher = chooser.switcher;
    QmlHarness harness;
    ASSERT_TRUE(chooser.load(harness));
    harness.settle(200);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    harness.item(QStringLiteral("glassCloseButton"))->forceActiveFocus(Qt::TabFocusReason);
    const QStringList stops = walkRinged(harness);
    // Every icon is a stop of its own, 17 in all, unlike the country list, which is one stop for
    // all its rows.
    EXPECT_EQ(stops, QStringList(17, QStringLiteral("appIconButton")) + QStringList{"glassCloseButton"});
    auto* third = qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("appIconButton")).at(2));
    third->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return !switcher.isChanging() && switcher.selectedIndex() == 2; }));
}

TEST_F(ProfileViewsTest, TheSettingsCardsButtonsShowTheirRingsAndTakeTheKeys)
{
    // Signed out has to come first, as start() without a row would leave the session of a
    // signed-in pass in the backend.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        // The cast gives both branches a common type; a plain QJsonObject and std::nullopt have
        // none.
        start(signedIn ? std::optional<QJsonObject>(annRow()) : std::nullopt);
        QmlHarness harness;
        ASSERT_TRUE(harness.load(QUrl(base + "ProfileCardView.qml"), withManager()));
        harness.settle(200);
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        // The card has one stop in either state, so the walk leaves the focus on it and the Return
        // below goes to that control.
        EXPECT_EQ(walkRinged(harness),
                  QStringList{signedIn ? QStringLiteral("signedInCard") : QStringLiteral("signInButton")});
        QSignalSpy tapped(harness.root(), SIGNAL(profileTapped()));
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(50);
        // Signed out, Return lands on the sign-in button, which must not count as a tap on the
        // profile.
        EXPECT_EQ(tapped.count(), signedIn ? 1 : 0);
    }
}
