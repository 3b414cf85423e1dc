/*
 * Translates widget families to their spelled names and back by scanning one shared table, so both
 * directions use the same spelling.
 */
#include "platform/widgets/WidgetTimeline.h"

#include <array>
#include <utility>

namespace vexlo::widgets {

namespace {

constexpr std::array familyNames{
    std::pair{WidgetFamily::Small, QStringView(u"systemSmall")},
    std::pair{WidgetFamily::Medium, QStringView(u"systemMedium")},
    std::pair{WidgetFamily::Large, QStringView(u"systemLarge")},
    std::pair{WidgetFamily::AccessoryCircular, QStringView(u"accessoryCircular")},
    std::pair{WidgetFamily::AccessoryRectangular, QStringView(u"accessoryRectangular")},
    std::pair{WidgetFamily::AccessoryInline, QStringView(u"accessoryInline")},
};

} // namespace

QString familyName(WidgetFamily family)
{
    for (const auto& [value, name] : familyNames) {
        if (value == family)
            return name.toString();
    }
    // Reached only by a value with no row in the table, which is then named as Small.
    return QStringLiteral("systemSmall");
}

std::optional<WidgetFamily> familyFromName(const QString& name)
{
    for (const auto& [value, spelled] : familyNames) {
        // The match is exact and case-sensitive: "systemsmall" gives none, not Small.
        if (name == spelled)
            return value;
    }
    return std::nullopt;
}

} // namespace vexlo::widgets
