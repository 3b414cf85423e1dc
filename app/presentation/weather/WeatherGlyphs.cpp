/*
 * Resolves the weather glyph in two steps, raw text to a condition and condition to its emoji, and
 * forwards the attribution address unchanged.
 */
#include "app/presentation/weather/WeatherGlyphs.h"

#include "app/location/WeatherConditionPresentation.h"
#include "platform/weather/WeatherProvider.h"

namespace vexlo::presentation {

QString weatherEmoji(const QString& rawCondition)
{
    return WeatherConditionPresentation::emoji(WeatherConditionPresentation::conditionFromRawValue(rawCondition));
}

QUrl WeatherGlyphs::legalAddress()
{
    return weather::legalAttributionAddress();
}

} // namespace vexlo::presentation
