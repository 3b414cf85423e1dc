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
        : QObject(parent), m_library(std::move(library)), m_cards(cards), m_toasts(toasts)
    {
    }

    const std::shared_ptr<photos::PhotoLibrary>& photoLibrary() const { return m_library; }
    ShareCardContext& shareCards() const { return m_cards; }
    ToastWindowManager& toasts() const { return m_toasts; }

private:
    std::shared_ptr<photos::PhotoLibrary> m_library;
    ShareCardContext& m_cards;
    ToastWindowManager& m_toasts;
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
