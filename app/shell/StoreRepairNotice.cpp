#include "app/shell/StoreRepairNotice.h"

namespace vexlo {

StoreRepairNotice::StoreRepairNotice(const QList<Store>& repaired, QObject* parent)
    : QObject(parent), message_(messageFor(repaired)), shown_(!repaired.isEmpty())
{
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
    if (repaired.contains(Store::settings))
        //: Alert text when the settings file was damaged and the settings start again from their defaults
        paragraphs.append(tr("Your settings were damaged and have been set aside; they are back to their defaults."));
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace vexlo
