#pragma once
// The add-only question of the desktop photo library, as the root view shows it: a title and two buttons. The
// composition root builds the question (with DesktopPhotoLibrary's buttons), hands it to the library and installs
// it for QML; the person's choice goes back through its `answer`.
#include "platform/core/AccessQuestion.h"
#include "platform/ui/QmlInstance.h"

#include <QtQml/qqml.h>

namespace vexlo::photos {

/// The installed question as the QML singleton `PhotoAccess`.
struct PhotoAccessSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::AccessQuestion)
    QML_NAMED_ELEMENT(PhotoAccess)
    QML_SINGLETON

public:
    static AccessQuestion* create(QQmlEngine*, QJSEngine*)
    {
        return ui::QmlInstance<AccessQuestion, PhotoAccessSingleton>::create();
    }
};

} // namespace vexlo::photos
