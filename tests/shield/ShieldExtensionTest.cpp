// The shield's texts by progress band, read from the app-group suite as the app lock writes it.
#include "platform/defaults/DefaultsSuite.h"
#include "shield/ShieldAssets.h"
#include "shield/ShieldConfigurationExtension.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using namespace vexlo;
using namespace vexlo::shield;
using screentime::ActivityCategory;
using screentime::Application;
using screentime::WebDomain;

namespace {

// The ends of the 64-bit range, used to show that the percentage and the remaining steps stay
// defined where plain integer arithmetic would overflow.
constexpr qint64 maxSteps = std::numeric_limits<qint64>::max();
constexpr qint64 minSteps = std::numeric_limits<qint64>::min();

// All tests here share this one stored suite, so a test whose texts depend on progress must write
// both keys first. It throws because a fatal assertion needs a function returning void; GoogleTest
// reports the exception as a failure of the running test.
DefaultsSuite& appGroup()
{
    DefaultsSuite* suite = DefaultsSuite::named(QString::fromLatin1(appGroupSuiteName));
    if (!suite)
        throw std::runtime_error("the test's app-group suite could not be opened");
    return *suite;
}

/// Writes the two values as the app lock does; nullopt leaves the key out.
void writeProgress(std::optional<qint64> current, std::optional<qint64> goal)
{
    auto& suite = appGroup();
    // An invalid QVariant takes the key away, so a value left by an earlier case does not show
    // through when a case wants the key missing.
    suite.setValue(QString::fromLatin1(currentStepsKey), current ? QVariant(*current) : QVariant());
    suite.setValue(QString::fromLatin1(stepGoalKey), goal ? QVariant(*goal) : QVariant());
}

// A missing subtitle becomes a text no case expects, so the comparison fails with a readable
// message instead of reading an empty optional.
std::string subtitle(const screentime::ShieldConfiguration& configuration)
{
    return configuration.subtitle ? configuration.subtitle->text.toStdString() : "<no subtitle>";
}

} // namespace

