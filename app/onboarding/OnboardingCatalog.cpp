/*
 * Holds the onboarding's fixed content and the small rules applied to it, without keeping any
 * changing state. Goals and pain points live in constant tables keyed by untranslated codes;
 * lookups turn a code into an answer whose text is translated at that moment. Selections are
 * filtered against the same tables before they are stored, and stored codes are later turned back
 * into solutions. The rest builds the welcome emoji and flags from code points and computes the
 * page indicator's geometry.
 */
#include "app/onboarding/OnboardingCatalog.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace vexlo::onboarding {

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP3 entries below, otherwise the lookup
// finds no translation and returns the source text.
QString tr(const char* source, const char* comment)
{
    return QCoreApplication::translate("Onboarding", source, comment);
}

// Keeps a text untranslated until read() is called. The tables below can therefore be built before
// a translator is installed and still follow the language in effect at each read. The field order
// matches the pair that QT_TRANSLATE_NOOP3 expands to.
struct Text
{
    const char* source;
    const char* comment;
    QString read() const { return tr(source, comment); }
};

struct GoalRow
{
    // The key that primaryGoal() matches; it is never translated, so a stored choice does not
    // depend on the language.
    const char* code;
    const char* emoji;
    Text title;
    Text subtitle;
};

// Row order is the order of primaryGoalCodes(), and so of the list on the screen.
const std::array<GoalRow, 5> goalRows{{
    {"dailyHabit", "\U0001F3AF",
     QT_TRANSLATE_NOOP3("Onboarding", "Build a daily movement habit", "Primary goal: daily habit"),
     QT_TRANSLATE_NOOP3("Onboarding", "Turn movement into a streak you're proud of",
                        "Primary goal subtitle: daily habit")},
    {"weightLoss", "\u2696\uFE0F",
     QT_TRANSLATE_NOOP3("Onboarding", "Walk off some weight, sustainably", "Primary goal: weight loss"),
     QT_TRANSLATE_NOOP3("Onboarding", "Low-effort daily steps that actually stick",
                        "Primary goal subtitle: weight loss")},
    {"longTermHealth", "\u2764\uFE0F",
     QT_TRANSLATE_NOOP3("Onboarding", "Stay healthy long-term", "Primary goal: long-term health"),
     QT_TRANSLATE_NOOP3("Onboarding", "Consistent activity for lifelong wellbeing",
                        "Primary goal subtitle: long-term health")},
    {"trainForEvent", "\U0001F45F",
     QT_TRANSLATE_NOOP3("Onboarding", "Train up for a walk or run", "Primary goal: train for event"),
     QT_TRANSLATE_NOOP3("Onboarding", "Build up mileage at your own pace", "Primary goal subtitle: train for event")},
    {"compete", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
     QT_TRANSLATE_NOOP3("Onboarding", "Compete with friends & family", "Primary goal: compete"),
     QT_TRANSLATE_NOOP3("Onboarding", "Trodboards keep everyone moving", "Primary goal subtitle: compete")},
}};

// A pain point together with its remedy. In the resulting PainPoint the title becomes the answer's
// title and the solution its detail, while the remedy's emoji stays separate.
struct PainRow
{
    const char* code;
    const char* emoji;
    Text title;
    const char* solutionEmoji;
    Text solution;
};

// Codes have to be unique, because painPoint() returns the first match and would never reach a
// second row with the same code. Three of them are also named as the fallback in solutionsFor(),
// so renaming one means changing it there too.
const std::array<PainRow, 6> painRows{{
    {"forgetToMove", "\U0001F4F5",
     QT_TRANSLATE_NOOP3("Onboarding", "I forget to move during the day", "Pain point: forget to move"), "\U0001F512",
     QT_TRANSLATE_NOOP3("Onboarding", "App Lock turns movement into a real consequence",
                        "Solution: app lock for forgetting")},
    {"loseMotivation", "\U0001F634",
     QT_TRANSLATE_NOOP3("Onboarding", "I lose motivation after a week", "Pain point: lose motivation"), "\U0001F525",
     QT_TRANSLATE_NOOP3("Onboarding", "Streaks, Trodboards & Yearly Recap keep you going",
                        "Solution: streaks for motivation")},
    {"noVisibleProgress", "\U0001F440",
     QT_TRANSLATE_NOOP3("Onboarding", "I never see real progress", "Pain point: no visible progress"), "\U0001F4CA",
     QT_TRANSLATE_NOOP3("Onboarding", "Hourly charts and 8 Personal Records show every gain",
                        "Solution: charts for visibility")},
    {"appsTooComplicated", "\U0001F9E9",
     QT_TRANSLATE_NOOP3("Onboarding", "Fitness apps are too complicated", "Pain point: apps too complicated"),
     "\u2764\uFE0F", QT_TRANSLATE_NOOP3("Onboarding", "One-tap health sync, zero setup", "Solution: simple setup")},
    {"workoutsPunishing", "\U0001F3CB\uFE0F",
     QT_TRANSLATE_NOOP3("Onboarding", "Gyms & workout apps feel punishing", "Pain point: workouts punishing"),
     "\U0001F6B6",
     QT_TRANSLATE_NOOP3("Onboarding", "Walking is the whole point \u2014 no gym required", "Solution: walking focus")},
    {"stuckOnPhone", "\U0001F4F1",
     QT_TRANSLATE_NOOP3("Onboarding", "I'm stuck on my phone too much", "Pain point: stuck on phone"), "\U0001F512",
     QT_TRANSLATE_NOOP3("Onboarding", "App Lock lets you earn your apps with steps", "Solution: app lock for phone")},
}};

