#pragma once
// The view services as QML singletons: the composition root (or a test's harness) builds each once and installs it
// before the first QML loads; QML's singleton factory hands out the installed one and never makes one. Such a type
// has no default constructor: Qt 6.4's QML would build an instance of its own rather than call `create`.
#include <QJSEngine>
#include <QtGlobal>

namespace vexlo::ui {

/// The installed instance of T, which QML's singleton factory `T::create` returns. `Name` tells apart the singletons
/// of one type (the photo library's and the reminders' access questions); its `create` returns the instance.
template <typename T, typename Name = T> class QmlInstance
{
public:
    /// Installs `instance` (null uninstalls) and gives back the one installed before, for its owner to restore.
    static T* install(T* instance)
    {
        T* const previous = installed;
        installed = instance;
        return previous;
    }

    static T* create()
    {
        if (!installed)
            qFatal("%s is read by QML before the composition root installed it", Name::staticMetaObject.className());
        QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
        return installed;
    }

private:
    static inline T* installed = nullptr;
};

} // namespace vexlo::ui
