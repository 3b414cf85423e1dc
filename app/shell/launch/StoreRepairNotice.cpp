#include "app/shell/launch/StoreRepairNotice.h"

namespace vexlo {

StoreRepairNotice::StoreRepairNotice(const QList<Store>& repaired, QObject* parent)
    : QObject(parent), told_(repaired), untold_(repaired), message_(messageFor(repaired)), shown_(!repaired.isEmpty())
{
}

void StoreRepairNotice::add(Store store)
{
    if (told_.contains(store))
        return;
    told_.append(store);
    // Still on screen: the new paragraph joins those not dismissed yet.
    untold_.append(store);
    message_ = messageFor(untold_);
    shown_ = true;
    Q_EMIT isShownChanged();
}

QString StoreRepairNotice::title() const
{
    //: Title of the alert after launch when a damaged data file was set aside and started afresh
    return tr("Some of your data was damaged");
}

QString StoreRepairNotice::buttonText() const
{
    //: The button that closes the alert about damaged data
    return tr("OK");
}

void StoreRepairNotice::dismiss()
{
    if (!shown_)
        return;
    shown_ = false;
    untold_.clear();
    Q_EMIT isShownChanged();
}

QString StoreRepairNotice::messageFor(const QList<Store>& repaired)
{
    QStringList paragraphs;
    if (repaired.contains(Store::workouts))
        //: Alert text when the workout database was damaged: the workouts come back from Health, what only the
        //: app kept is lost
        paragraphs.append(tr("The workout database was damaged and has been set aside. Your workouts are being "
                             "imported again from Health, but effort scores, coach feedback and weather you entered "
                             "by hand were kept only there and are gone."));
    if (repaired.contains(Store::health))
        //: Alert text when the health data file was damaged: the device writes the step history again, access
        //: to Health is asked again, and what was recorded only there is lost
        paragraphs.append(tr("The health data was damaged and has been set aside. Your step history is being "
                             "written again from your devices, but heart rate, routes and other samples recorded "
                             "only there are gone, and Vexlo asks again for access to Health."));
    if (repaired.contains(Store::settings))
        //: Alert text when the settings file was damaged: a copy was set aside, the settings that could still be
        //: read were kept and the others start again from their defaults
        paragraphs.append(tr("Your settings were damaged and a copy has been set aside; the settings that could "
                             "not be read are back to their defaults."));
    if (repaired.contains(Store::reminders))
        //: Alert text when the reminders file was damaged: a new, empty one took its place
        paragraphs.append(tr("Your reminders were damaged and have been set aside. A new reminders list has been "
                             "made; the reminders that were in it are gone."));
    if (repaired.contains(Store::notifications))
        //: Alert text when the notifications file was damaged: the permission is asked again and the
        //: notifications already shown are no longer listed
        paragraphs.append(tr("Your notification data was damaged and has been set aside. Vexlo asks again whether "
                             "it may send you notifications; the notifications it already sent are no longer "
                             "listed."));
    if (repaired.contains(Store::tasks))
        //: Alert text when the file of scheduled background work was damaged: the app plans that work again
        paragraphs.append(tr("The schedule of Vexlo's background work was damaged and has been set aside. Vexlo "
                             "plans that work again; none of your data is lost."));
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace vexlo
