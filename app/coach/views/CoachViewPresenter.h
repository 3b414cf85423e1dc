#pragma once
// Small helpers the coach views call from QML: opening a link of an answer and the colour of a workout kind.
#include "platform/ui/Services.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::coach {

class CoachViewPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static CoachViewPresenter* create(QQmlEngine*, QJSEngine*);

    /// Opens an http or https address through `links` (the views' `WebLinks`); anything else is refused (false).
    Q_INVOKABLE static bool openLink(const QString& address, vexlo::ui::WebLinks* links);
    /// The colour name ("systemBlue" or "#RRGGBB") of the workout kind named `workoutType`; `other` for a
    /// name that matches no kind.
    Q_INVOKABLE static QString typeColorName(const QString& workoutType);

private:
    CoachViewPresenter() = default;
};

} // namespace vexlo::coach
