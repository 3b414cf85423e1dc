/*
 * One constant table holds each level's raw value with its English title and description, and the
 * lookups below read from it. Going from a level to its texts indexes the table by the enum's
 * value, while going from a raw value back to a level searches it. Titles and descriptions are
 * stored untranslated and looked up on request, so they follow the translators installed at that
 * moment.
 */
#include "app/workouts/model/ActivityLevel.h"

#include <QCoreApplication>

#include <array>

namespace vexlo::ActivityLevels {

namespace {

struct Text
{
    const char* source;
    const char* comment;
};

struct Entry
{
    ActivityLevel level;
    const char* rawValue;
    Text title;
    Text description;
};

// The rows must stand in the enum's declaration order, since entry() uses the value as the index:
// moderate is 1 and reads the second row. QT_TRANSLATE_NOOP3 only marks the texts for extraction
// and yields the pair of source and comment.
constexpr std::array<Entry, 4> entries{{
    {ActivityLevel::light, "light", QT_TRANSLATE_NOOP3("ActivityLevel", "Light", "Activity level: light"),
     QT_TRANSLATE_NOOP3("ActivityLevel", "Mostly sitting, occasional walks", "Activity level light description")},
    {ActivityLevel::moderate, "moderate", QT_TRANSLATE_NOOP3("ActivityLevel", "Moderate", "Activity level: moderate"),
     QT_TRANSLATE_NOOP3("ActivityLevel", "Some walking throughout the day", "Activity level moderate description")},
    {ActivityLevel::active, "active", QT_TRANSLATE_NOOP3("ActivityLevel", "Active", "Activity level: active"),
     QT_TRANSLATE_NOOP3("ActivityLevel", "Regular exercise or active job", "Activity level active description")},
    {ActivityLevel::intense, "intense", QT_TRANSLATE_NOOP3("ActivityLevel", "Intense", "Activity level: intense"),
     QT_TRANSLATE_NOOP3("ActivityLevel", "Athlete or very active lifestyle", "Activity level intense description")},
}};

const Entry& entry(ActivityLevel level)
{
    return entries[static_cast<size_t>(level)];
}

} // namespace

const std::vector<ActivityLevel>& allCases()
{
    static const std::vector<ActivityLevel> cases{ActivityLevel::light, ActivityLevel::moderate, ActivityLevel::active,
                                                  ActivityLevel::intense};
    return cases;
}

QString rawValue(ActivityLevel level)
{
    return QString::fromLatin1(entry(level).rawValue);
}

std::optional<ActivityLevel> fromRawValue(QStringView text)
{
    for (const Entry& e : entries) {
        if (text == QLatin1StringView(e.rawValue))
            return e.level;
    }
    // An empty or unknown text matches no row.
    return std::nullopt;
}

QString localizedTitle(ActivityLevel level)
{
    // Context, source and comment must match the marked strings, or the lookup falls back to the
    // English source.
    const Text& text = entry(level).title;
    return QCoreApplication::translate("ActivityLevel", text.source, text.comment);
}

QString localizedDescription(ActivityLevel level)
{
    const Text& text = entry(level).description;
    return QCoreApplication::translate("ActivityLevel", text.source, text.comment);
}

} // namespace vexlo::ActivityLevels
