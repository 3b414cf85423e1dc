// The release list both changelog screens read: its versions and their order, notes for every one, the key
// fallback and the trimming.
#include "app/preferences/about/Changelog.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace vexlo::preferences;

namespace {

TEST(ChangelogTest, TheAppIsTheVersionTheNewestReleaseAnnounces)
{
    // What's New and About both show a version: the build's must be the changelog's newest, or they disagree.
    EXPECT_EQ(QStringLiteral(VEXLO_VERSION), releases().first().version);
}

TEST(ChangelogTest, ThirtyEightReleasesNewestFirstWithThePointReleasesAboveTheirBase)
{
    const QList<ReleaseEntry>& list = releases();
    // The 33 minor versions from 1.32 down to 1.0 and the five point releases named below make 38.
    // It is an assertion because first() and last() need a list that isn't empty.
    ASSERT_EQ(list.size(), 38);
    EXPECT_EQ(list.first().version, "1.32");
    EXPECT_EQ(list.last().version, "1.0");
    QStringList versions;
    for (const ReleaseEntry& entry : list)
        versions << entry.version;
    for (const QString point : {"1.27.1", "1.23.1", "1.14.1", "1.11.1", "1.3.1"}) {
        SCOPED_TRACE(point.toStdString());
        const qsizetype at = versions.indexOf(point);
        ASSERT_GE(at, 0);
        // "1.27.1" cut at its last dot gives "1.27", which must be the next entry down. value()
        // gives an empty string past the end, so a point release in last place fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(versions.value(at + 1), point.left(point.lastIndexOf(u'.'))) << "right above its base";
    }
    // Minor numbers fall by one from 1.32 to 1.0 between the point releases.
    QStringList minors;
    for (const QString& v : versions) {
        // One dot marks a minor version: "1.27" has one, "1.27.1" has two and is left out.
        if (v.count(u'.') == 1)
            minors << v;
    }
    ASSERT_EQ(minors.size(), 33);
    // Index 0 expects 1.32 and index 32 expects 1.0, so a gap, a repeat or a swap shows up at its
    // own position.
    for (int i = 0; i < minors.size(); ++i)
        EXPECT_EQ(minors.at(i), QStringLiteral("1.%1").arg(32 - i));
}

TEST(ChangelogTest, EveryReleaseHasNotesOfItsOwn)
{
    for (const ReleaseEntry& entry : releases()) {
        SCOPED_TRACE(entry.version.toStdString());
        const QString shown = displayedNotes(entry);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(shown, "changelog." + entry.version) << "found under its key, not the key itself";
        EXPECT_EQ(shown, shown.trimmed());
        EXPECT_NE(entry.notes, shown) << "the kept notes carry their line breaks; the screens trim them";
    }
}

TEST(ChangelogTest, AKeyWithoutNotesReadsAsItself)
{
    struct Case
    {
        const char* key;
        bool found;
    };
    for (const Case c : {Case{"changelog.1.32", true}, Case{"changelog.1.3.1", true}, Case{"changelog.1.33", false},
                         Case{"changelog.1.3.2", false}, Case{"changelog.", false}, Case{"1.32", false}}) {
        SCOPED_TRACE(c.key);
        // A lookup that finds nothing hands the key back, so any other result means notes were
        // found. "1.32" is a real version but not a key, as it lacks the "changelog." prefix.
        EXPECT_EQ(releaseNotesFor(QString::fromLatin1(c.key)) != QLatin1String(c.key), c.found);
    }
}

TEST(ChangelogTest, DisplayedNotesLoseOnlyTheBlankLinesAndSpacesAroundThem)
{
    const ReleaseEntry entry{"9.9", "\n\n  • First\n\n• Second  \n \n"};
    EXPECT_EQ(displayedNotes(entry), "• First\n\n• Second") << "blank lines inside stay";
}

TEST(ChangelogTest, TheModelGivesTheNewestReleaseAndEveryCardInOrder)
{
    const ChangelogModel model;
    EXPECT_EQ(model.latestVersion(), "1.32");
    EXPECT_EQ(model.latestNotes(), displayedNotes(releases().first()));
    const QVariantList entries = model.entries();
    ASSERT_EQ(entries.size(), 38);
    // Versions 1.32 to 1.28 take indexes 0 to 4, so the point release comes at 5, ahead of 1.27
    // itself.
    EXPECT_EQ(entries.at(5).toMap().value("version").toString(), "1.27.1");
    EXPECT_EQ(entries.last().toMap().value("notes").toString(), displayedNotes(releases().last()));
}

} // namespace
