#pragma once
// The colours of the streak badge tiers as views fill with them, and the badge's day text.
#include "app/steps/PremiumBadgeTier.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace vexlo::presentation {

/// The tier's gradient colours, top, middle and bottom; all opaque.
std::array<QColor, 3> tierColors(PremiumBadgeTier tier);
/// The fill of an unearned badge: the system grey at opacity 0.4 on a light ground; on a dark one 0.4 sinks into
/// the card, so the grey is stronger there and still reads as a shape against the card and the screen.
QColor unearnedBadgeColor(bool dark);
/// The fill of the streak laurels for a streak: the three colours of the tier it reached, top to bottom, or the
/// one unearned grey of the appearance when it reaches no tier.
QList<QColor> laurelStyle(qint64 streakDays, bool dark);
/// A badge's fill: its tier's three colours when earned, else the one unearned grey of the appearance.
QList<QColor> badgeFill(PremiumBadgeTier tier, bool earned, bool dark);
/// The day count a badge shows, "%lld" of the tier's threshold.
QString badgeDaysText(PremiumBadgeTier tier);

/// QML's view of the tiers (singleton `BadgeTiers`); a tier is its raw value, 0 (bronze) to 6 (diamond).
/// Colour lists hold three colours for a gradient from top to bottom, or one for a plain fill.
class BadgeTierStyle : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BadgeTiers)
    QML_SINGLETON
    Q_PROPERTY(int count READ count CONSTANT)

public:
    using QObject::QObject;
    static int count();
    /// The tier's three colours; empty for a raw value that is no tier.
    Q_INVOKABLE QVariantList tierColors(int tier) const;
    /// `dark`: the appearance the fill is drawn in (`Appearance.isDark`).
    Q_INVOKABLE QVariantList laurelStyle(qint64 streakDays, bool dark) const;
    /// An unknown tier is drawn unearned.
    Q_INVOKABLE QVariantList fill(int tier, bool earned, bool dark) const;
    /// "" for a raw value that is no tier.
    Q_INVOKABLE QString daysText(int tier) const;
    Q_INVOKABLE QString displayName(int tier) const;
};

} // namespace vexlo::presentation
