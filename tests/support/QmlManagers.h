#pragma once
// A view test's own managers as the Vexlo.Managers singletons. The composition root installs the app's once; a
// test installs its own here, and they are withdrawn when this goes, so that no later view reads a manager the
// test has destroyed (a view that reads one then fails loudly). Tests that use it link app_managers.
#include "app/shell/QmlSingletons.h"

#include <functional>
#include <vector>

namespace vexlo::test {

class QmlManagers
{
public:
    QmlManagers() = default;
    QmlManagers(const QmlManagers&) = delete;
    QmlManagers& operator=(const QmlManagers&) = delete;
    ~QmlManagers()
    {
        for (const auto& withdraw : withdrawals_)
            withdraw();
    }

    /// `manager` is what QML reads as the singleton of T until this goes.
    template <typename T> QmlManagers& install(T& manager)
    {
        shell::exposeToQml(manager);
        withdrawals_.push_back([] { shell::InstalledSingleton<T>::instance = nullptr; });
        return *this;
    }

private:
    std::vector<std::function<void()>> withdrawals_;
};

} // namespace vexlo::test
