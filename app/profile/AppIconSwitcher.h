#pragma once
// The app icon chooser's state over the desktop's alternate icon: which icon is in effect, the one change in
// flight and the error of the last one. A change goes to the platform at the next turn of the main thread and
// its answer is applied there.
#include "app/presentation/AppIcon.h"
#include "platform/ui/style/AlternateAppIcon.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vexlo {

class AppIconSwitcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root owns the app icon")
    /// One row per icon, the primary first: `name`, `source` and `darkSource` (image addresses).
    Q_PROPERTY(QVariantList icons READ icons CONSTANT)
    /// The position of the icon in effect in `icons`.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedChanged)
    Q_PROPERTY(bool isChanging READ isChanging NOTIFY isChangingChanged)
    /// The error alert's message; "" while none shows.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    /// `applied` hears each icon that took effect (the window's icon follows it).
    AppIconSwitcher(const ui::AlternateAppIcon& platform, std::function<void(presentation::AppIcon)> applied,
                    QObject* parent = nullptr);

    QVariantList icons() const;
    int selectedIndex() const;
    QString selectedName() const { return presentation::displayName(selected_); }
    presentation::AppIcon selected() const { return selected_; }
    bool isChanging() const { return isChanging_; }
    QString errorMessage() const { return errorMessage_; }

    /// Asks for the icon at `index`; ignored while a change is in flight.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void clearError();

Q_SIGNALS:
    void selectedChanged();
    void isChangingChanged();
    void errorMessageChanged();

private:
    const ui::AlternateAppIcon& platform_;
    std::function<void(presentation::AppIcon)> applied_;
    presentation::AppIcon selected_;
    bool isChanging_ = false;
    QString errorMessage_;
};

} // namespace vexlo
