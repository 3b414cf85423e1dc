/*
 * Gives QML a flat, read-only view of a shield configuration, with `dark` as the one property it
 * can write. Data comes in through `setConfiguration` and `setDark` and reaches the view through
 * change signals; button presses go the other way, as signals to the host. The painted item takes
 * a pointer to the same screen object and draws the icon from it, since the image itself is not a
 * property. Both types are registered as QML elements.
 */
#pragma once
// What the shield view binds: one configuration, resolved for the current interface style.
#include "platform/screentime/ShieldConfiguration.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::screentime {

/// The shield screen's state. The host sets the configuration; the view sets `dark` from the appearance.
class ShieldScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    /// The backdrop: the background colour under the blur style's veil.
    Q_PROPERTY(QColor backdropColor READ backdropColor NOTIFY configurationChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY configurationChanged)
    /// The icon's size in points, at most `maximumIconSize` on either side.
    Q_PROPERTY(QSizeF iconSize READ iconSize NOTIFY configurationChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY configurationChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY configurationChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY configurationChanged)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle NOTIFY configurationChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY configurationChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor NOTIFY configurationChanged)
    Q_PROPERTY(bool hasPrimaryButton READ hasPrimaryButton NOTIFY configurationChanged)
    Q_PROPERTY(QString primaryButtonText READ primaryButtonText NOTIFY configurationChanged)
    Q_PROPERTY(QColor primaryButtonTextColor READ primaryButtonTextColor NOTIFY configurationChanged)
    Q_PROPERTY(QColor primaryButtonColor READ primaryButtonColor NOTIFY configurationChanged)
    Q_PROPERTY(bool hasSecondaryButton READ hasSecondaryButton NOTIFY configurationChanged)
    Q_PROPERTY(QString secondaryButtonText READ secondaryButtonText NOTIFY configurationChanged)
    Q_PROPERTY(QColor secondaryButtonTextColor READ secondaryButtonTextColor NOTIFY configurationChanged)

public:
    // Also the limit for the longer side when `iconSize` scales an icon down; smaller icons are
    // not enlarged to it.
    static constexpr double maximumIconSize = 120;

    explicit ShieldScreen(QObject* parent = nullptr);

    // The reference shows whatever is set later, so a caller that needs the present state has to
    // copy it.
    const ShieldConfiguration& configuration() const { return configuration_; }
    void setConfiguration(const ShieldConfiguration& configuration);

    // Derived from the scheme, so there is no second flag to keep in step with it.
    bool dark() const { return scheme_ == ColorScheme::Dark; }
    void setDark(bool dark);

    QColor backdropColor() const;
    // An icon that is set but holds a null image counts as none, so the view leaves no gap for it.
    bool hasIcon() const { return configuration_.icon && !configuration_.icon->isNull(); }
    // The check comes first because an unset optional must not be dereferenced. Returning by value
    // is cheap, as `QImage` shares its pixels until one copy is changed.
    QImage icon() const { return hasIcon() ? *configuration_.icon : QImage(); }
    QSizeF iconSize() const;
    // Presence alone counts: a title with empty text still gives true. The subtitle and the two
    // buttons work the same way.
    bool hasTitle() const { return configuration_.title.has_value(); }
    QString titleText() const;
    QColor titleColor() const;
    bool hasSubtitle() const { return configuration_.subtitle.has_value(); }
    QString subtitleText() const;
    QColor subtitleColor() const;
    bool hasPrimaryButton() const { return configuration_.primaryButtonLabel.has_value(); }
    QString primaryButtonText() const;
    QColor primaryButtonTextColor() const;
    QColor primaryButtonColor() const;
    bool hasSecondaryButton() const { return configuration_.secondaryButtonLabel.has_value(); }
    QString secondaryButtonText() const;
    QColor secondaryButtonTextColor() const;

    /// The view reports button presses here; the host decides what they do.
    Q_INVOKABLE void pressPrimaryButton() { Q_EMIT primaryButtonPressed(); }
    // Like the primary press, this changes no state here; with nothing connected to the signal, a
    // press has no effect.
    Q_INVOKABLE void pressSecondaryButton() { Q_EMIT secondaryButtonPressed(); }

Q_SIGNALS:
    // Emitted before `configurationChanged` when the style changes, and not at all when `dark` is
    // set to the value it has.
    void darkChanged();
    // The notifier of all properties but `dark`. It also comes when only the style changes, so a
    // listener must not take it to mean a new configuration.
    void configurationChanged();
    void primaryButtonPressed();
    void secondaryButtonPressed();

private:
    // Shared by the four text colours: the label's own colour if there is a label, else the
    // fallback, resolved for the current scheme.
    QColor resolved(const std::optional<ShieldConfiguration::Label>& label, const DynamicColor& fallback) const;

    ShieldConfiguration configuration_;
    // Light until the view says otherwise, so a first `setDark(false)` emits nothing.
    ColorScheme scheme_ = ColorScheme::Light;
};

/// Draws the screen's icon scaled smoothly into the item's bounds.
class ShieldIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::screentime::ShieldScreen* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    // Starts without a screen and paints nothing until one with an icon is set.
    explicit ShieldIconItem(QQuickItem* parent = nullptr);

    ShieldScreen* screen() const { return screen_; }
    void setScreen(ShieldScreen* screen);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void screenChanged();

private:
    // Not owned. The pointer becomes null when the screen is destroyed, and `paint` then draws
    // nothing.
    QPointer<ShieldScreen> screen_;
    // The link to the present screen's `configurationChanged`, kept so that `setScreen` can cut
    // exactly this one when the screen is replaced.
    QMetaObject::Connection connection_;
};

} // namespace vexlo::screentime
