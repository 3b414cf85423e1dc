/*
 * Checks the screen-time code that turns text and files into values. Desktop entries become
 * applications that are matched to windows and listed over several directories, while typed web
 * domains, selections and daily schedules are tested as plain values. The classes that keep state
 * get a path inside a temporary directory, and a second object opened on the same path shows that
 * the state went through the file and not through memory.
 */
#include "platform/screentime/ScreenTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo::screentime;

namespace {

// Creates the parent directories first, since QFile makes a file but not the directories above it.
// A failed assertion returns from this helper alone, so the calling test runs on without the file.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(DesktopEntryTest, AnApplicationWithItsNameIconCategoriesAndWindowClass)
{
    // The last argument is the locale. "de_DE" has no key of its own in the entry, so the language
    // alone, Name[de], must be tried before the plain Name.
    const auto application = readDesktopEntry(
        "org.example.Editor.desktop",
        "# comment\n[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=accessories-text-editor\n"
        "Exec=\"/opt/editor/bin/editor\" --new-window %U\nCategories=Utility;TextEditor;\nStartupWMClass=EditorMain\n"
        "[Desktop Action new]\nName=New Window\nExec=other\n",
        "de_DE");
    ASSERT_TRUE(application);
    EXPECT_EQ(application->name, QStringLiteral("Bearbeiter"));
    EXPECT_EQ(application->icon, QStringLiteral("accessories-text-editor"));
    // The semicolon that ends the Categories line adds no empty third category.
    EXPECT_EQ(application->categories, QStringList({"Utility", "TextEditor"}));
    EXPECT_EQ(application->windowClass, QStringLiteral("EditorMain"));
    // The Exec line is cut down to the program's file name: the quotes, the directory
    // /opt/editor/bin and the arguments go, and "editor" stays to be compared with windows.
    EXPECT_EQ(application->executable, QStringLiteral("editor")) << "the action's Exec is not the entry's";
}

TEST(DesktopEntryTest, EntriesThatAreNoShownApplicationAreLeftOut)
{
    // One condition fails in each text: the type is Link, NoDisplay is set, Hidden is set, the
    // name is missing, or there is no [Desktop Entry] group.
    for (const char* text :
         {"[Desktop Entry]\nType=Link\nName=Site\n", "[Desktop Entry]\nType=Application\nName=Hidden\nNoDisplay=true\n",
          "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n",
          "[Desktop Entry]\nType=Application\nExec=nameless\n", "not an entry at all"})
        EXPECT_FALSE(readDesktopEntry("x.desktop", text)) << text;
}

TEST(DesktopEntryTest, AWindowBelongsByItsClassElseByTheProgram)
{
    // The last two values are the window class and the executable. The window's class differs from
    // the entry's in case alone, and the window still belongs to it.
    LockableApplication withClass{"a.desktop", "A", {}, {}, "Firefox-esr", "firefox-esr"};
    EXPECT_TRUE(withClass.ownsWindow("Navigator", "firefox-esr"));
    EXPECT_FALSE(withClass.ownsWindow("other", "Other"));
    // With no window class the executable decides, and it has to match as a whole: "uxterm"
    // contains "xterm" but is another program.
    LockableApplication byProgram{"b.desktop", "B", {}, {}, {}, "xterm"};
    EXPECT_TRUE(byProgram.ownsWindow("xterm", "XTerm"));
    EXPECT_FALSE(byProgram.ownsWindow("uxterm", "UXTerm"));
    LockableApplication neither{"c.desktop", "C", {}, {}, {}, {}};
    EXPECT_FALSE(neither.ownsWindow({}, {})) << "an empty class never matches";
}

TEST(LockableApplicationsTest, EarlierDirectoriesHideLaterOnesAndTheListIsByName)
{
    QTemporaryDir home;
    QTemporaryDir system;
    writeFile(home.filePath("applications/zed.desktop"), "[Desktop Entry]\nType=Application\nName=Zed\nExec=zed\n");
    writeFile(system.filePath("applications/zed.desktop"),
              "[Desktop Entry]\nType=Application\nName=Zed System\nExec=zed\n");
    writeFile(system.filePath("applications/kde/alpha.desktop"),
              "[Desktop Entry]\nType=Application\nName=alpha\nExec=alpha\nCategories=Game;ArcadeGame;\n");
    writeFile(system.filePath("applications/beta.desktop"),
              "[Desktop Entry]\nType=Application\nName=Beta\nExec=beta\nCategories=Office;Utility;\n");
    // The order of the paths is their precedence. Both directories hold applications/zed.desktop,
    // so the id zed.desktop is taken from the first and "Zed System" never shows up in the list.
    const QList<LockableApplication> applications = lockableApplications({home.path(), system.path()});
    QStringList names;
    for (const LockableApplication& application : applications)
        names.append(application.name);
    // The sort ignores case; by character code "Beta" would come before "alpha".
    EXPECT_EQ(names, QStringList({"alpha", "Beta", "Zed"}));
    // An entry in a subdirectory gets its id from the path below applications, with the slash
    // turned into a dash: kde/alpha.desktop becomes kde-alpha.desktop.
    EXPECT_EQ(applications.first().id, QStringLiteral("kde-alpha.desktop"));
    // ArcadeGame is dropped, and Zed, which names no category, adds nothing to the list.
    EXPECT_EQ(applicationCategories(applications), QStringList({"Game", "Office", "Utility"}))
        << "only the main categories";
}

TEST(WebDomainTest, TypedDomainsAreLoweredAndStripped)
{
    EXPECT_EQ(normalizedWebDomain("  Example.COM "), QStringLiteral("example.com"));
    // Scheme, path and query are cut off, so a pasted address gives its host.
    EXPECT_EQ(normalizedWebDomain("https://news.example.org/today?x=1"), QStringLiteral("news.example.org"));
    EXPECT_EQ(normalizedWebDomain("www.example.co.uk:8080"), QStringLiteral("www.example.co.uk"));
    // Refused in turn: nothing typed, a name without a dot, spaces, a label with hyphens at its
    // ends, a scheme without a host, and an empty label between two dots.
    for (const char* bad : {"", "localhost", "not a domain", "-bad-.com", "http://", "a..b.com"})
        EXPECT_FALSE(normalizedWebDomain(bad)) << bad;
}

TEST(ActivitySelectionTest, TheSelectionCodesBothWays)
{
    const ActivitySelection selection{{"vim.desktop"}, {"Game"}, {"example.com"}};
    EXPECT_EQ(ActivitySelection::fromJson(selection.toJson()), selection);
    // A number where a list belongs makes the whole selection unreadable; it is not taken for an
    // empty one.
    EXPECT_FALSE(ActivitySelection::fromJson(QJsonObject{{"applications", 3}}));
    EXPECT_TRUE(ActivitySelection().isEmpty());
}

class ScreenTimeFilesTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no test sees files that another one left.
    QTemporaryDir dir;
};