// A template because the two tables differ in row type and length; a row only needs a UTF-8 `code`
// member.
template <typename Rows> QList<QString> codesOf(const Rows& rows)
{
    QList<QString> codes;
    for (const auto& row : rows)
        codes << QString::fromUtf8(row.code);
    return codes;
}

} // namespace

QString stepName(Step step)
{
    // Indexed by the numeric value of Step, so the names have to follow the enum's order. A new
    // step needs its enum entry, its name here and a larger stepCount; with a name left out, the
    // array would end in a null pointer. A value past the end makes at() throw.
    static const std::array<const char*, stepCount> names{
        "welcome",     "primaryGoal",       "activityLevel",    "painPoints", "personalisedSolution",
        "socialProof", "healthKitPrimer",   "activitySnapshot", "goal",       "trodboard",
        "appLock",     "notificationPrimer"};
    return QString::fromLatin1(names.at(static_cast<std::size_t>(step)));
}

double progress(Step step)
{
    // The cast comes first so the division is not done in integers. Welcome gives 0/11 = 0, Goal
    // gives 8/11, about 0.73, and NotificationPrimer gives 11/11 = 1.
    return static_cast<double>(step) / (stepCount - 1);
}

QVariantMap Answer::toVariant() const
{
    // These keys are the contract with whatever reads the rows; goals, activity levels, pain
    // points and solutions all go through them.
    return {{QStringLiteral("code"), code},
            {QStringLiteral("emoji"), emoji},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail}};
}

const QList<QString>& primaryGoalCodes()
{
    // Built on the first call and then shared. Caching is fine here because codes carry no
    // translated text.
    static const QList<QString> codes = codesOf(goalRows);
    return codes;
}

std::optional<Answer> primaryGoal(const QString& code)
{
    // The comparison is exact and case-sensitive, so "Compete" is unknown while "compete" matches.
    // Texts are read on each call and follow the current language.
    for (const GoalRow& row : goalRows)
        if (code == QLatin1String(row.code))
            return Answer{code, QString::fromUtf8(row.emoji), row.title.read(), row.subtitle.read()};
    return std::nullopt;
}

const QList<QString>& painPointCodes()
{
    static const QList<QString> codes = codesOf(painRows);
    return codes;
}

std::optional<PainPoint> painPoint(const QString& code)
{
    // The inner braces fill the Answer, with the solution as its detail; the last value is the
    // remedy's emoji.
    for (const PainRow& row : painRows)
        if (code == QLatin1String(row.code))
            return PainPoint{{code, QString::fromUtf8(row.emoji), row.title.read(), row.solution.read()},
                             QString::fromUtf8(row.solutionEmoji)};
    return std::nullopt;
}

QStringList storedPainPoints(const QStringList& codes)
{
    QStringList stored;
    // Unknown codes and repeats are dropped: stuckOnPhone, bogus, forgetToMove, stuckOnPhone
    // becomes forgetToMove, stuckOnPhone.
    for (const QString& code : codes)
        if (painPoint(code) && !stored.contains(code))
            stored << code;
    // Sorting makes the stored list independent of the order in which the answers were picked.
    std::sort(stored.begin(), stored.end());
    return stored;
}

