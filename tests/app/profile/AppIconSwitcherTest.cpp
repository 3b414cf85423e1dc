// The app icon on the desktop: the user's desktop entry that names the chosen icon, and the chooser's state over
// it, in a data home of the test's own.
#include "app/profile/AppIconSwitcher.h"

#include "tests/support/TestPrinting.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using presentation::AppIcon;

namespace {

// Two groups with an Icon line each: only the first names the app's icon, so a blanket replacement
// would also change the action's.
const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Vexlo\nIcon=vexlo\n"
                                     "\n[Desktop Action feedback]\nName=Feedback\nIcon=mail-send\n");

class AppIconSwitcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The variable belongs to the whole process, so the old value is kept and put back for the
        // tests that follow.
        previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous); }

    // Reads the file afresh on each call; a missing entry gives an empty string.
    QString entryText() const
    {
        QFile file(icons.entryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir home;
    QByteArray previous;
    // Constructed before SetUp redirects XDG_DATA_HOME, so the data home has to be looked up when
    // a path is asked for, not in the constructor.
    ui::AlternateAppIcon icons{entry, QStringLiteral("vexlo.desktop"), QStringLiteral("vexlo")};
};

TEST_F(AppIconSwitcherTest, AnAlternateIconIsTheUsersEntryAndTheDefaultRemovesIt)
{
    EXPECT_EQ(icons.currentName(), std::nullopt);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // setIcon returns an error, so std::nullopt means success.
    ASSERT_EQ(icons.setIcon(QStringLiteral("Air Jordan 1"), image), std::nullopt);
    EXPECT_EQ(icons.entryPath(), home.path() + QStringLiteral("/applications/vexlo.desktop"));
    const QString iconFile = icons.iconPath(QStringLiteral("Air Jordan 1"));
    EXPECT_TRUE(iconFile.startsWith(home.path() + QStringLiteral("/icons/"))) << iconFile.toStdString();
    EXPECT_TRUE(QFile::exists(iconFile));
    const QString text = entryText();
    // The line breaks on both sides make this match a whole line.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + iconFile + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Icon=mail-send"))) << "the actions keep their own icons";
    EXPECT_EQ(text.count(QStringLiteral("Icon=vexlo")), 0);
    EXPECT_EQ(icons.currentName(), QStringLiteral("Air Jordan 1"));

    ASSERT_EQ(icons.setIcon(QStringLiteral("Crocs"), image), std::nullopt);
    EXPECT_EQ(icons.currentName(), QStringLiteral("Crocs"));
    EXPECT_FALSE(QFile::exists(iconFile)) << "the previous icon's picture goes";

    // No name means the default icon; the entry and the picture both have to go.
    ASSERT_EQ(icons.setIcon(std::nullopt, {}), std::nullopt);
    EXPECT_FALSE(QFile::exists(icons.entryPath()));
    EXPECT_FALSE(QFile::exists(icons.iconPath(QStringLiteral("Crocs"))));
    EXPECT_EQ(icons.currentName(), std::nullopt);
    EXPECT_EQ(icons.setIcon(std::nullopt, {}), std::nullopt) << "the default twice is no failure";
}

TEST_F(AppIconSwitcherTest, TheChooserChangesOnceAtATimeAndKeepsTheIconOnAFailure)
{
    // Declared before the switcher, whose callback refers to it.
    QList<AppIcon> applied;
    AppIconSwitcher switcher(icons, [&](AppIcon icon) { applied << icon; });
    EXPECT_EQ(switcher.selectedIndex(), 0);
    EXPECT_EQ(switcher.selectedName(), QStringLiteral("Liquid Glass"));
    ASSERT_EQ(switcher.icons().size(), 17);
    EXPECT_EQ(switcher.icons().at(2).toMap().value("name"), QStringLiteral("Crocs"));

    QSignalSpy selected(&switcher, &AppIconSwitcher::selectedChanged);
    switcher.choose(2);
    // choose() returns before the change is done, and the wait below runs the event loop until it
    // finishes.
    EXPECT_TRUE(switcher.isChanging());
    switcher.choose(5); // while the first is in flight
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switcher.isChanging(); }));
    EXPECT_EQ(switcher.selectedName(), QStringLiteral("Crocs"));
    EXPECT_EQ(applied, QList<AppIcon>{AppIcon::crocs}) << "the second tap asked for nothing";
    // One signal for both taps.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(icons.currentName(), QStringLiteral("Crocs"));
    // A new switcher takes its selection from the desktop entry, with no state shared with the
    // first.
    EXPECT_EQ(AppIconSwitcher(icons, {}).selectedName(), QStringLiteral("Crocs")) << "the desktop remembers it";

    // A data home that cannot hold the entry: the error shows and the ring stays.
    QFile::remove(icons.entryPath());
    // The directory gives way to a plain file of the same name, so nothing can be created beneath
    // it. Unlike removed permissions, this also fails for root.
    ASSERT_TRUE(QDir(home.path()).removeRecursively());
    QFile blocker(home.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    switcher.choose(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switcher.isChanging(); }));
    EXPECT_FALSE(switcher.errorMessage().isEmpty());
    // The entry is gone from disk by now, so the selection comes from the switcher's own state.
    EXPECT_EQ(switcher.selectedName(), QStringLiteral("Crocs"));
    // The callback runs only after a change that succeeded.
    EXPECT_EQ(applied.size(), 1);
    switcher.clearError();
    EXPECT_TRUE(switcher.errorMessage().isEmpty());
    // A plain file now stands at the temporary directory's path, so the test removes it itself.
    QFile::remove(home.path());
}

} // namespace
