#include "app/settings/NotificationHumorLevel.h"

#include <QCoreApplication>

namespace vexlo {
namespace {

struct HumorLevelTexts
{
    NotificationHumorLevel level;
    const char* displayName;
    const char* instruction;
    const char* sampleTitle;
    const char* sampleBody;
};

constexpr const char* context = "NotificationHumorLevel";

// The instructions go to the language model as they are, so they carry no translation markers.
const HumorLevelTexts levels[] = {
    {NotificationHumorLevel::kind,
     //: notification humor level: warm, no sarcasm
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Kind"),
     "You are a warm, encouraging fitness coach writing a push notification. No sarcasm. Be supportive and genuine.",
     //: sample notification title for the kind humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "A good time to walk"),
     //: sample notification body for the kind humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Whenever you're ready, a few steps still count toward today.")},
    {NotificationHumorLevel::gentle,
     //: notification humor level: friendly, light personality
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Gentle"),
     "You are a friendly fitness coach writing a push notification. A little personality is welcome; keep sarcasm "
     "off.",
     //: sample notification title for the gentle humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Your goal is waiting"),
     //: sample notification body for the gentle humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "A short walk whenever it fits would feel pretty good.")},
    {NotificationHumorLevel::witty,
     //: notification humor level: dry and clever
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Witty"),
     "You are a dry, witty fitness coach writing a push notification. Be clever and punchy, but never take a jab at "
     "the person.",
     //: sample notification title for the witty humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Shoes. Door. Repeat."),
     //: sample notification body for the witty humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "The day's still open — a little movement would suit it.")},
    {NotificationHumorLevel::snarky,
     //: notification humor level: playful sarcasm
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Snarky"),
     "You are a playfully sarcastic fitness coach writing a push notification. Aim sarcasm at the situation, never at "
     "the person's character.",
     //: sample notification title for the snarky humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Plot twist: walking"),
     //: sample notification body for the snarky humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "The step goal didn't cancel itself. A walk would be a solid move.")},
    {NotificationHumorLevel::extra,
     //: notification humor level: theatrical and over-the-top
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "Extra"),
     "You are a theatrical, over-the-top fitness coach writing a push notification. Go big and absurd, but never "
     "mean.",
     //: sample notification title for the extra humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "The sidewalk called"),
     //: sample notification body for the extra humor level
     QT_TRANSLATE_NOOP("NotificationHumorLevel", "It left a voicemail about a heroic stroll. You in?")},
};

const HumorLevelTexts& textsOf(NotificationHumorLevel level)
{
    for (const auto& texts : levels) {
        if (texts.level == level)
            return texts;
    }
    return levels[1];
}

} // namespace

QList<NotificationHumorLevel> allHumorLevels()
{
    QList<NotificationHumorLevel> result;
    for (const auto& texts : levels)
        result.append(texts.level);
    return result;
}

int rawValue(NotificationHumorLevel level)
{
    return static_cast<int>(level);
}

std::optional<NotificationHumorLevel> humorLevelFromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<NotificationHumorLevel>(raw);
}

QString displayName(NotificationHumorLevel level)
{
    return QCoreApplication::translate(context, textsOf(level).displayName);
}

QString sharedNotificationRules()
{
    return QStringLiteral(" Brevity is the soul of wit - keep it punchy. Never call the person lazy, unmotivated, or "
                          "similar. Never assume why they have not moved — they may be busy, unwell, caregiving, or "
                          "dealing with something you cannot see. Never name-call or shame inactivity. Daily reminders "
                          "invite movement; they do not scold absence.");
}

QString promptInstructions(NotificationHumorLevel level)
{
    return QString::fromUtf8(textsOf(level).instruction) + sharedNotificationRules();
}

QString sampleTitle(NotificationHumorLevel level)
{
    return QCoreApplication::translate(context, textsOf(level).sampleTitle);
}

QString sampleBody(NotificationHumorLevel level)
{
    return QCoreApplication::translate(context, textsOf(level).sampleBody);
}

} // namespace vexlo