TEST_F(ScreenTimeFilesTest, TheAnswerIsAskedOnceAtATimeAndKept)
{
    // The platform directory does not exist yet; the centre has to create it when it saves the
    // answer.
    const QString file = dir.filePath("platform/authorization.json");
    {
        AuthorizationCenter center(file);
        EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::NotDetermined);
        QList<bool> answers;
        // The second request joins the question already open. One answer then calls both
        // callbacks, which gives {false, false}.
        center.requestAuthorization([&](bool ok) { answers.append(ok); });
        center.requestAuthorization([&](bool ok) { answers.append(ok); });
        EXPECT_TRUE(center.isAsking());
        center.answer(false);
        EXPECT_EQ(answers, QList<bool>({false, false}));
        EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::Denied);
        center.requestAuthorization([&](bool ok) { answers.append(ok); });
        EXPECT_TRUE(center.isAsking()) << "a refusal is asked again";
        center.answer(true);
    }
    // This centre knows the file and nothing else. Since the approval is stored, the request below
    // is answered before it returns, with no question opened.
    AuthorizationCenter later(file);
    EXPECT_EQ(later.authorizationStatus(), AuthorizationStatus::Approved);
    bool approved = false;
    later.requestAuthorization([&](bool ok) { approved = ok; });
    EXPECT_TRUE(approved);
    EXPECT_FALSE(later.isAsking());
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(ScreenTimeFilesTest, TheStoreKeepsItsShieldsUserOnlyAndClears)
{
    ManagedSettingsStore store(dir.filePath("group/ManagedSettings"), "stepGoalLock");
    // A setting that was never written is no value at all, which callers can tell from an empty
    // set.
    EXPECT_FALSE(store.shieldedApplications());
    store.setShieldedApplications(QSet<QString>{"vim.desktop"});
    store.setShieldedCategories(QSet<QString>{"Game"});
    ManagedSettingsStore reader(dir.filePath("group/ManagedSettings"), "stepGoalLock");
    EXPECT_EQ(reader.shieldedApplications(), QSet<QString>{"vim.desktop"});
    EXPECT_EQ(reader.shieldedCategories(), QSet<QString>{"Game"});
    EXPECT_EQ(QFileInfo(store.path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // No value removes this one setting and leaves the categories in place. The reader was opened
    // earlier and has read the old value, so it must look at the file again to see the change.
    store.setShieldedApplications(std::nullopt);
    EXPECT_FALSE(reader.shieldedApplications());
    EXPECT_TRUE(reader.shieldedCategories());
    store.clearAllSettings();
    EXPECT_FALSE(reader.shieldedCategories());
    ManagedSettingsStore other(dir.filePath("group/ManagedSettings"), "another");
    EXPECT_FALSE(other.shieldedApplications()) << "stores are apart by name";
}

TEST_F(ScreenTimeFilesTest, TheScheduleIsKeptUntilStopped)
{
    DeviceActivityCenter center(dir.filePath("platform/activity.json"));
    EXPECT_FALSE(center.schedule("daily"));
    ASSERT_TRUE(center.startMonitoring("daily", {0, 0, 23, 59, true}));
    // A temporary centre on the same path reads the schedule back from the file. The first two
    // numbers are the hour and minute of the start.
    EXPECT_EQ(DeviceActivityCenter(dir.filePath("platform/activity.json")).schedule("daily"),
              DailySchedule({0, 0, 23, 59, true}));
    center.stopMonitoring({"daily"});
    EXPECT_FALSE(center.schedule("daily"));
}

TEST(NextIntervalStartTest, TheNextMidnight)
{
    const QTimeZone zone("Europe/Berlin");
    // A default schedule starts at 00:00. Berlin's clocks go forward on 29 March 2026, so that day
    // has 23 hours: adding 24 hours to its midnight would give 01:00 on the 30th, and the start
    // must be found by date and time of day instead.
    const DailySchedule midnight;
    EXPECT_EQ(nextIntervalStart(midnight, QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30), zone)),
              QDateTime(QDate(2026, 3, 29), QTime(0, 0), zone));
    EXPECT_EQ(nextIntervalStart(midnight, QDateTime(QDate(2026, 3, 29), QTime(0, 0), zone)),
              QDateTime(QDate(2026, 3, 30), QTime(0, 0), zone))
        << "a start that is now is the next day's";
    // At 05:00 the 06:30 start is still ahead, so the result stays on the same day.
    EXPECT_EQ(nextIntervalStart({6, 30, 23, 59, true}, QDateTime(QDate(2026, 3, 29), QTime(5, 0), zone)),
              QDateTime(QDate(2026, 3, 29), QTime(6, 30), zone));
}

} // namespace
