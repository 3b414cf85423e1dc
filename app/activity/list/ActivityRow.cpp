#include "app/activity/list/ActivityRow.h"
#include "app/foundation/EnergyText.h"

#include "platform/core/LocaleFormat.h"
#include "platform/ui/style/Fonts.h"
#include "platform/ui/style/SymbolTable.h"
#include "platform/ui/style/Typography.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlo::activity {

namespace {

QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityRowView", source, comment);
}

} // namespace

bool showsDistance(const WorkoutData& workout)
{
    if (workout.workoutType == QLatin1String("Cycling") && workout.isIndoor.value_or(false))
        return false;
    return tracksDistance(workoutTypeOrOther(workout.workoutType));
}

QString rowDistanceText(double meters, UnitSystem units)
{
    return QString::asprintf("%.2f", distanceFromKilometers(units, meters / 1000));
}

QString rowCaloriesText(double kilocalories)
{
    return kilocaloriesText(kilocalories, QLocale(), QStringLiteral("\u2014"));
}

QString rowDateLabel(const QDateTime& start, const QDateTime& now, const CalendarSettings& calendar)
{
    if (!start.isValid())
        return {};
    const QDate day = start.toTimeZone(calendar.timeZone).date();
    const QDate today = now.toTimeZone(calendar.timeZone).date();
    if (day == today)
        return text("Today", "Workout date label for today");
    return LocaleFormat::dateSkeleton(start, day.year() == today.year() ? u"EEEEMMMMd" : u"yEEEEMMMMd", calendar);
}

ActivityRowValues activityRowValues(const WorkoutData& workout, UnitSystem units, const QDateTime& now,
                                    const CalendarSettings& calendar)
{
    ActivityRowValues values;
    values.kind = workoutTypeOrOther(workout.workoutType);
    values.symbolName = vexlo::symbolName(values.kind, workout.isIndoor.value_or(false));
    if (workout.isIndoor && namesPlace(values.kind)) {
        values.placeLabel =
            *workout.isIndoor ? text("Indoor", "Indoor workout label") : text("Outdoor", "Outdoor workout label");
    }
    values.kindName = localizedName(values.kind);
    if (workout.startDate.isValid())
        values.startTime = LocaleFormat::dateSkeleton(workout.startDate, u"jm", calendar);
    values.showsDistance = activity::showsDistance(workout);
    if (values.showsDistance) {
        values.valueText = rowDistanceText(workout.distance, units);
        values.unitText = distanceUnitName(units);
    } else {
        values.valueText = rowCaloriesText(workout.activeEngery);
        values.unitText = text("cal", "Calories unit abbreviation");
    }
    values.dateLabel = rowDateLabel(workout.startDate, now, calendar);

    const QString name =
        values.placeLabel.isEmpty() ? values.kindName : values.placeLabel + QLatin1Char(' ') + values.kindName;
    QStringList spoken{name, values.valueText + QLatin1Char(' ') + values.unitText};
    for (const QString& part : {values.dateLabel, values.startTime}) {
        if (!part.isEmpty())
            spoken.append(part);
    }
    values.accessibilityLabel = spoken.join(QStringLiteral(", "));
    return values;
}

RowSymbolGlyph rowSymbolGlyph(const QString& symbolName)
{
    const QByteArray key = symbolName.toUtf8();
    for (const auto& entry : ui::SymbolTable::entries()) {
        if (key == entry.name) {
            const char32_t ucs4[] = {entry.codepoint};
            return {QString::fromUcs4(ucs4, 1), entry.rotation};
        }
    }
    return {};
}

namespace {

/// The icon font at a symbol's glyph box: a symbol's box is 1.2 times the text size it stands with, whole points.
QFont symbolFont(qreal box)
{
    QFont font(QString::fromLatin1(ui::Fonts::symbolFamily));
    font.setPixelSize(std::max(1, int(box)));
    return font;
}

struct CardFonts
{
    QFont subheadline;
    QFont caption;
    QFont value;
};

CardFonts cardFontsAt(qreal scale)
{
    using ui::Typography;
    return {Typography::scaledFont(Typography::Subheadline, scale), Typography::scaledFont(Typography::Caption, scale),
            Typography::scaledFont(Typography::Title3, scale, QFont::DemiBold)};
}

} // namespace

QVariantMap activityCardMetrics(qreal scale)
{
    const CardFonts fonts = cardFontsAt(scale);
    const qreal symbolBox = std::round(22 * scale * 1.2);
    const qreal chevronBox = std::round(12 * scale * 1.2);
    const RowSymbolGlyph chevron = rowSymbolGlyph(QStringLiteral("chevron.right"));
    return {{QStringLiteral("subheadline"), fonts.subheadline},
            {QStringLiteral("caption"), fonts.caption},
            {QStringLiteral("value"), fonts.value},
            {QStringLiteral("height"), activityCardHeight(scale)},
            {QStringLiteral("symbolBox"), symbolBox},
            {QStringLiteral("symbolFont"), symbolFont(symbolBox)},
            {QStringLiteral("chevronBox"), chevronBox},
            {QStringLiteral("chevronFont"), symbolFont(chevronBox)},
            {QStringLiteral("chevron"), chevron.text},
            {QStringLiteral("chevronRotation"), chevron.rotation}};
}

qreal activityCardHeight(qreal scale)
{
    const CardFonts fonts = cardFontsAt(scale);
    const QFontMetricsF subheadline(fonts.subheadline);
    const QFontMetricsF caption(fonts.caption);
    const QFontMetricsF value(fonts.value);
    const qreal firstLine = std::max(subheadline.height(), caption.height());
    // The second line stands on one baseline: the tallest ascent over the deepest descent.
    const qreal secondLine = std::max({value.ascent(), subheadline.ascent(), caption.ascent()}) +
                             std::max({value.descent(), subheadline.descent(), caption.descent()});
    const qreal content = std::max<qreal>(44, std::ceil(firstLine) + 8 + std::ceil(secondLine));
    return content + 2 * 16;
}

} // namespace vexlo::activity
