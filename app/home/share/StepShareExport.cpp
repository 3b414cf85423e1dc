/*
 * Gives QML the texts, fonts, web domain and icon of the step share images, mostly by passing each
 * call on to shared helpers; the object keeps no state of its own, so its methods can be called in
 * any order.
 */
#include "app/home/share/StepShareExport.h"

#include "app/foundation/CountText.h"
#include "platform/core/LocaleFormat.h"
#include "platform/ui/style/Typography.h"

namespace vexlo::home {

QString shareStepCount(qint64 steps, const QLocale& locale)
{
    return LocaleFormat::integer(steps, locale);
}

QString StepShareExport::stepsUnit(qint64 steps) const
{
    return countText("StepsTransparentShareExportView", "step(s)", "Steps label under hero step count in share image",
                     steps);
}

QFont StepShareExport::imageFont(qreal size, int weight, int design) const
{
    return presentation::shareImageFont(size, weight, design);
}

QFont StepShareExport::imageTextStyle(int style, int weight, int design) const
{
    return presentation::shareImageTextStyle(style, weight, design);
}

QFont StepShareExport::trackedCapitals(qreal size, int weight, qreal tracking) const
{
    // The spacing is absolute, so it does not grow with the font size. The capitals are applied
    // when the text is drawn, so callers pass the string in its normal case.
    QFont font = imageFont(size, weight, ui::Typography::Rounded);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

QString StepShareExport::webDomain() const
{
    return presentation::shareWebDomain();
}

QUrl StepShareExport::appIcon() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Presentation/icons/vexlo.svg"));
}

} // namespace vexlo::home
