#pragma once
// What a stat card says to assistive technology: its title, then the value with its unit.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// "Distance, 5.43 km"; without a unit "Duration, 25:41"; without a title the value alone.
QString statCardAccessibleName(const QString& title, const QString& value, const QString& unit);

/// QML's view of the text above (singleton `StatCardPresenter`).
class StatCardPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString accessibleName(const QString& title, const QString& value, const QString& unit) const
    {
        return statCardAccessibleName(title, value, unit);
    }
};

} // namespace vexlo::presentation
