#pragma once
// The view services QML reads as singletons of Vexlo.UI, built once by their owner (the composition root, a test's
// harness) and installed for QML while that owner lives.
#include "platform/intents/UserActivity.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Services.h"
#include "platform/ui/SymbolTable.h"

namespace vexlo::ui {

/// Installs its services for QML when built and gives back the ones installed before when it goes.
class ViewServices
{
public:
    ViewServices();
    ~ViewServices();
    ViewServices(const ViewServices&) = delete;
    ViewServices& operator=(const ViewServices&) = delete;

    SymbolTable symbols;
    Motion motion;
    Pasteboard pasteboard;
    WebLinks webLinks;
    Sharing sharing{pasteboard};
    intents::UserActivityCenter userActivities;

private:
    SymbolTable* previousSymbols_;
    Motion* previousMotion_;
    Pasteboard* previousPasteboard_;
    WebLinks* previousWebLinks_;
    Sharing* previousSharing_;
    intents::UserActivityCenter* previousUserActivities_;
};

} // namespace vexlo::ui
