/*
 * Checks that the two desktop front ends, GNOME Shell's and KRunner's, answer alike from one
 * shared DesktopSearch over an index file on disk. A query goes in through either front end and
 * comes back as keys of the form type/identifier; activating such a key leads to a link, which a
 * recording opener collects instead of opening it. The fixture index must be written before the
 * first query of a test that expects hits. A last test compares the installed description files
 * with the names the code serves.
 */
#include "platform/searchindex/provider/DesktopSearch.h"

#include "SearchIndexFixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vexlo::searchindex {
namespace {

// Reports success for every call and keeps the links in call order, so a test can compare the
// whole list and see that nothing extra was opened.
class RecordingOpener final : public LinkOpener
{
public:
    bool openLink(const QString& link) override
    {
        links.append(link);
        return true;
    }
    bool openApp() override
    {
        ++appOpened;
        return true;
    }
    QStringList links;
    int appOpened = 0;
};

class DesktopSearchTest : public ::testing::Test
{
protected:
    // The members are built in this order and depend on it: path needs dir, search needs path and
    // opener, and both front ends need search. The search is built before SetUp writes the file,
    // so it has to cope with a file that appears later.
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/index.sqlite3");
    RecordingOpener opener;
    DesktopSearch search{path, opener};
    GnomeSearchProvider gnome{search};
    KRunnerRunner krunner{search};

