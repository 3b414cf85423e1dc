#pragma once
// Texts with a count in front: the noun takes the form the count asks for.
#include <QString>

namespace vexlo {

/// `source` in the plural form the catalogue of `context` gives for `count`, with "%1" replaced by `number` (the
/// count as the screen writes it: "1,106"). Without a catalogue the English source comes back as written, "(s)"
/// and all: English takes the singular for exactly one and the plural for every other count ("1 flight climbed",
/// "0 flights climbed", "2 flights climbed").
QString countText(const char* context, const char* source, const char* comment, qint64 count,
                  const QString& number = {});

} // namespace vexlo
