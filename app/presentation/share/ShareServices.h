#pragma once
// What every share sheet works with: the photo library it saves to, the share card on screen and the toasts. The
// composition root builds it once and installs it as the Vexlo.Presentation singleton `ShareServices`; a sheet hands it
// to its controller.
#include "app/presentation/share/ShareCardContext.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/QmlInstance.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>

namespace vexlo::presentation {

class ToastWindowManager;

class ShareServices : public QObject
{
    Q_OBJECT

public:
    /// `library` may be null: a save then says there is no library.
    ShareServices(std::shared_ptr<photos::PhotoLibrary> library, ShareCardContext& cards, ToastWindowManager& toasts,
                  QObject* parent = nullptr)
        : QObject(parent), library_(std::move(library)), cards_(cards), toasts_(toasts)
    {
    }

    const std::shared_ptr<photos::PhotoLibrary>& photoLibrary() const { return library_; }
    ShareCardContext& shareCards() const { return cards_; }
    ToastWindowManager& toasts() const { return toasts_; }

private:
    std::shared_ptr<photos::PhotoLibrary> library_;
    ShareCardContext& cards_;
    ToastWindowManager& toasts_;
};

/// The one the composition root installed, as the QML singleton `ShareServices`.
struct ShareServicesSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::presentation::ShareServices)
    QML_NAMED_ELEMENT(ShareServices)
    QML_SINGLETON

public:
    static ShareServices* create(QQmlEngine*, QJSEngine*) { return ui::QmlInstance<ShareServices>::create(); }
};

} // namespace vexlo::presentation
