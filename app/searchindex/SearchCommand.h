#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vexlo::searchindex {

/// The most hits `vexlo search` prints.
inline constexpr int searchCommandLimit = 50;

/// `vexlo search TERM...`: prints each hit of the index at `indexPath` as its title and subtitle, with the link
/// that opens it on the next line, at most `searchCommandLimit` of them (a last line says when there are more). Reads
/// the file only, so it answers whether or not Vexlo runs. Status 0 with hits, 1 without (or without an index yet), 2
/// for no term.
int runSearchCommand(const QStringList& terms, const QString& indexPath, QTextStream& out, QTextStream& err);

/// `text` with each control character (C0, DEL, C1) shown as U+FFFD, so that a name from elsewhere cannot drive
/// the terminal.
QString printable(const QString& text);

} // namespace vexlo::searchindex
