// The shield record as scripts read it, the host's command line and the questions it hands on.
#include "platform/screentime/ShieldConfiguration.h"
#include "platform/screentime/ShieldHostOptions.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace vexlo::screentime;

namespace {

// QJsonObject keeps its keys sorted, so the text does not depend on the order in which fields were
// inserted and can be compared as a plain string.
std::string compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(ShieldRecord, HexTextIsUpperCaseWithAlphaOnlyWhenTranslucent)
{
    // Alpha comes last, unlike in Qt's own #AARRGGBB form: 60, 60, 67 with alpha 153 gives 3C, 3C,
    // 43 and then 99. An alpha of 255 is left out, while 0 is written as 00. The HSV case shows
    // that a colour held in another model is converted to RGB first.
    struct Case
    {
        QColor color;
        const char* expected;
    };
    const Case cases[] = {
        {QColor(255, 148, 0), "#FF9400"},          {QColor(0, 0, 0), "#000000"},
        {QColor(60, 60, 67, 153), "#3C3C4399"},    {QColor(255, 255, 255, 0), "#FFFFFF00"},
        {QColor::fromHsv(0, 255, 255), "#FF0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexText(c.color).toStdString(), c.expected) << c.expected;
}

TEST(ShieldRecord, JsonHoldsOnlyTheFieldsThatAreSetWithColoursForTheScheme)
{
    // Unset fields leave no key behind, not even a null, so a script can test for the key itself.
    EXPECT_EQ(compact(toJson(ShieldConfiguration{}, ColorScheme::Light)), "{}");

    ShieldConfiguration configuration;
    configuration.backgroundBlurStyle = BlurStyle::SystemThinMaterial;
    configuration.backgroundColor = DynamicColor::systemBackground();
    // The record gives the icon's size in points: 160 by 120 pixels at a ratio of 2 are 80 by 60.
    // The pixels are never filled, as nothing of them goes into the record.
    QImage icon(160, 120, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(2);
    configuration.icon = icon;
    configuration.title = ShieldConfiguration::Label{QStringLiteral("Title"), DynamicColor::label()};
    configuration.subtitle = ShieldConfiguration::Label{QStringLiteral("Sub"), DynamicColor::secondaryLabel()};
    configuration.primaryButtonLabel = ShieldConfiguration::Label{QStringLiteral("OK"), DynamicColor::white()};
    configuration.primaryButtonBackgroundColor = DynamicColor::fixed(QColor(255, 148, 0));
    // The first colour of the pair is for the light scheme and the second for the dark one, so the
    // two records below must show #010203 and #040506.
    configuration.secondaryButtonLabel =
        ShieldConfiguration::Label{QStringLiteral("Later"), DynamicColor{QColor(1, 2, 3), QColor(4, 5, 6)}};

    EXPECT_EQ(compact(toJson(configuration, ColorScheme::Light)),
              R"({"backgroundBlurStyle":"systemThinMaterial","backgroundColor":"#FFFFFF",)"
              R"("icon":{"height":60,"width":80},"primaryButtonBackgroundColor":"#FF9400",)"
              R"("primaryButtonLabel":{"color":"#FFFFFF","text":"OK"},)"
              R"("secondaryButtonLabel":{"color":"#010203","text":"Later"},)"
              R"("subtitle":{"color":"#3C3C4399","text":"Sub"},"title":{"color":"#000000","text":"Title"}})");
    // The same configuration gives other colours for the background, the title, the subtitle and
    // the second label. White and the fixed button colour stay as they were, as do the blur style,
    // the texts and the icon's size.
    EXPECT_EQ(compact(toJson(configuration, ColorScheme::Dark)),
              R"({"backgroundBlurStyle":"systemThinMaterial","backgroundColor":"#000000",)"
              R"("icon":{"height":60,"width":80},"primaryButtonBackgroundColor":"#FF9400",)"
              R"("primaryButtonLabel":{"color":"#FFFFFF","text":"OK"},)"
              R"("secondaryButtonLabel":{"color":"#040506","text":"Later"},)"
              R"("subtitle":{"color":"#EBEBF599","text":"Sub"},"title":{"color":"#FFFFFF","text":"Title"}})");
}

TEST(ShieldRecord, BlurStylesKeepThePlatformsRawValues)
{
    // Pins the number itself, so an enumerator added or moved ahead of this one is noticed.
    EXPECT_EQ(int(BlurStyle::SystemThinMaterial), 7);
    EXPECT_EQ(blurStyleName(BlurStyle::SystemUltraThinMaterial), QStringLiteral("systemUltraThinMaterial"));
    // Thicker materials veil more of what lies behind them.
    EXPECT_LT(blurStyleTint(BlurStyle::SystemUltraThinMaterial, ColorScheme::Dark).alphaF(),
              blurStyleTint(BlurStyle::SystemThinMaterial, ColorScheme::Dark).alphaF());
    EXPECT_LT(blurStyleTint(BlurStyle::SystemThinMaterial, ColorScheme::Light).alphaF(),
              blurStyleTint(BlurStyle::SystemThickMaterial, ColorScheme::Light).alphaF());
}

namespace {

/// Records which question was asked and with what.
class RecordingDataSource : public ShieldConfigurationDataSource
{
public:
    // Holds the latest question alone, as each call overwrites it. The form is the kind followed
    // by the names, such as app-in-category "Chess" "Game".
    QString asked;

    // The four overloads differ in their argument types alone. Each gives its own kind to
    // answer(), so the recorded text tells which overload was reached.
    ShieldConfiguration configuration(const Application& a) override { return answer("app", a.localizedDisplayName); }
    ShieldConfiguration configuration(const Application& a, const ActivityCategory& c) override
    {
        return answer("app-in-category", a.localizedDisplayName, c.localizedDisplayName);
    }
    ShieldConfiguration configuration(const WebDomain& w) override { return answer("web", w.domain); }
    ShieldConfiguration configuration(const WebDomain& w, const ActivityCategory& c) override
    {
        return answer("web-in-category", w.domain, c.localizedDisplayName);
    }

private:
    // A missing first name is written as none, while a missing second one is left out. That is how
    // a category without an application reads app-in-category none "Game".
    ShieldConfiguration answer(const char* kind, const std::optional<QString>& first,
                               const std::optional<QString>& second = std::nullopt)
    {
        // The quotes keep an empty name apart from a missing one: "" against none.
        auto show = [](const std::optional<QString>& s) {
            return s ? QLatin1Char('"') + *s + QLatin1Char('"') : QStringLiteral("none");
        };
        asked = QString::fromLatin1(kind) + QLatin1Char(' ') + show(first);
        if (second)
            asked += QLatin1Char(' ') + show(second);
        // The configuration returned is empty because the tests look at the recorded question and
        // not at the answer.
        return {};
    }
};

} // namespace

TEST(ShieldHostOptions, EachItemReachesTheMatchingQuestion)
{
    struct Case
    {
        QStringList arguments;
        const char* asked;
        bool print;
        // Stays without a value when no --appearance is given, which differs from asking for the
        // light scheme.
        std::optional<ColorScheme> scheme;
    };
    // Values may follow their option as the next argument or after an equals sign, and options may
    // come in any order. An empty application name is still a name and is asked about as such. A
    // category alone asks about an application whose name is not known.
    const Case cases[] = {
        {{"--application", "Safari"}, R"(app "Safari")", false, {}},
        {{"--application=Safari", "--print"}, R"(app "Safari")", true, {}},
        {{"--application", ""}, R"(app "")", false, {}},
        {{"--category", "Game"}, R"(app-in-category none "Game")", false, {}},
        {{"--application", "Chess", "--category", "Game"}, R"(app-in-category "Chess" "Game")", false, {}},
        {{"--web-domain", "example.com", "--appearance", "dark"}, R"(web "example.com")", false, ColorScheme::Dark},
        {{"--category", "Network", "--web-domain", "x.com", "--appearance=light", "--print"},
         R"(web-in-category "x.com" "Network")",
         true,
         ColorScheme::Light},
    };
    for (const auto& c : cases) {
        const auto options = ShieldHostOptions::parse(c.arguments);
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        // Stops the test before a request from a failed parse is used. The label tells which
        // command line it was, since the later cases are then not run.
        ASSERT_TRUE(options.error.isEmpty()) << label << ": " << options.error.toStdString();
        RecordingDataSource dataSource;
        // The choice between the four overloads is made from which fields of the request are set:
        // with both a web domain and a category, the question is web-in-category.
        ask(dataSource, options.request);
        EXPECT_EQ(dataSource.asked.toStdString(), c.asked) << label;
        EXPECT_EQ(options.print, c.print) << label;
        EXPECT_EQ(options.scheme, c.scheme) << label;
    }
}

TEST(ShieldHostOptions, CommandLinesThatAreNotUnderstoodGiveAnError)
{
    // The first rows lack an item or its value, and the next ones name two items or repeat an
    // option. Of the windows, 0 is refused, and 0x100000000 is one more than 32 bits can hold. A
    // flag takes no value, so --print=yes fails, and --print cannot be combined with
    // --cover-window even when both are well formed.
    const QStringList cases[] = {
        {},
        {"--print"},
        {"--application"},
        {"--application", "A", "--web-domain", "b.com"},
        {"--application", "A", "--application", "B"},
        {"--category", "Game", "--category=Office"},
        // Only a category an application can be blocked by, spelt as the desktop spells it.
        {"--category", "NoSuchCategory"},
        {"--category", "NoSuchCategory", "--print"},
        {"--category", ""},
        {"--category", "game"},
        {"--web-domain", "x.com", "--category", "Games"},
        {"--application", "A", "--appearance", "blue"},
        {"--application", "A", "--bogus"},
        {"--application", "A", "stray"},
        {"--print=yes", "--application", "A"},
        {"-x"},
        {"--application", "A", "--cover-window", "0"},
        {"--application", "A", "--cover-window", "0x"},
        {"--application", "A", "--cover-window", "window"},
        {"--application", "A", "--cover-window", "0x100000000"},
        {"--application", "A", "--cover-window", "-5"},
        {"--print", "--application", "A", "--cover-window", "0x1a00007"},
    };
    // What counts is that an error is reported; its wording is left open, so messages can change
    // without touching this test.
    for (const auto& arguments : cases) {
        const auto options = ShieldHostOptions::parse(arguments);
        EXPECT_FALSE(options.error.isEmpty()) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ShieldHostOptions, TheWindowToCoverIsGivenInHexadecimalOrDecimal)
{
    // The first three spellings name one window: 0x1a00007 is 27262983 in decimal, and the prefix
    // may be 0x or 0X. The last is the largest value a quint32 holds and must still be accepted.
    const std::pair<const char*, quint32> cases[] = {
        {"0x1a00007", 0x1a00007}, {"0X1A00007", 0x1a00007}, {"27262983", 27262983}, {"0xffffffff", 0xffffffff}};
    for (const auto& [given, window] : cases) {
        const auto options = ShieldHostOptions::parse({QStringLiteral("--application"), QStringLiteral("A"),
                                                       QStringLiteral("--cover-window"), QString::fromLatin1(given)});
        ASSERT_TRUE(options.error.isEmpty()) << given << ": " << options.error.toStdString();
        EXPECT_EQ(options.coverWindow, window) << given;
    }
    EXPECT_FALSE(ShieldHostOptions::parse({QStringLiteral("--application"), QStringLiteral("A")}).coverWindow)
        << "no window: a shield of its own";
}

TEST(ShieldHostOptions, HelpNeedsNothingElse)
{
    // Without --help a command line that names no item is an error, so help has to be recognised
    // before that check can fail it.
    const auto options = ShieldHostOptions::parse({QStringLiteral("--help")});
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_TRUE(
        ShieldHostOptions::usage(QStringLiteral("vexlo-shield")).startsWith(QStringLiteral("Usage: vexlo-shield")));
}

TEST(ShieldDataSource, RenderedImagesAreSizedInPointsAndStartTransparent)
{
    // The size is compared in points because the number of pixels depends on the image's device
    // pixel ratio. The painter callback draws nothing: a new QImage has undefined contents, so the
    // zero alpha below shows that renderImage clears it before painting.
    const QImage image = renderImage(QSizeF(30, 20), [](QPainter&) {});
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(30, 20));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    // A size with no area gives a null image, which callers can test for.
    EXPECT_TRUE(renderImage(QSizeF(0, 10), [](QPainter&) {}).isNull());
}
