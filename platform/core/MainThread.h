#pragma once

#include <functional>

class QObject;

namespace vexlo {

/// The main queue: the Qt GUI thread.
namespace MainThread {

/// Queues `work` to run on the GUI thread's event loop, after the caller returns.
void dispatch(std::function<void()> work);

/// Queues `work` on the GUI thread; it is dropped if `guard` is destroyed first.
void dispatch(const QObject* guard, std::function<void()> work);

/// True on the GUI thread (the thread of the application object).
bool isCurrent();

} // namespace MainThread
} // namespace vexlo
