#pragma once
// The colour theme sheet's state: the twelve named themes and the custom one with its three colours. A pick is
// stored, reloads the widgets and reaches the watch at once; custom colours reach the watch once a run of changes
// has paused for 0.3 seconds (or when the sheet goes away with one still waiting).
#include "app/preferences/PreferencesServices.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Timer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

class ColorThemeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::preferences::PreferencesServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// {preset (raw text), name, inProgress, completed, restDay, selected} of the named themes, in order.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY themeChanged)
    Q_PROPERTY(bool customSelected READ customSelected NOTIFY themeChanged)
    Q_PROPERTY(QColor customInProgress READ customInProgress NOTIFY customColorsChanged)
    Q_PROPERTY(QColor customCompleted READ customCompleted NOTIFY customColorsChanged)
    Q_PROPERTY(QColor customRestDay READ customRestDay NOTIFY customColorsChanged)
    Q_PROPERTY(bool watchSyncPending READ watchSyncPending NOTIFY watchSyncPendingChanged)

public:
    enum CustomColor { InProgress, Completed, RestDay };
    Q_ENUM(CustomColor)

    explicit ColorThemeController(QObject* parent = nullptr);
    ~ColorThemeController() override;

    PreferencesServices* services() const { return services_; }
    void setServices(PreferencesServices* services);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings);

    QVariantList presets() const;
    bool customSelected() const;
    QColor customInProgress() const { return customInProgress_; }
    QColor customCompleted() const { return customCompleted_; }
    QColor customRestDay() const { return customRestDay_; }
    bool watchSyncPending() const { return syncTimer_.isActive(); }

    /// A theme's row or the custom button was tapped (the one selected too): stored, widgets, watch.
    Q_INVOKABLE void choose(const QString& preset);
    /// A custom colour was picked.
    Q_INVOKABLE void setCustomColor(vexlo::preferences::ColorThemeController::CustomColor which, const QColor& color);

Q_SIGNALS:
    void servicesChanged();
    void settingsChanged();
    void themeChanged();
    void customColorsChanged();
    void watchSyncPendingChanged();

private:
    QPointer<PreferencesServices> services_;
    QPointer<SettingsManager> settings_;
    QMetaObject::Connection themeConnection_;
    // Read once, as the sheet's own state: the pickers change them from here on.
    QColor customInProgress_;
    QColor customCompleted_;
    QColor customRestDay_;
    Timer syncTimer_;
};

} // namespace vexlo::preferences
