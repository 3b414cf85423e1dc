#pragma once
// Light or dark: the user's choice, or the desktop's colour scheme when the user leaves it to the system.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// The interface style every window draws in. QML reads it as the singleton `Appearance`.
class Appearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// True when views draw their dark variants.
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    /// 0 follows the desktop, 1 forces light, 2 forces dark (the values of the "appearanceMode" setting).
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    /// What the desktop asks for, whatever the mode.
    Q_PROPERTY(bool systemIsDark READ systemIsDark NOTIFY systemIsDarkChanged)

public:
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    /// Build it on the GUI thread, once the application exists: it follows the desktop's palette from then on.
    explicit Appearance(QObject* parent);
    static Appearance* create(QQmlEngine*, QJSEngine*);

    bool isDark() const { return isDark_; }
    int mode() const { return mode_; }
    /// Any value other than 1 or 2 counts as 0 (follow the desktop), as the setting documents.
    void setMode(int mode);
    bool systemIsDark() const { return systemIsDark_; }

Q_SIGNALS:
    void isDarkChanged();
    void modeChanged();
    void systemIsDarkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSystemScheme();
    void update();

    int mode_ = System;
    bool systemIsDark_ = false;
    bool isDark_ = false;
};

} // namespace vexlo::ui
