/*
 * Keeps the covered windows in step with what the lock calls for. Each setter stores its input
 * and, if it changed, runs apply, which works out the wanted shields through shieldedOwner and
 * tells ShieldCovers only the differences from covered_.
 */
#include "platform/screentime/ShieldEnforcer.h"

namespace vexlo::screentime {

namespace {

/// The shield program names its windows so: they are never covered themselves.
const QString shieldInstanceName = QStringLiteral("vexlo-shield");

} // namespace

// Lifts the remaining shields through covers_, a reference, so the ShieldCovers object must
// outlive this one.
ShieldEnforcer::~ShieldEnforcer()
{
    for (auto it = covered_.cbegin(); it != covered_.cend(); ++it)
        covers_.uncover(it.key());
}

void ShieldEnforcer::setApplications(const QList<LockableApplication>& applications)
{
    if (applications == applications_)
        return;
    applications_ = applications;
    apply();
}

void ShieldEnforcer::setLockState(const LockState& state)
{
    if (state == state_)
        return;
    state_ = state;
    apply();
}

void ShieldEnforcer::setWindows(const QList<ClientWindow>& windows)
{
    if (windows == windows_)
        return;
    windows_ = windows;
    apply();
}

// The first match in list order wins. An application that owns the window but isn't locked, by id
// or by category, doesn't end the search; a later one may still claim it.
std::optional<LockableApplication> ShieldEnforcer::shieldedOwner(const ClientWindow& window) const
{
    // Without the instance name test, a shield could itself be given a shield.
    if (window.id == 0 || !state_.shieldsAnything() || window.instanceName == shieldInstanceName)
        return std::nullopt;
    for (const LockableApplication& application : applications_) {
        if (!application.ownsWindow(window.instanceName, window.className))
            continue;
        if (state_.applications.contains(application.id))
            return application;
        for (const QString& category : application.categories) {
            if (state_.categories.contains(category))
                return application;
        }
    }
    return std::nullopt;
}

void ShieldEnforcer::apply()
{
    QHash<quint32, LockableApplication> wanted;
    for (const ClientWindow& window : std::as_const(windows_)) {
        if (const std::optional<LockableApplication> owner = shieldedOwner(window))
            wanted.insert(window.id, *owner);
    }
    // Lifted first: a window whose application changed gets the new one's shield.
    for (auto it = covered_.begin(); it != covered_.end();) {
        const auto want = wanted.constFind(it.key());
        // If window 7 was covered for "a" and now belongs to "b", it is uncovered and erased here,
        // then covered afresh by the loop below. Only ids are compared, so other changes to an
        // application leave its shield up.
        if (want == wanted.cend() || want->id != it.value()) {
            covers_.uncover(it.key());
            it = covered_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (covered_.contains(it.key()))
            continue;
        covered_.insert(it.key(), it->id);
        covers_.cover(it.key(), *it);
    }
}

} // namespace vexlo::screentime
