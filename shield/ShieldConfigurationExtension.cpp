/*
 * Builds the shield shown over a blocked app or web domain from the steps and goal in the shared
 * suite. Each `configuration` overload boils its target down to an optional name for
 * `makeConfiguration`, which refreshes the suite, reads both numbers and works out the percentage.
 * `progressSubtitle` adds the steps left, and the percentage band then selects a translated
 * sentence that `formatLocalized` fills in. The free functions hold no state, and an instance
 * keeps only its suite pointer and image lookup.
 */
#include "shield/ShieldConfigurationExtension.h"

#include "platform/defaults/DefaultsSuite.h"
#include "shield/ShieldAssets.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace vexlo::shield {

using screentime::ActivityCategory;
using screentime::Application;
using screentime::DynamicColor;
using screentime::ShieldConfiguration;
using screentime::WebDomain;

namespace {

// Without the suite the shield still counts toward a typical daily goal.
constexpr qint64 goalWithoutSuite = 10000;
// An icon 80 points wide gets a radius of about 17.9 points.
constexpr double cornerRadiusPerWidth = 0.2237;

} // namespace

// Never answers 100: 12000 of 10000 steps still gives 99. A negative count gives a negative
// percentage, so -5000 of 10000 is -50.
qint64 progressPercentage(qint64 currentSteps, qint64 stepGoal)
{
    if (stepGoal < 1)
        return 0;
    // Divided first, then scaled: 29 of 100 gives 28.999… and so 28, as the shield has always shown.
    const double percent = (double(currentSteps) / double(stepGoal)) * 100.0;
    // Bounded before the conversion: a count far beyond any real day must not overflow it.
    if (percent >= 99.0)
        return 99;
    // Converting a double outside the range of qint64 is undefined, so the low end is bounded too.
    // The cap at 99 has already dealt with the high end.
    constexpr auto lowest = std::numeric_limits<qint64>::min();
    if (percent <= double(lowest))
        return lowest;
    return qint64(percent);
}

qint64 remainingSteps(qint64 currentSteps, qint64 stepGoal)
{
    qint64 remaining = 0;
    // Only a negative step count can overflow upwards; the count left is then as large as it can be written.
    if (__builtin_sub_overflow(stepGoal, currentSteps, &remaining))
        return currentSteps < 0 ? std::numeric_limits<qint64>::max() : 0;
    // A goal already passed, such as 12000 of 10000, comes out as -2000 and is lifted to 0.
    return std::max<qint64>(remaining, 0);
}

// Tests upper bounds in rising order, so no value is left out: negatives land in the first band,
// anything above 74 in the last. Percentages arrive truncated, so 24.9 percent counts as 24 and
// stays in the first band.
ProgressBand progressBand(qint64 percentage)
{
    if (percentage <= 24)
        return ProgressBand::Under25;
    if (percentage <= 49)
        return ProgressBand::From25To49;
    if (percentage <= 74)
        return ProgressBand::From50To74;
    return ProgressBand::From75;
}

QString percentText(qint64 percentage)
{
    const QLocale locale;
    return locale.toString(percentage) + locale.percent();
}

