/*
 * Builds the release list from two fixed tables: one maps keys to notes in the source language,
 * the other lists the versions, newest first. On the first call of releases, buildReleases joins
 * them by the key "changelog." plus the version and translates each text; later calls return the
 * same list. ChangelogModel hands that list to QML, with the notes trimmed by displayedNotes. A
 * new release needs an entry in both tables, with its version at the front of the version list.
 */
#include "app/preferences/about/Changelog.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <array>
#include <utility>

namespace vexlo::preferences {

namespace {

// One row of the notes table. Both members point at string literals, which live as long as the
// program and let the table be constexpr.
struct Notes
{
    // Has to equal "changelog." plus the version exactly, as whole strings are compared:
    // "changelog.1.3" does not find the row of "changelog.1.3.1".
    const char* key;
    // Serves both as the lookup key of the translation and as the text shown when there is none.
    // Changing it, even by a line break at either end, cuts it off from translations made for the
    // old text. QT_TRANSLATE_NOOP just marks it for extraction; releaseNotesFor does the
    // translating.
    const char* text;
};

// The notes in the source language, keyed as the translations are. Each text is kept as written, with the
// line breaks around it; the screens trim them.
constexpr std::array notesTable{
    Notes{"changelog.1.32", QT_TRANSLATE_NOOP("Changelog", R"(
• The Insights tab is your year in review: steps, distance, streaks, your best month and hour, and playful equivalents of how far you walked.
• Set a yearly step goal right from its card on the Insights tab.
)")},
    Notes{"changelog.1.31", QT_TRANSLATE_NOOP("Changelog", R"(
• App Lock: choose apps that stay locked until you reach today's step goal.
• The lock lifts by itself as soon as the goal is met and comes back at midnight.
)")},
    Notes{"changelog.1.30", QT_TRANSLATE_NOOP("Changelog", R"(
• A new Settings screen, with appearance, general, widgets and data, support and about in one place.
• Re-sync your health data from Settings, with progress shown while it runs.
)")},
    Notes{"changelog.1.29", QT_TRANSLATE_NOOP("Changelog", R"(
• Share Vexlo with a friend through a QR code, or copy the link.
• Credits now list the open-source software Vexlo is built on, with each licence.
)")},
    Notes{"changelog.1.28", QT_TRANSLATE_NOOP("Changelog", R"(
• Twelve colour themes for your goal progress, plus a custom theme with colours of your own.
• Themes carry over to the widgets and the watch.
)")},
    Notes{"changelog.1.27.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Stability and performance improvements.
)")},
    Notes{"changelog.1.27", QT_TRANSLATE_NOOP("Changelog", R"(
• Live Activities show a running workout's time, distance and heart rate on the lock screen.
)")},
    Notes{"changelog.1.26", QT_TRANSLATE_NOOP("Changelog", R"(
• Step leaderboard groups: create a group, invite friends with a code and compare the week's steps.
)")},
    Notes{"changelog.1.25", QT_TRANSLATE_NOOP("Changelog", R"(
• The coach can now look at your steps and workouts to answer questions about them.
• Answers stream in as they are written.
)")},
    Notes{"changelog.1.24", QT_TRANSLATE_NOOP("Changelog", R"(
• Meet the coach: a chat about your walking and training, running on the device's own language model.
)")},
    Notes{"changelog.1.23.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Stability and performance improvements.
)")},
    Notes{"changelog.1.23", QT_TRANSLATE_NOOP("Changelog", R"(
• Search your workouts in your own words, such as "long runs in May".
)")},
    Notes{"changelog.1.22", QT_TRANSLATE_NOOP("Changelog", R"(
• Compare a workout with your recent ones, metric by metric.
• Coach feedback after a workout, with tips and a suggestion for the next one.
)")},
    Notes{"changelog.1.21", QT_TRANSLATE_NOOP("Changelog", R"(
• A chart of your daily goal's history shows every change you made.
)")},
    Notes{"changelog.1.20", QT_TRANSLATE_NOOP("Changelog", R"(
• Reminder notifications can be playful or plain: pick the tone you like.
)")},
    Notes{"changelog.1.19", QT_TRANSLATE_NOOP("Changelog", R"(
• Weather on your workouts: the temperature and humidity are saved with outdoor sessions.
)")},
    Notes{"changelog.1.18", QT_TRANSLATE_NOOP("Changelog", R"(
• Personal records: your fastest pace, longest, farthest and most energetic workouts at a glance.
)")},
    Notes{"changelog.1.17", QT_TRANSLATE_NOOP("Changelog", R"(
• The training clock shows at which days and hours you work out most.
)")},
    Notes{"changelog.1.16", QT_TRANSLATE_NOOP("Changelog", R"(
• Share cards: turn a day or a workout into an image to share, with its route.
)")},
    Notes{"changelog.1.15", QT_TRANSLATE_NOOP("Changelog", R"(
• The watch app shows today's steps and your goal, and stays in sync with the phone.
)")},
    Notes{"changelog.1.14.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Stability and performance improvements.
)")},
    Notes{"changelog.1.14", QT_TRANSLATE_NOOP("Changelog", R"(
• New home-screen widgets for today's steps and your goal progress.
)")},
    Notes{"changelog.1.13", QT_TRANSLATE_NOOP("Changelog", R"(
• The workout detail screen shows the route on a map, with pace, elevation and heart rate.
)")},
    Notes{"changelog.1.12", QT_TRANSLATE_NOOP("Changelog", R"(
• Calendar view in History: every day's steps, rest days and workouts in a month grid.
)")},
    Notes{"changelog.1.11.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Stability and performance improvements.
)")},
    Notes{"changelog.1.11", QT_TRANSLATE_NOOP("Changelog", R"(
• Record walks, runs, rides and more as live workouts, with time, distance and pace as you go.
)")},
    Notes{"changelog.1.10", QT_TRANSLATE_NOOP("Changelog", R"(
• The Activity tab lists all your workouts by month, with filters by type.
)")},
    Notes{"changelog.1.9", QT_TRANSLATE_NOOP("Changelog", R"(
• Choose metric or imperial units, and Celsius or Fahrenheit.
)")},
    Notes{"changelog.1.8", QT_TRANSLATE_NOOP("Changelog", R"(
• Dark appearance, or follow the system.
)")},
    Notes{"changelog.1.7", QT_TRANSLATE_NOOP("Changelog", R"(
• Streaks: see how many days in a row you reached your goal.
)")},
    Notes{"changelog.1.6", QT_TRANSLATE_NOOP("Changelog", R"(
• Daily reminders to help you reach your goal.
)")},
    Notes{"changelog.1.5", QT_TRANSLATE_NOOP("Changelog", R"(
• Week, month and year charts of your steps.
)")},
    Notes{"changelog.1.4", QT_TRANSLATE_NOOP("Changelog", R"(
• Distance and active energy are shown beside your steps.
)")},
    Notes{"changelog.1.3.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Stability and performance improvements.
)")},
    Notes{"changelog.1.3", QT_TRANSLATE_NOOP("Changelog", R"(
• An hourly chart of today's steps.
)")},
    Notes{"changelog.1.2", QT_TRANSLATE_NOOP("Changelog", R"(
• Go back through earlier days and see each day's steps.
)")},
    Notes{"changelog.1.1", QT_TRANSLATE_NOOP("Changelog", R"(
• Set your own daily step goal.
)")},
    Notes{"changelog.1.0", QT_TRANSLATE_NOOP("Changelog", R"(
• Welcome to Vexlo! Count your steps every day and watch your progress toward your goal.
)")},
};

// The order here is the order of the finished list, and the first element is what the model
// reports as the latest; nothing sorts it. Sorting as text would not do, since "1.9" would come
// out above "1.32". A version without a row in notesTable would show its bare key as its notes.
constexpr std::array versions{"1.32",   "1.31", "1.30", "1.29",  "1.28",   "1.27.1", "1.27", "1.26", "1.25", "1.24",
                              "1.23.1", "1.23", "1.22", "1.21",  "1.20",   "1.19",   "1.18", "1.17", "1.16", "1.15",
                              "1.14.1", "1.14", "1.13", "1.12",  "1.11.1", "1.11",   "1.10", "1.9",  "1.8",  "1.7",
                              "1.6",    "1.5",  "1.4",  "1.3.1", "1.3",    "1.2",    "1.1",  "1.0"};

// Translates as it goes, so the translators have to be installed before the first call of
// releases, which keeps the result.
QList<ReleaseEntry> buildReleases()
{
    QList<ReleaseEntry> list;
    list.reserve(versions.size());
    for (const char* version : versions) {
        const QString text = QString::fromLatin1(version);
        // For "1.27.1" the key becomes "changelog.1.27.1".
        list.append({text, releaseNotesFor(QStringLiteral("changelog.") + text)});
    }
    return list;
}

} // namespace

// Scans the table from the top and translates the first match under the context "Changelog", which
// has to be the same as the one in QT_TRANSLATE_NOOP or no translation is found. With none loaded,
// translate returns the source text. The result still has its outer line breaks.
QString releaseNotesFor(const QString& key)
{
    for (const Notes& notes : notesTable) {
        if (key == QLatin1String(notes.key))
            return QCoreApplication::translate("Changelog", notes.text);
    }
    return key;
}

// The notes stay in the language in effect at the first call, because the translated texts are
// what is stored. The list lives until the program exits, so callers can use the reference without
// a copy.
const QList<ReleaseEntry>& releases()
{
    // A function-local constant is built exactly once, even when first asked from two threads.
    static const QList<ReleaseEntry> list = buildReleases();
    return list;
}

QString displayedNotes(const ReleaseEntry& entry)
{
    // Takes off the line break at each end of the raw strings; the breaks between bullets stay.
    return entry.notes.trimmed();
}

ChangelogModel::ChangelogModel(QObject* parent) : QObject(parent) {}

QString ChangelogModel::latestVersion() const
{
    // constFirst needs a list that is not empty, so the version table has to keep at least one
    // element.
    return releases().constFirst().version;
}

QString ChangelogModel::latestNotes() const
{
    return displayedNotes(releases().constFirst());
}

QVariantList ChangelogModel::entries() const
{
    // Made anew on each call. The map keys are the names QML reads, so renaming one here means
    // changing its readers too.
    QVariantList list;
    for (const ReleaseEntry& entry : releases())
        list.append(
            QVariantMap{{QStringLiteral("version"), entry.version}, {QStringLiteral("notes"), displayedNotes(entry)}});
    return list;
}

} // namespace vexlo::preferences
