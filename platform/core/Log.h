#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <functional>

namespace vexlo {

/// The diagnostic log: "[Tag] message" lines on standard output, flushed line by line.
/// Lines are handed to one writer thread, so a slow or full stdout never stalls the caller.
namespace Log {

/// Writes one line "[tag] message".
void line(QStringView tag, QStringView message);

/// Writes the line only when the category's debug level is enabled.
void debug(const QLoggingCategory& category, QStringView tag, QStringView message);

/// An address as a log line may show it: scheme, host, port and path, percent-encoded (so no blank or line
/// break). The user name, password, query and fragment are left out: they carry credentials, keys, positions
/// and invite codes. Every URL a log line names goes through here.
QString address(const QUrl& url);

/// Blocks until every line written so far has reached standard output.
void flush();

/// Tests capture lines here instead of (not in addition to) standard output; an empty function restores stdout.
void setSinkForTesting(std::function<void(const QString&)> sink);

} // namespace Log
} // namespace vexlo