// Copies the format in one pass and never rescans what it inserted, so a name that itself contains
// "%@" appears as written. "%lld steps to unlock %@" with 7500 and "Chess" gives "7500 steps to
// unlock Chess".
QString formatLocalized(const QString& format, const QVariantList& values)
{
    QString result;
    result.reserve(format.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign at the very end has nothing to introduce and is copied as text.
        if (c != u'%' || i + 1 >= format.size()) {
            result.append(c);
            continue;
        }
        qsizetype j = i + 1;
        if (format.at(j) == u'%') {
            result.append(u'%');
            i = j;
            continue;
        }
        qsizetype index = next;
        qsizetype digitsEnd = j;
        while (digitsEnd < format.size() && format.at(digitsEnd).isDigit())
            ++digitsEnd;
        bool positional = false;
        // Digits count as a position only when "$" follows. In "%5d" they do not, so no
        // placeholder is recognised and the text stays as it is.
        if (digitsEnd > j && digitsEnd < format.size() && format.at(digitsEnd) == u'$') {
            // Positions start at 1 and the list at 0. "%0$@" becomes -1, which the range check
            // below turns away.
            index = format.mid(j, digitsEnd - j).toLongLong() - 1;
            positional = true;
            j = digitsEnd + 1;
        }
        const QStringView rest = QStringView(format).mid(j);
        qsizetype length = 0;
        bool integer = false;
        if (rest.startsWith(u"lld")) {
            length = 3;
            integer = true;
        } else if (rest.startsWith(u"ld")) {
            length = 2;
            integer = true;
        } else if (rest.startsWith(u"d")) {
            length = 1;
            integer = true;
        } else if (rest.startsWith(u"@")) {
            length = 1;
        }
        if (length == 0) {
            // Not a placeholder of ours: keep the text as it stands.
            result.append(c);
            continue;
        }
        // A placeholder without a matching value vanishes from the result rather than failing.
        if (index >= 0 && index < values.size()) {
            const QVariant& value = values.at(index);
            result.append(integer ? QString::number(value.toLongLong()) : value.toString());
        }
        // Only placeholders without a position use up the running index: in "%2$@ %lld" the number
        // still takes the first value.
        if (!positional)
            ++next;
        // Stops on the placeholder's last character, because the loop adds one more. For "%lld" at
        // 0, `j` is 1 and the length 3, so `i` becomes 3 and reading resumes at 4.
        i = j + length - 1;
    }
    return result;
}

// Works in points, not pixels: a 240-pixel image at ratio 3 is 80 points wide. The clip has to be
// set before the image is drawn, or the corners stay square.
QImage roundedIcon(const QImage& image)
{
    const QSizeF points = image.deviceIndependentSize();
    const double width = points.width();
    const double height = points.height();
    return screentime::renderImage(points, [&](QPainter& painter) {
        QPainterPath clip;
        const double radius = width * cornerRadiusPerWidth;
        clip.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(0, 0, width, height), image);
    });
}

ShieldConfigurationExtension::ShieldConfigurationExtension()
    : ShieldConfigurationExtension(DefaultsSuite::named(QString::fromLatin1(appGroupSuiteName)), &shieldAsset)
{
}

// The suite is kept as a plain pointer and not deleted here, so it must outlive this object.
ShieldConfigurationExtension::ShieldConfigurationExtension(DefaultsSuite* sharedDefaults, ImageLookup imageNamed)
    : sharedDefaults_(sharedDefaults), imageNamed_(std::move(imageNamed))
{
}

ShieldConfiguration ShieldConfigurationExtension::configuration(const Application& application)
{
    return makeConfiguration(application.localizedDisplayName);
}

// The category's name steps in only when the application has none. If both are missing, the
// wording without a name is used.
ShieldConfiguration ShieldConfigurationExtension::configuration(const Application& application,
                                                                const ActivityCategory& category)
{
    return makeConfiguration(application.localizedDisplayName ? application.localizedDisplayName
                                                              : category.localizedDisplayName);
}

ShieldConfiguration ShieldConfigurationExtension::configuration(const WebDomain&)
{
    return makeConfiguration(std::nullopt);
}

ShieldConfiguration ShieldConfigurationExtension::configuration(const WebDomain&, const ActivityCategory& category)
{
    // The domain itself is never named, only the category it was blocked through.
    return makeConfiguration(category.localizedDisplayName);
}

