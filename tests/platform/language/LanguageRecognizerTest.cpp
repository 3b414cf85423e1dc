#include "platform/language/LanguageRecognizer.h"

#include <gtest/gtest.h>

using namespace vexlo::language;

TEST(LanguageRecognizer, RecognisesShortNotificationSentences)
{
    struct Case
    {
        const char* text;
        const char* language;
    };
    const std::vector<Case> cases{
        {"You crushed your step goal today, keep it going!", "en"},
        {"Du hast dein Schrittziel heute geschafft, weiter so!", "de"},
        {"¡Has alcanzado tu meta de pasos de hoy, sigue así!", "es"},
        {"Tu as atteint ton objectif de pas aujourd'hui, continue comme ça !", "fr"},
        {"Hai raggiunto il tuo obiettivo di passi oggi, continua così!", "it"},
        {"Você atingiu sua meta de passos hoje, continue assim!", "pt"},
        {"Сегодня ты достиг своей цели по шагам, так держать!", "ru"},
        {"今日の歩数目標を達成しました。この調子で続けましょう！", "ja"},
        {"오늘 걸음 목표를 달성했어요. 계속 이렇게 해봐요!", "ko"},
        {"你今天完成了步数目标，继续保持！", "zh"},
        {"你今天完成了步數目標，繼續保持！", "zh-Hant"},
    };
    for (const auto& c : cases) {
        const auto recognition = recognizeLanguage(QString::fromUtf8(c.text));
        EXPECT_EQ(recognition.dominantLanguage, QString::fromLatin1(c.language)) << c.text;
        ASSERT_FALSE(recognition.hypotheses.isEmpty()) << c.text;
        EXPECT_EQ(recognition.hypotheses.first().code, QString::fromLatin1(c.language)) << c.text;
        EXPECT_GT(recognition.hypotheses.first().probability, 0.2) << c.text;
        EXPECT_LE(recognition.hypotheses.first().probability, 1.0) << c.text;
    }
}

TEST(LanguageRecognizer, NothingToRecogniseInEmojiDigitsOrSpace)
{
    for (const char* text : {"", "   \n\t", "🎯🔥💪", "10,000 / 12,345"}) {
        const auto recognition = recognizeLanguage(QString::fromUtf8(text));
        EXPECT_TRUE(recognition.dominantLanguage.isEmpty()) << text;
        EXPECT_TRUE(recognition.hypotheses.isEmpty()) << text;
    }
}

TEST(LanguageRecognizer, HonoursTheHypothesisLimit)
{
    const auto text = QStringLiteral(
        "Today we walked along the river for an hour and the weather was lovely all the way. We will come back "
        "next weekend with friends. Heute sind wir eine Stunde am Fluss entlang gelaufen und das Wetter war den "
        "ganzen Weg herrlich. Wir kommen nächstes Wochenende mit Freunden wieder.");
    const auto both = recognizeLanguage(text, 3).hypotheses;
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].code, QStringLiteral("en"));
    EXPECT_EQ(both[1].code, QStringLiteral("de"));
    EXPECT_EQ(recognizeLanguage(text, 1).hypotheses.size(), 1);
    EXPECT_TRUE(recognizeLanguage(text, 0).hypotheses.isEmpty());
    double total = 0;
    for (const auto& h : recognizeLanguage(text, 3).hypotheses)
        total += h.probability;
    EXPECT_LE(total, 1.0);
}
