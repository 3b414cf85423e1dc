#pragma once
// The calls the home tab makes into managers that live above it (the watch link). The composition root fills
// them; a call is empty while no manager answers it, and the home tab then skips it.
#include "app/foundation/SharedInstance.h"

#include <QObject>

#include <functional>

namespace vexlo {

class HomeServices : public QObject
{
    Q_OBJECT
public:
    explicit HomeServices(QObject* parent = nullptr) : QObject(parent) {}

    /// The set the composition root built; none in tests that build none.
    static HomeServices* find() { return SharedInstance<HomeServices>::find(); }

    /// Sends the step goal, units, week start and count mode to a paired watch.
    std::function<void()> syncSettingsToWatch;
    /// Shows the platform's store rating prompt (the review rules have already allowed it).
    std::function<void()> requestStoreReview;

    /// Runs `member` of the shared set when there is one and it is filled.
    static void run(std::function<void()> HomeServices::*member)
    {
        if (HomeServices* services = find(); services && services->*member)
            (services->*member)();
    }

private:
    const SharedInstance<HomeServices> sharedInstance_{*this};
};

} // namespace vexlo