// The order of the arithmetic shows in the results: the division comes first, in floating point,
// then the multiplication by 100, and the fraction is dropped last. Changing that order would
// change the percentages shown to users.
TEST(ShieldProgress, PercentageIsDividedFirstTruncatedAndCappedAt99)
{
    struct Case
    {
        qint64 current, goal, percentage;
    };
    // 29 of 100 gives 0.29 × 100 = 28.999…, cut to 28, and 57 gives 56 for the same reason.
    // Cutting goes toward zero, so -1 of 1000 is 0. Results above 99 become 99, a goal below 1
    // gives 0, and a result below the 64-bit range is held at its lowest value.
    const Case cases[] = {
        {0, 100, 0},
        {24, 100, 24},
        {25, 100, 25},
        {29, 100, 28},
        {57, 100, 56},
        {49, 100, 49},
        {50, 100, 50},
        {74, 100, 74},
        {75, 100, 75},
        {99, 100, 99},
        {100, 100, 99},
        {9000, 8000, 99},
        {1, 3, 33},
        {2, 3, 66},
        {5000, 0, 0},
        {5000, -1, 0},
        {-50, 100, -50},
        {-1, 1000, 0},
        {maxSteps, 1, 99},
        {minSteps, 1, minSteps},
        {maxSteps, maxSteps, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressPercentage(c.current, c.goal), c.percentage) << c.current << " of " << c.goal;
}

// The remaining count is the goal minus the current steps, kept between 0 and the largest 64-bit
// value even where the subtraction itself would not fit.
TEST(ShieldProgress, RemainingStepsNeverGoBelowZero)
{
    struct Case
    {
        qint64 current, goal, remaining;
    };
    // A negative current count adds to what remains: -10 of 100 leaves 110. From the lowest value
    // to the highest the true difference is too large for 64 bits, so it is held at the maximum; 1
    // against the lowest goal would overflow downward and gives 0.
    const Case cases[] = {
        {29, 100, 71},    {9000, 8000, 0},         {5000, 0, 0},
        {0, -5, 0},       {-10, 100, 110},         {minSteps, maxSteps, maxSteps},
        {1, minSteps, 0}, {0, maxSteps, maxSteps},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remainingSteps(c.current, c.goal), c.remaining) << c.current << " of " << c.goal;
}

TEST(ShieldProgress, BandsChangeAfter24_49And74)
{
    struct Case
    {
        qint64 percentage;
        ProgressBand band;
    };
    // Each band is tested at both of its edges. Negative percentages, which a negative step count
    // can produce, fall into the lowest band, and 99 is the highest value the percentage function
    // returns.
    const Case cases[] = {
        {minSteps, ProgressBand::Under25}, {-1, ProgressBand::Under25},    {24, ProgressBand::Under25},
        {25, ProgressBand::From25To49},    {49, ProgressBand::From25To49}, {50, ProgressBand::From50To74},
        {74, ProgressBand::From50To74},    {75, ProgressBand::From75},     {99, ProgressBand::From75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressBand(c.percentage), c.band) << c.percentage;
}

TEST(ShieldProgress, LocalizedFormatsFillPlaceholdersInOrderOrByPosition)
{
    struct Case
    {
        const char* format;
        QVariantList values;
        const char* expected;
    };
    // Placeholders take values in order, or by number as in %2$@. A doubled percent sign prints
    // one, an unknown or unfinished placeholder stays as written, and one without a value becomes
    // empty. The third case shows that inserted text is not searched again: a value of "%lld %@"
    // comes out unchanged.
    const Case cases[] = {
        {"%lld steps to unlock %@ - %@ there!",
         {qint64(1234567), "Maps", "30%"},
         "1234567 steps to unlock Maps - 30% there!"},
        {"%2$@ in %1$lld", {qint64(-3), "go"}, "go in -3"},
        {"100%% sure, %@", {"%lld %@"}, "100% sure, %lld %@"},
        {"kept: %x %", {}, "kept: %x %"},
        {"missing %@!", {}, "missing !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatLocalized(QString::fromUtf8(c.format), c.values).toStdString(), c.expected) << c.format;
    EXPECT_EQ(percentText(37), QStringLiteral("37%"));
}

// Goes the whole way from the stored values to the finished text: the percentage picks the band,
// and the band and the presence of a name pick the sentence.
TEST(ShieldExtension, SubtitlesFollowTheBandsAtTheirEdgesWithAndWithoutAName)
{
    struct Case
    {
        std::optional<qint64> current, goal;
        // nullopt means no name at all, which selects the shorter sentences. An empty string
        // selects the ones with a place for the name.
        std::optional<QString> name;
        const char* subtitle;
    };
    const std::optional<QString> none;
    const QString maps = QStringLiteral("Maps");
    // The count and the percentage are worked out separately, so 29 of 100 reads as 71 to go and
    // 28% there, which do not add up to 100. For -300 against a goal of -200 the percentage is 0,
    // yet the difference of 100 still shows as remaining.
    const Case cases[] = {
        {24, 100, none, "76 steps to unlock. You've got this!"},
        {25, 100, none, "75 steps to go - 25% there!"},
        {29, 100, none, "71 steps to go - 28% there!"},
        {49, 100, none, "51 steps to go - 49% there!"},
        {50, 100, none, "Over halfway! Only 50 steps left."},
        {74, 100, none, "Over halfway! Only 26 steps left."},
        {75, 100, none, "Almost there! Just 25 more steps!"},
        {99, 100, none, "Almost there! Just 1 more steps!"},
        {24, 100, maps, "76 steps to unlock Maps. You've got this!"},
        {25, 100, maps, "75 steps to unlock Maps - 25% there!"},
        {49, 100, maps, "51 steps to unlock Maps - 49% there!"},
        {50, 100, maps, "Over halfway to Maps! Only 50 steps left."},
        {74, 100, maps, "Over halfway to Maps! Only 26 steps left."},
        {75, 100, maps, "Almost there! Just 25 more steps to Maps!"},
        // Capped at 99: the goal passed still reads as almost there, with nothing left.
        {9000, 8000, none, "Almost there! Just 0 more steps!"},
        {12000, 12000, maps, "Almost there! Just 0 more steps to Maps!"},
        // No grouping separators in the count.
        {1500, 12000, none, "10500 steps to unlock. You've got this!"},
        // A goal below 1 gives 0 percent and nothing left.
        {5000, 0, none, "0 steps to unlock. You've got this!"},
        {5000, -200, maps, "0 steps to unlock Maps. You've got this!"},
        {-300, -200, none, "100 steps to unlock. You've got this!"},
        // Missing keys read as 0.
        {5000, std::nullopt, none, "0 steps to unlock. You've got this!"},
        {std::nullopt, 8000, none, "8000 steps to unlock. You've got this!"},
        {std::nullopt, std::nullopt, maps, "0 steps to unlock Maps. You've got this!"},
        // An empty name is still a name.
        {30, 100, QString(""), "70 steps to unlock  - 30% there!"},
    };
    // One extension serves every case while the stored values change under it, so each request has
    // to read them again.
    ShieldConfigurationExtension extension;
    for (const auto& c : cases) {
        writeProgress(c.current, c.goal);
        // Cases without a name go through a web domain, because a domain is not used as a name.
        const auto configuration = c.name ? extension.configuration(Application{c.name})
                                          : extension.configuration(WebDomain{QStringLiteral("example.com")});
        EXPECT_EQ(subtitle(configuration), c.subtitle) << c.current.value_or(-1) << " of " << c.goal.value_or(-1)
                                                       << " name " << c.name.value_or("<none>").toStdString();
    }
}

TEST(ShieldExtension, TheNameComesFromTheAppThenItsCategoryButNeverFromTheDomain)
{
    // 10 percent with 9000 steps left puts every case into the lowest band, so the texts can
    // differ only in the name. It has to be written before the array below, whose entries make
    // their requests as they are built.
    writeProgress(1000, 10000);
    ShieldConfigurationExtension extension;
    const ActivityCategory games{QStringLiteral("Games")};
    // A category that carries no name of its own, for the cases where falling back to the category
    // finds nothing either.
    const ActivityCategory unnamedCategory{};
    struct Case
    {
        screentime::ShieldConfiguration configuration;
        const char* subtitle;
    };
    // An app's own name wins over its category's, and the category's is used when the app has
    // none. With neither, the sentence without a name is chosen; a domain's address does not
    // appear even when it is all there is.
    const Case cases[] = {
        {extension.configuration(Application{QStringLiteral("Chess")}), "9000 steps to unlock Chess. You've got this!"},
        {extension.configuration(Application{}), "9000 steps to unlock. You've got this!"},
        {extension.configuration(Application{QStringLiteral("Chess")}, games),
         "9000 steps to unlock Chess. You've got this!"},
        {extension.configuration(Application{}, games), "9000 steps to unlock Games. You've got this!"},
        {extension.configuration(Application{}, unnamedCategory), "9000 steps to unlock. You've got this!"},
        {extension.configuration(WebDomain{QStringLiteral("news.example")}), "9000 steps to unlock. You've got this!"},
        {extension.configuration(WebDomain{QStringLiteral("news.example")}, games),
         "9000 steps to unlock Games. You've got this!"},
        {extension.configuration(WebDomain{QStringLiteral("news.example")}, unnamedCategory),
         "9000 steps to unlock. You've got this!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subtitle(c.configuration), c.subtitle);
}

TEST(ShieldExtension, WithoutTheSuiteItCountsZeroOfTenThousand)
{
    // No suite at all is a different case from a suite with missing keys: here the goal falls back
    // to 10000, while a missing goal key reads as 0. Steps stored by earlier tests must not appear
    // either.
    ShieldConfigurationExtension extension(nullptr, &shieldAsset);
    EXPECT_EQ(subtitle(extension.configuration(WebDomain{})), "10000 steps to unlock. You've got this!");
    EXPECT_EQ(subtitle(extension.configuration(Application{QStringLiteral("Maps")})),
              "10000 steps to unlock Maps. You've got this!");
    EXPECT_EQ(extension.makeConfiguration(std::nullopt).title->text, QStringLiteral("Keep Moving!"));
}

TEST(ShieldExtension, EveryFieldIsSetAsTheShieldIsDrawn)
{
    // 6000 of 10000 is 60 percent, which selects the "over halfway" sentence with 4000 steps left.
    writeProgress(6000, 10000);
    ShieldConfigurationExtension extension;
    const auto configuration = extension.configuration(Application{QStringLiteral("Maps")});

    EXPECT_EQ(configuration.backgroundBlurStyle, screentime::BlurStyle::SystemThinMaterial);
    EXPECT_EQ(configuration.backgroundColor, screentime::DynamicColor::systemBackground());
    // The optional parts are checked with fatal assertions before being read, so a missing one
    // ends the test instead of dereferencing an empty optional.
    ASSERT_TRUE(configuration.title);
    EXPECT_EQ(configuration.title->text, QStringLiteral("Keep Moving!"));
    EXPECT_EQ(configuration.title->color, screentime::DynamicColor::label());
    ASSERT_TRUE(configuration.subtitle);
    EXPECT_EQ(configuration.subtitle->text, QStringLiteral("Over halfway to Maps! Only 4000 steps left."));
    EXPECT_EQ(configuration.subtitle->color, screentime::DynamicColor::secondaryLabel());
    ASSERT_TRUE(configuration.primaryButtonLabel);
    EXPECT_EQ(configuration.primaryButtonLabel->text, QStringLiteral("Close"));
    EXPECT_EQ(configuration.primaryButtonLabel->color, screentime::DynamicColor::white());
    ASSERT_TRUE(configuration.primaryButtonBackgroundColor);
    EXPECT_EQ(screentime::hexText(configuration.primaryButtonBackgroundColor->light), QStringLiteral("#FF9400"));
    // The button has the same colour in light and dark appearance, unlike colours that follow the
    // system. Checking the light value alone would not show a differing dark one.
    EXPECT_EQ(configuration.primaryButtonBackgroundColor->light, configuration.primaryButtonBackgroundColor->dark);
    EXPECT_FALSE(configuration.secondaryButtonLabel);
}

TEST(ShieldExtension, TheIconIsOursWithRoundedCorners)
{
    ShieldConfigurationExtension extension;
    const auto configuration = extension.makeConfiguration(std::nullopt);
    ASSERT_TRUE(configuration.icon);
    const QImage& icon = *configuration.icon;
    const QImage source = drawShieldIcon();
    // Sizes are compared in points, that is pixels divided by the device pixel ratio. An icon that
    // lost its ratio while being clipped would fail here even with the right number of pixels.
    EXPECT_EQ(icon.deviceIndependentSize(), source.deviceIndependentSize());
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(80, 80));

    // In this format alpha is stored separately and colours are not multiplied by it, whatever
    // format the icon had before. The sample positions below are in pixels and scale with the real
    // width and height.
    const QImage pixels = icon.convertToFormat(QImage::Format_ARGB32);
    const int w = pixels.width();
    const int h = pixels.height();
    // Clipped at the corners (radius 0.2237 of the width: 17.9 of 80 points), whole along the edges.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(int(w * 0.04), int(h * 0.04))})
        EXPECT_EQ(qAlpha(pixels.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The two diagonal points lie on either side of the curve. With a radius of 17.9 points the
    // arc's centre is 17.9 in from both sides: a point 3.2 in is about 20.8 away from it and so
    // cut off, while one 8 in is about 14 away and must be solid.
    for (const QPoint edge : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w / 2, h - 1), QPoint(w - 1, h / 2),
                              QPoint(int(w * 0.1), int(h * 0.1))})
        EXPECT_EQ(qAlpha(pixels.pixel(edge)), 255) << edge.x() << "," << edge.y();
    // An unknown asset name gives an empty result, not the shield's icon.
    EXPECT_FALSE(shieldAsset(QStringLiteral("OtherIcon")));
}

TEST(ShieldExtension, AMissingIconLeavesEverythingElseAsItWas)
{
    writeProgress(300, 1000);
    ShieldConfigurationExtension withIcon;
    // Given the same suite as the default extension but a loader that finds no image, so the icon
    // is the only thing that can differ.
    ShieldConfigurationExtension withoutIcon(DefaultsSuite::named(QString::fromLatin1(appGroupSuiteName)),
                                             [](const QString&) { return std::optional<QImage>(); });
    auto expected = withIcon.configuration(Application{QStringLiteral("Maps")});
    const auto actual = withoutIcon.configuration(Application{QStringLiteral("Maps")});
    EXPECT_FALSE(actual.icon);
    // With the icon taken out of the expected value, one comparison covers all the remaining
    // fields, including any added to the comparison later.
    expected.icon.reset();
    EXPECT_EQ(actual, expected);
}

// A request only reads. This is checked through both the stored values and the suite's change
// signal, since a write of an equal value might show in only one of them.
TEST(ShieldExtension, RequestsWriteNothing)
{
    writeProgress(4000, 8000);
    auto& suite = appGroup();
    // The values just written must be stored before the snapshot is taken, or their own arrival
    // would look like a change made by the requests.
    ASSERT_TRUE(suite.synchronize());
    const QVariantMap before = suite.persistentValues();
    // Created after writeProgress, so the signals of the test's own set-up are not counted.
    QSignalSpy changes(&suite, &DefaultsSuite::valueChanged);
    ShieldConfigurationExtension extension;
    for (int i = 0; i < 3; ++i)
        extension.configuration(Application{QStringLiteral("Maps")});
    // Brings out any write a request might have left pending before the values are compared again.
    ASSERT_TRUE(suite.synchronize());
    EXPECT_EQ(suite.persistentValues(), before);
    EXPECT_EQ(changes.count(), 0);
}

// The app lock and the shield may run as separate processes, so a value committed elsewhere must
// reach an extension that has already answered once.
TEST(ShieldExtension, ValuesWrittenByAnotherProcessAreReadAtTheNextRequest)
{
    writeProgress(1000, 10000);
    auto& suite = appGroup();
    // Stores this process's values first, so that the other process starts from them and no write
    // left waiting here can later cover what it stores.
    ASSERT_TRUE(suite.synchronize());
    ShieldConfigurationExtension extension;
    // This first request matters: it gives the extension and the suite a chance to hold on to the
    // old values, which the last request must not return.
    EXPECT_EQ(subtitle(extension.configuration(WebDomain{})), "9000 steps to unlock. You've got this!");

    // Runs the defaults tool as a real second process and stores the number as an integer, the
    // type the step values have. It reports success only if the tool ended within ten seconds, did
    // not crash, and returned 0.
    auto write = [](const char* key, const char* value) {
        QProcess tool;
        tool.start(QStringLiteral(VEXLO_DEFAULTS_TOOL),
                   {QStringLiteral("write"), QString::fromLatin1(appGroupSuiteName), QString::fromLatin1(key),
                    QStringLiteral("-int"), QString::fromLatin1(value)});
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    // 7600 of 8000 is 95 percent with 400 left. Both keys change, so an answer that mixed an old
    // value with a new one would give a different text.
    ASSERT_TRUE(write(currentStepsKey, "7600"));
    ASSERT_TRUE(write(stepGoalKey, "8000"));

    // No event loop has run since the other process committed: the request itself must read afresh.
    EXPECT_EQ(subtitle(extension.configuration(WebDomain{})), "Almost there! Just 400 more steps!");
}