QList<PainPoint> solutionsFor(const QStringList& storedCodes)
{
    QList<PainPoint> solutions;
    // Codes that no longer match a row are skipped rather than shown empty.
    for (const QString& code : storedCodes)
        if (auto point = painPoint(code))
            solutions << *point;
    // Applies both when nothing was stored and when no stored code is known. The dereference below
    // relies on these three codes being present in painRows.
    if (solutions.isEmpty())
        for (const char* code : {"loseMotivation", "noVisibleProgress", "appsTooComplicated"})
            solutions << *painPoint(QString::fromLatin1(code));
    return solutions;
}

qint64 suggestedGoal(ActivityLevel level)
{
    // There is no default case, so a compiler can warn when a new level is left out. The return
    // after the switch covers a value outside the enum.
    switch (level) {
    case ActivityLevel::light:
        return 5000;
    case ActivityLevel::moderate:
        return 8000;
    case ActivityLevel::active:
        return 10000;
    case ActivityLevel::intense:
        return 15000;
    }
    return 8000;
}

const QList<qint64>& goalRange()
{
    // Includes both ends, which makes (20000 - 1000) / 500 + 1 = 39 values. Each goal from
    // suggestedGoal() lies on this grid and has to stay on it, because
    // OnboardingFlow::chooseGoal() refuses anything else.
    static const QList<qint64> range = [] {
        QList<qint64> values;
        for (qint64 goal = 1000; goal <= 20000; goal += 500)
            values << goal;
        return values;
    }();
    return range;
}

// Rebuilt on each call instead of cached, since the entries hold text that is already translated
// and a static list would keep the first language.
QList<Headline> headlineVariants()
{
    // Shared by the first and third variants; the other two bring their own subtitle.
    const QString standardSubtitle =
        tr("See how every step adds up.\nBuild a streak you're proud of.", "Onboarding subtitle");
    return {
        {tr("Small steps.", "Onboarding headline variant: small steps"),
         tr("Big changes.", "Onboarding headline variant: big changes"), standardSubtitle},
        {tr("Every step counts.", "Onboarding headline variant: every step counts"),
         tr("We'll prove it.", "Onboarding headline variant: we'll prove it"),
         tr("Track your progress, build streaks,\nand see the difference.",
            "Onboarding subtitle variant: track progress")},
        {tr("Your healthiest habit", "Onboarding headline variant: healthiest habit"),
         tr("starts here.", "Onboarding headline variant: starts here"), standardSubtitle},
        {tr("Move more.", "Onboarding headline variant: move more"),
         tr("Feel the difference.", "Onboarding headline variant: feel the difference"),
         tr("Track your daily steps and\nbuild a streak you're proud of.",
            "Onboarding subtitle variant: track daily steps")},
    };
}