    void SetUp() override { ASSERT_TRUE(fixture::writeFixtureIndex(path)); }
};

QStringList matchIds(const QList<RemoteMatch>& matches)
{
    QStringList ids;
    for (const auto& match : matches)
        ids.append(match.id);
    return ids;
}

TEST_F(DesktopSearchTest, GnomeShellAndKRunnerAnswerWithTheSameHitsInTheSameOrder)
{
    // The group board leads, then the runs from newer to older. The later checks on matches[0] to
    // matches[2] rely on this order.
    const QStringList expected{QStringLiteral("TrodboardBoardEntity/group:rogue"),
                               QStringLiteral("WorkoutEntity/") + fixture::runNewer(),
                               QStringLiteral("WorkoutEntity/") + fixture::runOlder()};
    // GNOME Shell hands the words apart, KRunner the whole line.
    EXPECT_EQ(gnome.GetInitialResultSet({QStringLiteral("run")}), expected);
    EXPECT_EQ(matchIds(krunner.Match(QStringLiteral("run"))), expected);
    // The second word narrows the earlier three hits to the newer run, whether it comes as a
    // separate term or inside one line.
    EXPECT_EQ(gnome.GetSubsearchResultSet(expected, {QStringLiteral("run"), QStringLiteral("ind")}),
              QStringList{QStringLiteral("WorkoutEntity/") + fixture::runNewer()});
    EXPECT_EQ(matchIds(krunner.Match(QStringLiteral("run ind"))),
              QStringList{QStringLiteral("WorkoutEntity/") + fixture::runNewer()});
    // A term of blanks holds no word and must give no hits rather than every item.
    EXPECT_TRUE(gnome.GetInitialResultSet({QStringLiteral("  ")}).isEmpty());
    EXPECT_TRUE(krunner.Match(QStringLiteral("swim")).isEmpty());
}

TEST_F(DesktopSearchTest, ResultsCarryTitleSubtitleAndTheAppsIconAndRelevanceFallsWithTheOrder)
{
    const QString newer = QStringLiteral("WorkoutEntity/") + fixture::runNewer();
    // Three keys go in and one description comes out: an item that isn't stored and text without a
    // slash are left out, not answered with blanks.
    const QList<QVariantMap> metas =
        gnome.GetResultMetas({newer, QStringLiteral("WorkoutEntity/gone"), QStringLiteral("no key")});
    ASSERT_EQ(metas.size(), 1);
    EXPECT_EQ(metas[0].value(QStringLiteral("id")).toString(), newer);
    EXPECT_EQ(metas[0].value(QStringLiteral("name")).toString(), QStringLiteral("Run"));
    EXPECT_EQ(metas[0].value(QStringLiteral("description")).toString(), QStringLiteral("Jan 2, 2027"));
    EXPECT_EQ(metas[0].value(QStringLiteral("gicon")).toString(), QStringLiteral("vexlo"));

    const QList<RemoteMatch> matches = krunner.Match(QStringLiteral("run"));
    // Fatal on purpose, since the lines below index up to matches[2].
    ASSERT_EQ(matches.size(), 3);
    EXPECT_EQ(matches[1].text, QStringLiteral("Run"));
    EXPECT_EQ(matches[1].iconName, QStringLiteral("vexlo"));
    EXPECT_EQ(matches[1].type, KRunnerRunner::possibleMatch);
    EXPECT_EQ(matches[1].properties.value(QStringLiteral("subtext")).toString(), QStringLiteral("Jan 2, 2027"));
    EXPECT_TRUE(matches[1].properties.value(QStringLiteral("actions")).toStringList().isEmpty());
    // KRunner ranks by relevance, so equal values would lose the order. They must fall strictly
    // and stay above 0 and at most 1.
    EXPECT_GT(matches[0].relevance, matches[1].relevance);
    EXPECT_GT(matches[1].relevance, matches[2].relevance);
    EXPECT_GT(matches[2].relevance, 0.0);
    EXPECT_LE(matches[0].relevance, 1.0);
    EXPECT_TRUE(krunner.Actions().isEmpty());
}

TEST_F(DesktopSearchTest, OpeningAResultHandsOnlyTheAppsOwnLinkOfAStoredItem)
{
    gnome.ActivateResult(QStringLiteral("WorkoutEntity/") + fixture::runOlder(), {QStringLiteral("run")}, 0);
    krunner.Run(QStringLiteral("TrodboardBoardEntity/world"), QString());
    // Unknown items, text that is no key and a stored link to elsewhere open nothing.
    gnome.ActivateResult(QStringLiteral("WorkoutEntity/00000000-0000-0000-0000-000000000000"), {}, 0);
    // A link is not a key, so passing one in directly must not get it opened, even though it has
    // the app's own scheme.
    krunner.Run(QStringLiteral("vexlo://open?screen=WORKOUT"), QString());
    krunner.Run(QStringLiteral("TrodboardBoardEntity/group:rogue"), QString());
    // Comparing the whole list also proves that the three calls before it added nothing.
    EXPECT_EQ(opener.links,
              (QStringList{QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") + fixture::runOlder(),
                           QStringLiteral("vexlo://open?screen=TRODBOARD&board=world")}));

    gnome.LaunchSearch({QStringLiteral("run")}, 0);
    // A count of exactly 1 shows too that the refused results didn't fall back to opening the app.
    EXPECT_EQ(opener.appOpened, 1);
}

TEST(DesktopSearch, AnswersNothingUntilTheAppHasWrittenAnIndexThenFindsIt)
{
    QTemporaryDir dir;
    // The "later" directory doesn't exist yet, so neither the folder nor the file is there at the
    // first search.
    const QString path = dir.path() + QStringLiteral("/later/index.sqlite3");
    RecordingOpener opener;
    DesktopSearch search(path, opener);
    EXPECT_TRUE(search.search({QStringLiteral("run")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(fixture::writeFixtureIndex(path));
    // The same object is asked again, so a failed first attempt must not be remembered.
    EXPECT_EQ(search.search({QStringLiteral("run")}).size(), 3);
}

} // namespace
} // namespace vexlo::searchindex

namespace vexlo::searchindex {
namespace {

/// The files each desktop reads to find the provider name the bus name and the object paths that the program serves.
TEST(DesktopSearchFiles, NameTheBusNameAndObjectPathsTheProgramServes)
{
    const QString dir = QStringLiteral(VEXLO_PROVIDER_SOURCE_DIR);
    QSettings gnome(dir + QStringLiteral("/vexlo-search-provider.ini"), QSettings::IniFormat);
    gnome.beginGroup(QStringLiteral("Shell Search Provider"));
    EXPECT_EQ(gnome.value(QStringLiteral("BusName")).toString(), serviceName());
    EXPECT_EQ(gnome.value(QStringLiteral("ObjectPath")).toString(), GnomeSearchProvider::objectPath());
    // GNOME Shell's current provider interface is SearchProvider2, and the file has to announce
    // that version.
    EXPECT_EQ(gnome.value(QStringLiteral("Version")).toInt(), 2);
    EXPECT_EQ(gnome.value(QStringLiteral("DesktopId")).toString(), QStringLiteral("vexlo.desktop"));

    // A desktop file has the same sections and key=value lines as an INI file, so QSettings can
    // read it.
    QSettings runner(dir + QStringLiteral("/vexlo-krunner.desktop"), QSettings::IniFormat);
    runner.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(runner.value(QStringLiteral("X-Plasma-DBusRunner-Service")).toString(), serviceName());
    EXPECT_EQ(runner.value(QStringLiteral("X-Plasma-DBusRunner-Path")).toString(), KRunnerRunner::objectPath());
    EXPECT_EQ(runner.value(QStringLiteral("X-Plasma-API")).toString(), QStringLiteral("DBus"));

    QFile service(dir + QStringLiteral("/com.korvanel.Vexlo.SearchProvider.service.in"));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    // The newline at the end makes the whole name count: a longer bus name that merely begins with
    // the served one would not match.
    EXPECT_TRUE(QString::fromUtf8(service.readAll()).contains(QStringLiteral("Name=") + serviceName() + u'\n'));
}

} // namespace
} // namespace vexlo::searchindex
