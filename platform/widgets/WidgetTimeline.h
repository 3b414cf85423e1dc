#pragma once
// What a home-screen widget kind gives the widget host: its families, its view and timelines of entries.
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace vexlo::widgets {

/// The sizes a widget can be placed in.
enum class WidgetFamily {
    Small,
    Medium,
    Large,
    AccessoryCircular,
    AccessoryRectangular,
    AccessoryInline,
};

/// The size in points of a family on the widget board.
constexpr QSize familySize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        return {170, 170};
    case WidgetFamily::Medium:
        return {364, 170};
    case WidgetFamily::Large:
        return {364, 382};
    case WidgetFamily::AccessoryCircular:
        return {72, 72};
    case WidgetFamily::AccessoryRectangular:
        return {172, 76};
    case WidgetFamily::AccessoryInline:
        return {234, 26};
    }
    return {170, 170};
}

/// The name of a family as views and the command line spell it: "systemSmall", "systemMedium", "systemLarge",
/// "accessoryCircular", "accessoryRectangular", "accessoryInline".
QString familyName(WidgetFamily family);
/// The family of a name spelled as `familyName` gives it, or none.
std::optional<WidgetFamily> familyFromName(const QString& name);

/// One picture of a widget's timeline: from `date` on, the view draws `properties`. `url`, when set, is the link the
/// widget opens when it is tapped.
struct TimelineEntry
{
    QDateTime date;
    QVariantMap properties;
    QUrl url;
};

/// When the host asks a kind for its next timeline.
enum class ReloadPolicy {
    AtEnd, ///< once the last entry's date has passed
    After, ///< at `Timeline::reloadAfter`
    Never, ///< only when the app asks for a reload
};

struct Timeline
{
    QList<TimelineEntry> entries; ///< in date order; the first is shown at once
    ReloadPolicy policy = ReloadPolicy::AtEnd;
    QDateTime reloadAfter;
};

/// One value a configuration parameter can take, with the title the board's editor shows for it.
struct ConfigurationChoice
{
    QVariant value;
    QString title;
};

/// A parameter of a kind's configuration intent, as the widget board edits it: the key in the configuration, its
/// title, and the values to choose from.
struct ConfigurationParameter
{
    QString key;
    QString title;
    QList<ConfigurationChoice> choices;
};

/// A widget kind. Its view is a QML component whose root takes two properties before its bindings run:
/// `family` (the family's name) and `entry` (the entry's properties); it is drawn at the family's size with a
/// transparent background, and follows the appearance of the view services it is created under.
class WidgetKind
{
public:
    virtual ~WidgetKind() = default;

    /// The stable identifier, kept in stored configurations and used on the command line (e.g. "StreakWidget").
    virtual QString kind() const = 0;
    virtual QString displayName() const = 0;
    virtual QString description() const = 0;
    virtual QList<WidgetFamily> families() const = 0;
    virtual QUrl view() const = 0;

    /// The configuration a newly added widget of this kind starts with (the values of its configuration intent);
    /// empty for kinds that take none.
    virtual QVariantMap defaultConfiguration() const { return {}; }
    /// The parameters a person can change on a placed widget; none for kinds that take no configuration.
    virtual QList<ConfigurationParameter> configurationParameters() const { return {}; }

    /// The entries to show from `now` on for one placed widget.
    virtual Timeline timeline(const QVariantMap& configuration, WidgetFamily family, const QDateTime& now) = 0;

    /// What the widget shows while its timeline is not ready and in the gallery: sample data, no store read.
    virtual TimelineEntry placeholder(WidgetFamily family) const = 0;
};

/// The kinds a library offers, handed to the widget host.
using WidgetKinds = std::vector<std::unique_ptr<WidgetKind>>;

} // namespace vexlo::widgets
