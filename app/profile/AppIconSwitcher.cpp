/*
 * Lists the app icons and changes the one in effect, one change at a time. A choice raises the
 * busy flag, waits for a dispatched turn, asks the platform and then records either the new icon
 * or an error. Indexes in and out refer to the order of `allAppIcons()`, which the rows share.
 */
#include "app/profile/AppIconSwitcher.h"

#include "platform/core/MainThread.h"

#include <QPointer>
#include <QVariantMap>

namespace vexlo {

// The starting icon is read from the platform; `applied` is not called for it.
AppIconSwitcher::AppIconSwitcher(const ui::AlternateAppIcon& platform,
                                 std::function<void(presentation::AppIcon)> applied, QObject* parent)
    : QObject(parent), platform_(platform), applied_(std::move(applied)),
      selected_(presentation::appIconFromCurrent(platform.currentName()))
{
}

QVariantList AppIconSwitcher::icons() const
{
    QVariantList rows;
    for (const presentation::AppIcon icon : presentation::allAppIcons())
        rows.append(QVariantMap{{QStringLiteral("name"), presentation::displayName(icon)},
                                {QStringLiteral("source"), presentation::appIconSource(icon, false)},
                                {QStringLiteral("darkSource"), presentation::appIconSource(icon, true)}});
    return rows;
}

int AppIconSwitcher::selectedIndex() const
{
    return int(presentation::allAppIcons().indexOf(selected_));
}

void AppIconSwitcher::choose(int index)
{
    const QList<presentation::AppIcon> all = presentation::allAppIcons();
    if (isChanging_ || index < 0 || index >= all.size())
        return;
    // Raised before the dispatch, so a second choice made before the queued turn runs is refused.
    isChanging_ = true;
    Q_EMIT isChangingChanged();
    const presentation::AppIcon icon = all.at(index);
    QPointer<AppIconSwitcher> self(this);
    MainThread::dispatch(this, [self, icon] {
        if (!self)
            return;
        // The desktop entry names a picture of the icon, drawn at the size icon themes list.
        const std::optional<QString> error = self->platform_.setIcon(presentation::alternateIconName(icon),
                                                                     presentation::appIconImage(icon, false, 256));
        self->isChanging_ = false;
        Q_EMIT self->isChangingChanged();
        // A failure leaves `selected_` alone, so the chooser still marks the icon that was in
        // effect. The message stays until `clearError`; a later success does not remove it.
        if (error) {
            self->errorMessage_ = *error;
            Q_EMIT self->errorMessageChanged();
            return;
        }
        if (self->selected_ != icon) {
            self->selected_ = icon;
            Q_EMIT self->selectedChanged();
        }
        // Runs even when the icon was already the selected one.
        if (self->applied_)
            self->applied_(icon);
    });
}

void AppIconSwitcher::clearError()
{
    if (errorMessage_.isEmpty())
        return;
    errorMessage_.clear();
    Q_EMIT errorMessageChanged();
}

} // namespace vexlo
