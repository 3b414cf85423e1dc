/*
 * Turns badge tiers and streak lengths into fill colours and texts. The free functions work on
 * tiers that are known to exist; the BadgeTierStyle methods take raw integers from QML, check them
 * with BadgeTiers::fromRaw, and pass valid ones on. Colour lists are then wrapped as variants for
 * QML.
 */
#include "app/presentation/controls/BadgeTierStyle.h"

#include "app/foundation/HexColor.h"
#include "platform/ui/style/Colors.h"

namespace vexlo::presentation {
namespace {

QVariantList toVariants(const QList<QColor>& colors)
{
    QVariantList result;
    for (const QColor& color : colors)
        result.append(QVariant::fromValue(color));
    return result;
}

} // namespace

std::array<QColor, 3> tierColors(PremiumBadgeTier tier)
{
    return {colorFromHex(BadgeTiers::lightHex(tier)), colorFromHex(BadgeTiers::midHex(tier)),
            colorFromHex(BadgeTiers::darkHex(tier))};
}

QColor unearnedBadgeColor(bool dark)
{
    return ui::Colors::withOpacity(ui::Colors::value(QStringLiteral("systemGray"), dark), dark ? 0.7 : 0.4);
}

QList<QColor> badgeFill(PremiumBadgeTier tier, bool earned, bool dark)
{
    if (!earned)
        return {unearnedBadgeColor(dark)};
    const auto colors = tierColors(tier);
    return {colors.begin(), colors.end()};
}

QList<QColor> laurelStyle(qint64 streakDays, bool dark)
{
    const auto tier = BadgeTiers::tier(streakDays);
    // A streak that reaches a tier counts as earned, so only a streak without a tier gets the
    // single grey.
    return tier ? badgeFill(*tier, true, dark) : QList<QColor>{unearnedBadgeColor(dark)};
}

QString badgeDaysText(PremiumBadgeTier tier)
{
    // The cast makes the argument match %lld exactly, which a variadic call does not check or
    // convert.
    return QString::asprintf("%lld", static_cast<long long>(BadgeTiers::minimumDays(tier)));
}

int BadgeTierStyle::count()
{
    return static_cast<int>(BadgeTiers::allTiers().size());
}

QVariantList BadgeTierStyle::tierColors(int tier) const
{
    const auto known = BadgeTiers::fromRaw(tier);
    if (!known)
        return {};
    // The namespace is spelled out because the member of the same name hides the free function
    // inside this class.
    const auto colors = presentation::tierColors(*known);
    return toVariants({colors.begin(), colors.end()});
}

QVariantList BadgeTierStyle::laurelStyle(qint64 streakDays, bool dark) const
{
    // Without the qualifier this would name the member itself, not the free function.
    return toVariants(presentation::laurelStyle(streakDays, dark));
}

QVariantList BadgeTierStyle::fill(int tier, bool earned, bool dark) const
{
    const auto known = BadgeTiers::fromRaw(tier);
    // An unknown tier still yields one colour, whatever `earned` says, so the view has something
    // to fill with.
    return toVariants(known ? badgeFill(*known, earned, dark) : QList<QColor>{unearnedBadgeColor(dark)});
}

QString BadgeTierStyle::daysText(int tier) const
{
    const auto known = BadgeTiers::fromRaw(tier);
    return known ? badgeDaysText(*known) : QString();
}

QString BadgeTierStyle::displayName(int tier) const
{
    const auto known = BadgeTiers::fromRaw(tier);
    return known ? BadgeTiers::displayName(*known) : QString();
}

} // namespace vexlo::presentation