ShieldConfiguration ShieldConfigurationExtension::makeConfiguration(const std::optional<QString>& name) const
{
    qint64 currentSteps = 0;
    qint64 stepGoal = goalWithoutSuite;
    if (sharedDefaults_) {
        // Each request reads what the app committed last, even when it wrote a moment ago.
        sharedDefaults_->refresh();
        currentSteps = sharedDefaults_->integerValue(QString::fromLatin1(currentStepsKey));
        stepGoal = sharedDefaults_->integerValue(QString::fromLatin1(stepGoalKey));
    }
    const qint64 percentage = progressPercentage(currentSteps, stepGoal);

    ShieldConfiguration configuration;
    configuration.backgroundBlurStyle = screentime::BlurStyle::SystemThinMaterial;
    configuration.backgroundColor = DynamicColor::systemBackground();
    // An empty lookup, an unknown name and a null image all just leave the icon unset; the rest of
    // the shield is still filled in.
    if (imageNamed_) {
        if (const std::optional<QImage> image = imageNamed_(QStringLiteral("ShieldIcon")); image && !image->isNull())
            configuration.icon = roundedIcon(*image);
    }
    //: Shield title when app is locked
    configuration.title = ShieldConfiguration::Label{tr("Keep Moving!"), DynamicColor::label()};
    configuration.subtitle = ShieldConfiguration::Label{progressSubtitle(currentSteps, stepGoal, percentage, name),
                                                        DynamicColor::secondaryLabel()};
    //: Shield dismiss button
    configuration.primaryButtonLabel = ShieldConfiguration::Label{tr("Close"), DynamicColor::white()};
    // Comes to 255, 148, 0, the middle colour of the gradient in `drawShieldIcon`.
    configuration.primaryButtonBackgroundColor = DynamicColor::fixed(QColor::fromRgbF(1.0f, 0.58f, 0.0f, 1.0f));
    return configuration;
}

// With 2500 of 10000 steps, 7500 remain at 25 percent, which in English reads "7500 steps to
// unlock Chess - 25% there!".
QString ShieldConfigurationExtension::progressSubtitle(qint64 currentSteps, qint64 stepGoal, qint64 percentage,
                                                       const std::optional<QString>& name) const
{
    const qint64 remaining = remainingSteps(currentSteps, stepGoal);
    if (name)
        return subtitleWithAppName(remaining, percentage, *name);
    return subtitleWithoutAppName(remaining, percentage);
}

// The values must follow the order of the placeholders in the source text, which is why the name
// comes first in the over-halfway sentence. A translation can reorder them with positions such as
// "%2$@".
QString ShieldConfigurationExtension::subtitleWithAppName(qint64 remaining, qint64 percentage,
                                                          const QString& name) const
{
    switch (progressBand(percentage)) {
    case ProgressBand::Under25:
        //: Shield subtitle under 25% with app name
        return formatLocalized(tr("%lld steps to unlock %@. You've got this!"), {remaining, name});
    case ProgressBand::From25To49:
        //: Shield subtitle 25-49% with app name
        return formatLocalized(tr("%lld steps to unlock %@ - %@ there!"), {remaining, name, percentText(percentage)});
    case ProgressBand::From50To74:
        //: Shield subtitle 50-74% with app name
        return formatLocalized(tr("Over halfway to %@! Only %lld steps left."), {name, remaining});
    case ProgressBand::From75:
        //: Shield subtitle 75%+ with app name
        return formatLocalized(tr("Almost there! Just %lld more steps to %@!"), {remaining, name});
    }
    // Reached only by a value outside the four bands.
    return {};
}

// Uses the same bands as the wording with a name, so both change tone at the same percentages.
QString ShieldConfigurationExtension::subtitleWithoutAppName(qint64 remaining, qint64 percentage) const
{
    switch (progressBand(percentage)) {
    case ProgressBand::Under25:
        //: Shield subtitle under 25% progress
        return formatLocalized(tr("%lld steps to unlock. You've got this!"), {remaining});
    case ProgressBand::From25To49:
        //: Shield subtitle 25-49% progress
        return formatLocalized(tr("%lld steps to go - %@ there!"), {remaining, percentText(percentage)});
    case ProgressBand::From50To74:
        //: Shield subtitle 50-74% progress
        return formatLocalized(tr("Over halfway! Only %lld steps left."), {remaining});
    case ProgressBand::From75:
        //: Shield subtitle 75%+ progress
        return formatLocalized(tr("Almost there! Just %lld more steps!"), {remaining});
    }
    return {};
}

} // namespace vexlo::shield
