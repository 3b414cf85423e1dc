#pragma once
// What the running system offers the views: its major version (glass from 26) and how it renders.
#include "platform/ui/SystemVersion.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// QML's view of the one system version (SystemVersion.h), which picks between the glass looks of version 26
/// and the drawn looks before it, and decides every other availability check. QML reads it as the singleton
/// `Platform`; the self-test and tests set it to run both paths.
class Platform : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The system's major version, 27 unless the self-test or a test sets another; 0 or less restores it.
    Q_PROPERTY(int systemVersion READ systemVersion WRITE setSystemVersion NOTIFY systemVersionChanged)
    /// True from version 26: glass surfaces, glass button styles.
    Q_PROPERTY(bool hasGlass READ hasGlass NOTIFY systemVersionChanged)

public:
    static constexpr int defaultSystemVersion = SystemVersion::defaultMajorVersion;

    /// Each instance hears every change of the one system version.
    explicit Platform(QObject* parent);
    ~Platform() override;
    static Platform* create(QQmlEngine*, QJSEngine*);

    int systemVersion() const { return SystemVersion::majorVersion(); }
    void setSystemVersion(int version) { SystemVersion::setMajorVersion(version); }
    bool hasGlass() const { return SystemVersion::hasGlass(); }
    /// True when `version` or later is running.
    Q_INVOKABLE bool isAtLeast(int version) const { return SystemVersion::isAtLeast(version); }

Q_SIGNALS:
    /// Fires once for each real change, however the version was set.
    void systemVersionChanged();
};

} // namespace vexlo::ui
