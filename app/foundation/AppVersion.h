#pragma once

#include <QString>
#include <QVariantMap>

namespace vexlo {

/// The app's information dictionary: "CFBundleShortVersionString" (the version shown to people)
/// and "CFBundleVersion" (the build). The shell sets it once at start-up; empty until then.
QVariantMap mainBundleInfo();
void setMainBundleInfo(const QVariantMap& info);

/// "2.3 (41)": the short version and, in parentheses, the build; "1.0" and "1" stand in for a
/// missing or non-text entry.
QString appVersionText(const QVariantMap& info);
/// ... of the main bundle.
QString appVersionText();

} // namespace vexlo