// The id is what gets submitted and checked, the label is translated for display, and the asset
// name is independent of both: "threads" uses "Thread" and "friend_family" uses "Home". Rebuilt on
// each call so the labels follow the language.
QList<AttributionSource> attributionSources()
{
    return {
        {QStringLiteral("tiktok"), tr("TikTok", "Attribution source: TikTok"), QStringLiteral("Tiktok")},
        {QStringLiteral("reddit"), tr("Reddit", "Attribution source: Reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("x_twitter"), tr("X / Twitter", "Attribution source: X/Twitter"), QStringLiteral("X")},
        {QStringLiteral("instagram"), tr("Instagram", "Attribution source: Instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("google"), tr("Google Search", "Attribution source: Google"), QStringLiteral("Google")},
        {QStringLiteral("chatgpt"), tr("ChatGPT / AI", "Attribution source: ChatGPT"), QStringLiteral("Chat GPT")},
        {QStringLiteral("appstore"), tr("App Store", "Attribution source: App Store"), QStringLiteral("Appstore")},
        {QStringLiteral("youtube"), tr("YouTube", "Attribution source: YouTube"), QStringLiteral("Youtube")},
        {QStringLiteral("threads"), tr("Threads", "Attribution source: Threads"), QStringLiteral("Thread")},
        {QStringLiteral("facebook"), tr("Facebook", "Attribution source: Facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("friend_family"), tr("Friend / Family", "Attribution source: Friend or Family"),
         QStringLiteral("Home")},
        {QStringLiteral("other"), tr("Other", "Attribution source: Other"), QStringLiteral("Safari")},
    };
}

std::optional<QString> attributionOtherText(const QString& sourceId, const QString& otherText)
{
    // Text typed before switching to another source is dropped here. This id has to match the last
    // entry of attributionSources().
    if (sourceId != QLatin1String("other"))
        return std::nullopt;
    // "  a friend " is stored as "a friend", while blanks alone count as no text.
    const QString trimmed = otherText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

namespace {

// A base character, then its joined variants in order: F female, M male, R facing right.
struct EmojiRow
{
    char32_t base;
    bool presentation; // the base is followed by variation selector 16
    // One letter per joined sign, applied from left to right; an empty string leaves the base
    // alone.
    const char* variants;
};

// Assembles one emoji sequence from code points. A runner with "FR" becomes 1F3C3, then 200D 2640
// FE0F for female, then 200D 27A1 FE0F for facing right: seven code points drawn as a single glyph
// where the font supports it.
QString emojiText(const EmojiRow& row)
{
    constexpr char32_t joiner = 0x200D;
    constexpr char32_t selector = 0xFE0F;
    std::u32string text(1, row.base);
    // The selector has to follow the base directly, ahead of any joiner: a golfer with "M" is
    // 1F3CC FE0F 200D 2642 FE0F.
    if (row.presentation)
        text += selector;
    for (const char* v = row.variants; *v; ++v) {
        // Any letter other than F or M gives the right arrow, so a mistyped one is not reported.
        const char32_t sign = *v == 'F' ? 0x2640 : *v == 'M' ? 0x2642 : 0x27A1;
        text += joiner;
        text += sign;
        text += selector;
    }
    // Converts to UTF-16, where bases above FFFF take two QChars; the string's length is therefore
    // not the number of emoji.
    return QString::fromStdU32String(text);
}

} // namespace

const QStringList& welcomeEmojis()
{
    static const QStringList list = [] {
        // Names are given to bases used in several rows; those used once appear as plain numbers
        // in the table.
        constexpr char32_t pedestrian = 0x1F6B6, kneeling = 0x1F9CE, runner = 0x1F3C3, climber = 0x1F9D7,
                           golfer = 0x1F3CC, surfer = 0x1F3C4, rowboat = 0x1F6A3, swimmer = 0x1F3CA, ball = 0x26F9,
                           lifter = 0x1F3CB, bicyclist = 0x1F6B4, mountainBicyclist = 0x1F6B5, cartwheel = 0x1F938,
                           lotus = 0x1F9D8;
        // Rows have to stay distinct, because a repeated one could show up twice within a single
        // welcome row.
        static const EmojiRow rows[] = {
            {pedestrian, false, ""},
            {pedestrian, false, "R"},
            {kneeling, false, ""},
            {kneeling, false, "R"},
            {pedestrian, false, "F"},
            {pedestrian, false, "MR"},
            {pedestrian, false, "FR"},
            {kneeling, false, "F"},
            {kneeling, false, "FR"},
            {runner, false, ""},
            {runner, false, "M"},
            {runner, false, "F"},
            {runner, false, "R"},
            {runner, false, "FR"},
            {runner, false, "MR"},
            {climber, false, ""},
            {climber, false, "M"},
            {climber, false, "F"},
            {0x1F93A, false, ""},
            {0x1F3C7, false, ""},
            {0x26F7, true, ""},
            {0x1F3C2, false, ""},
            {golfer, true, ""},
            {golfer, true, "M"},
            {golfer, true, "F"},
            {surfer, false, ""},
            {surfer, false, "M"},
            {surfer, false, "F"},
            {rowboat, false, ""},
            {rowboat, false, "M"},
            {rowboat, false, "F"},
            {swimmer, false, ""},
            {swimmer, false, "M"},
            {swimmer, false, "F"},
            {ball, true, ""},
            {ball, true, "M"},
            {ball, true, "F"},
            {lifter, true, ""},
            {lifter, true, "M"},
            {lifter, true, "F"},
            {bicyclist, false, ""},
            {bicyclist, false, "M"},
            {bicyclist, false, "F"},
            {mountainBicyclist, false, ""},
            {mountainBicyclist, false, "M"},
            {mountainBicyclist, false, "F"},
            {cartwheel, false, ""},
            {cartwheel, false, "F"},
            {0x1F93C, false, ""},
            {0x1F93D, false, ""},
            {0x1F93E, false, ""},
            {lotus, false, ""},
            {lotus, false, "M"},
        };
        QStringList texts;
        for (const EmojiRow& row : rows)
            texts << emojiText(row);
        return texts;
    }();
    return list;
}

QStringList welcomeEmojiRow(QRandomGenerator& random)
{
    // Works on a copy: shuffling detaches it, so the shared static list keeps its order.
    QStringList row = welcomeEmojis();
    std::shuffle(row.begin(), row.end(), random);
    // Cutting a shuffled list gives ten different emoji within a row, though two separate rows may
    // share some.
    return row.mid(0, 10);
}

const QList<Review>& reviews()
{
    // Plain literals rather than tr(), so the reviews read the same in every language. That also
    // makes the static list independent of the language. The last field is a region code that
    // flagEmoji() turns into a flag.
    static const QList<Review> list{
        {QStringLiteral("Exactly what I was looking for"),
         QStringLiteral("This does everything I wanted without unnecessary bloat, all the while having an amazing "
                        "UX/UI that fits into Apple\u2019s design system while still being unique."),
         QStringLiteral("wren_oakk"), QStringLiteral("US")},
        {QStringLiteral("Made iOS 10x Better for Me"),
         QStringLiteral("It not only beats every iOS step tracker out there, but any step tracker app ever. The UI "
                        "is so good. I just love the widgets."),
         QStringLiteral("poppa_keldrin"), QStringLiteral("IN")},
        {QStringLiteral("Does one thing and it does it GREAT"),
         QStringLiteral("Love everything about this app. The stuff I want is front and center, no fancy extraneous "
                        "stuff shoved in my face."),
         QStringLiteral("Quillmere"), QStringLiteral("US")},
        {QStringLiteral("Great app for daily activity tracking"),
         QStringLiteral("Vexlo is a simple and helpful app for tracking daily steps and staying motivated. It\u2019s "
                        "easy to use, and the progress tracking helps me stay more consistent."),
         QStringLiteral("Fenwickson"), QStringLiteral("SA")},
        {QStringLiteral("Dad loves it"),
         QStringLiteral("My dads recovering from a year of severe illness and he\u2019s excited to use this and get "
                        "back to it!"),
         QStringLiteral("OnlyMegaWalker"), QStringLiteral("US")},
        {QStringLiteral("Great app"),
         QStringLiteral("The app is visually stunning! Looking forward to better integration with Apple Watch."),
         QStringLiteral("Phan Gia L\u1ED9c"), QStringLiteral("VN")},
        {QStringLiteral("Awesome App"),
         QStringLiteral("It\u2019s a great app for step count. Very interactive interface. I recommend all to install "
                        "this app."),
         QStringLiteral("kelvo2468"), QStringLiteral("IN")},
        {QStringLiteral("Nice app"),
         QStringLiteral("Very well done application, interesting features and very beautiful to see."),
         QStringLiteral("Br1n74"), QStringLiteral("IT")},
    };
    return list;
}

QString flagEmoji(const QString& countryCode)
{
    QString flag;
    for (const char32_t scalar : countryCode.toUpper().toUcs4()) {
        // Shifts A to Z onto the regional indicator symbols: 'A' is 65, and 65 + 127397 = 127462,
        // or 1F1E6. "us" is raised to "US" and gives 1F1FA 1F1F8, which fonts draw as one flag.
        // Other characters are shifted too, so the input should be two letters.
        const char32_t shifted = scalar + 127397;
        // Leaves out a result above the last Unicode code point, which could not be encoded.
        if (shifted <= 0x10FFFF)
            flag += QString::fromUcs4(&shifted, 1);
    }
    return flag;
}

// Computes how wide the visible part of the page marks is and how far the row moves left inside
// it. Example: 8 pages, dots of 8, a capsule of 24, spacing of 8 and 5 visible marks give a step
// of 16, a total of 136 and a width of 88.
IndicatorWindow indicatorWindow(int count, int currentIndex, double dotSize, double capsuleWidth, double spacing,
                                int maxVisible)
{
    const double step = dotSize + spacing;
    // The current page is drawn as the capsule, so the row is count - 1 dots with their gaps plus
    // one capsule.
    const double total = step * (count - 1) + capsuleWidth;
    const double width = std::min(step * (maxVisible - 1) + capsuleWidth, total);
    // Puts the capsule's centre in the middle of the window. In the example, page 4 gives 44 - (12
    // + 64) = -32.
    double offset = width / 2 - (capsuleWidth / 2 + step * currentIndex);
    // Keeps the row from leaving a gap on the left: page 0 would give 44 - 12 = 32 and becomes 0.
    offset = std::min(offset, 0.0);
    // Does the same on the right: page 7 would give -80 and stops at 88 - 136 = -48. When all
    // marks fit, width equals total and both limits give 0.
    offset = std::max(offset, width - total);
    return {width, offset};
}

double indicatorScale(int distance)
{
    // The current mark and its neighbours keep full size. Negative values also land here, so the
    // distance has to be passed as an absolute value: -3 would give 1.0 instead of 0.3.
    if (distance <= 1)
        return 1.0;
    return distance == 2 ? 0.6 : 0.3;
}

} // namespace vexlo::onboarding
