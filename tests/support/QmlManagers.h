#pragma once
// A view test's own managers as the Vexlo.Managers singletons. The composition root installs the app's once; a
// test installs its own here, and the ones installed before come back when this goes, so that no later view reads
// a manager the test has destroyed (a view that reads none then fails loudly). Tests that use it link app_managers.
#include "app/shell/services/QmlSingletons.h"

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
        for (auto withdraw = withdrawals_.rbegin(); withdraw != withdrawals_.rend(); ++withdraw)
            (*withdraw)();
    }

    /// `manager` is what QML reads as the singleton of T until this goes.
    template <typename T> QmlManagers& install(T& manager)
    {
        T* const previous = shell::exposeToQml(manager);
        withdrawals_.push_back([previous] { ui::QmlInstance<T>::install(previous); });
        return *this;
    }

private:
    std::vector<std::function<void()>> withdrawals_;
};

} // namespace vexlo::test
