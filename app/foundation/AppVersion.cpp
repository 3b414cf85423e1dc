/*
 * Holds one process-wide information map behind a mutex and builds the version text from it or
 * from a map passed in.
 */
#include "app/foundation/AppVersion.h"

#include <mutex>

namespace vexlo {
namespace {

std::mutex infoMutex;
// Callers must hold infoMutex while they use the reference.
QVariantMap& info()
{
    static QVariantMap map;
    return map;
}

QString textEntry(const QVariantMap& info, const QString& key, const QString& fallback)
{
    const QVariant value = info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

QVariantMap mainBundleInfo()
{
    // The map is copied out under the lock, so the caller's copy is unaffected by a later set.
    std::lock_guard lock(infoMutex);
    return info();
}

void setMainBundleInfo(const QVariantMap& bundleInfo)
{
    std::lock_guard lock(infoMutex);
    info() = bundleInfo;
}

QString appVersionText(const QVariantMap& bundleInfo)
{
    const QString version = textEntry(bundleInfo, QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0"));
    const QString build = textEntry(bundleInfo, QStringLiteral("CFBundleVersion"), QStringLiteral("1"));
    return version + QStringLiteral(" (") + build + u')';
}

QString appVersionText()
{
    return appVersionText(mainBundleInfo());
}

} // namespace vexlo
