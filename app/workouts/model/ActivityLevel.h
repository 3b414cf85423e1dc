#pragma once
// The user's own estimate, given during onboarding, of how active they are in daily life.

#include <QString>

#include <optional>
#include <vector>

namespace vexlo {

enum class ActivityLevel : quint8 { light, moderate, active, intense };

namespace ActivityLevels {

/// The four levels in declaration order.
const std::vector<ActivityLevel>& allCases();
QString rawValue(ActivityLevel level);
/// Exact, case-sensitive: "light" is a level, "Light" is none.
std::optional<ActivityLevel> fromRawValue(QStringView text);
QString localizedTitle(ActivityLevel level);
QString localizedDescription(ActivityLevel level);

} // namespace ActivityLevels

} // namespace vexlo
