#pragma once

#include <QStringView>
#include <QUuid>

#include <optional>

namespace vexlo {

/// A UUID written in its one standard form: 36 characters, hexadecimal digits in either case in groups of
/// 8-4-4-4-12 joined by hyphens. Braces, missing hyphens or anything around it give none.
std::optional<QUuid> uuidFromText(QStringView text);

} // namespace vexlo
