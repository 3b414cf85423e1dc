#pragma once
// The interface a shield extension implements: the shield service asks it how to draw each blocked item.
#include "platform/screentime/ShieldConfiguration.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace vexlo::screentime {

/// A blocked application as the shield service names it.
struct Application
{
    /// The name the user sees; absent when the platform has none.
    std::optional<QString> localizedDisplayName;
    bool operator==(const Application&) const = default;
};

/// A category of apps and web sites chosen for blocking.
struct ActivityCategory
{
    std::optional<QString> localizedDisplayName;
    bool operator==(const ActivityCategory&) const = default;
};

/// A blocked web domain.
struct WebDomain
{
    std::optional<QString> domain;
    bool operator==(const WebDomain&) const = default;
};

/// The shield service's questions. Each answer is a complete configuration; the default answers leave
/// every field unset, so the service draws its own plain shield.
class ShieldConfigurationDataSource
{
public:
    virtual ~ShieldConfigurationDataSource();

    virtual ShieldConfiguration configuration(const Application& application);
    virtual ShieldConfiguration configuration(const Application& application, const ActivityCategory& category);
    virtual ShieldConfiguration configuration(const WebDomain& webDomain);
    virtual ShieldConfiguration configuration(const WebDomain& webDomain, const ActivityCategory& category);
};

/// Draws an image of `points` size at the device's scale (the primary screen's pixel ratio, 1 without a
/// screen), starting from transparent pixels, as the platform's image renderer does in its default format.
QImage renderImage(const QSizeF& points, const std::function<void(QPainter&)>& draw);

/// The device's scale that `renderImage` uses.
double deviceScale();

} // namespace vexlo::screentime
