#pragma once
// A view test's own share services and toasts as the QML singletons `ShareServices` and `ToastWindowManager` while this
// lives; the ones installed before come back when it goes.
#include "app/presentation/share/ShareServices.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace vexlo::test {

class InstalledShareServices
{
public:
    explicit InstalledShareServices(std::shared_ptr<photos::PhotoLibrary> library = nullptr)
        : services(std::move(library), cards, toasts),
          previousServices_(ui::QmlInstance<presentation::ShareServices>::install(&services)),
          previousToasts_(ui::QmlInstance<presentation::ToastWindowManager>::install(&toasts))
    {
    }
    InstalledShareServices(const InstalledShareServices&) = delete;
    InstalledShareServices& operator=(const InstalledShareServices&) = delete;
    ~InstalledShareServices()
    {
        ui::QmlInstance<presentation::ToastWindowManager>::install(previousToasts_);
        ui::QmlInstance<presentation::ShareServices>::install(previousServices_);
    }

    presentation::ShareCardContext cards;
    ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toasts{haptics};
    presentation::ShareServices services;

private:
    presentation::ShareServices* previousServices_;
    presentation::ToastWindowManager* previousToasts_;
};

/// Installs share services for every test of a binary whose views open a share sheet somewhere.
class ShareServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installed_ = std::make_unique<InstalledShareServices>(); }
    void TearDown() override { installed_.reset(); }

private:
    std::unique_ptr<InstalledShareServices> installed_;
};

} // namespace vexlo::test
