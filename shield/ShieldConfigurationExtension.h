#pragma once
// The shield a blocked app or web domain shows: how many steps are left until today's goal unlocks it.
#include "platform/screentime/ShieldConfigurationDataSource.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::shield {

/// The suite the app lock writes the day's steps and goal into.
inline constexpr auto appGroupSuiteName = "group.com.korvanel.Vexlo";
inline constexpr auto currentStepsKey = "appLockCurrentSteps";
inline constexpr auto stepGoalKey = "appLockStepGoal";

/// Finds an image of the extension's own assets by name; nullopt when there is none.
using ImageLookup = std::function<std::optional<QImage>(const QString& name)>;

enum class ProgressBand { Under25, From25To49, From50To74, From75 };

/// Percent of the goal reached, truncated toward zero and capped at 99; 0 for a goal below 1.
qint64 progressPercentage(qint64 currentSteps, qint64 stepGoal);
/// Steps still to walk, never below 0.
qint64 remainingSteps(qint64 currentSteps, qint64 stepGoal);
ProgressBand progressBand(qint64 percentage);
/// The percentage as the current locale writes a whole percent ("37%").
QString percentText(qint64 percentage);
/// Fills a localised format in the platform's style: "%lld" takes an integer and "%@" a text, in order, or
/// by position as "%2$@"; "%%" is a percent sign.
QString formatLocalized(const QString& format, const QVariantList& values);
/// The image clipped to a rounded rectangle whose corner radius is 0.2237 of its width, at the device's scale.
QImage roundedIcon(const QImage& image);

/// The shield configuration data source. It reads the two step values afresh at every request, writes
/// nothing, keeps nothing between requests and always answers with a complete configuration.
class ShieldConfigurationExtension : public screentime::ShieldConfigurationDataSource
{
    Q_DECLARE_TR_FUNCTIONS(ShieldConfigurationExtension)

public:
    /// Opens the app-group suite; without it the shield counts 0 of 10000 steps.
    ShieldConfigurationExtension();
    /// Reads `sharedDefaults` (null: the suite could not be opened) and looks icons up with `imageNamed`.
    ShieldConfigurationExtension(DefaultsSuite* sharedDefaults, ImageLookup imageNamed);

    screentime::ShieldConfiguration configuration(const screentime::Application& application) override;
    screentime::ShieldConfiguration configuration(const screentime::Application& application,
                                                  const screentime::ActivityCategory& category) override;
    screentime::ShieldConfiguration configuration(const screentime::WebDomain& webDomain) override;
    screentime::ShieldConfiguration configuration(const screentime::WebDomain& webDomain,
                                                  const screentime::ActivityCategory& category) override;

    virtual screentime::ShieldConfiguration makeConfiguration(const std::optional<QString>& name) const;
    virtual QString progressSubtitle(qint64 currentSteps, qint64 stepGoal, qint64 percentage,
                                     const std::optional<QString>& name) const;
    virtual QString subtitleWithAppName(qint64 remaining, qint64 percentage, const QString& name) const;
    virtual QString subtitleWithoutAppName(qint64 remaining, qint64 percentage) const;

private:
    DefaultsSuite* const sharedDefaults_;
    const ImageLookup imageNamed_;
};

} // namespace vexlo::shield
