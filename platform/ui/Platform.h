#pragma once
// What the running system offers the views: its major version (glass from 26) and how it renders.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// The one "system version" that picks between the glass looks of version 26 and the drawn looks before
/// it. QML reads it as the singleton `Platform`; tests set it to run both paths.
class Platform : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The system's major version, 26 unless a test sets another.
    Q_PROPERTY(int systemVersion READ systemVersion WRITE setSystemVersion NOTIFY systemVersionChanged)
    /// True from version 26: glass surfaces, glass button styles.
    Q_PROPERTY(bool hasGlass READ hasGlass NOTIFY systemVersionChanged)

public:
    static constexpr int defaultSystemVersion = 26;

    static Platform* shared();
    static Platform* create(QQmlEngine*, QJSEngine*);

    int systemVersion() const { return m_systemVersion; }
    void setSystemVersion(int version);
    bool hasGlass() const { return m_systemVersion >= 26; }
    /// True when `version` or later is running (the Parts' availability checks).
    Q_INVOKABLE bool isAtLeast(int version) const { return m_systemVersion >= version; }

Q_SIGNALS:
    void systemVersionChanged();

private:
    Platform() = default;
    int m_systemVersion = defaultSystemVersion;
};

} // namespace vexlo::ui
