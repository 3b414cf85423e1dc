// The workout card on screen: what it shows for an outdoor run, an indoor ride and a strength workout in both
// unit systems, that a tap anywhere on it opens its workout, and grabs in light and dark.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/list/ActivityCardPlate.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/style/Typography.h"

#include "platform/ui/ViewServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Pulls in the statically linked QML plugin, without which `import Vexlo.Activity` in the source
// below could not be resolved. The macro declares a function with external linkage, so it has to
// stay outside the namespaces.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

namespace vexlo::activity {
namespace {

using test::QmlHarness;
using test::Scheme;

// Needed around the tests because some leave a unit system behind: Grabs, for one, ends with
// imperial, and a following test that expects "km" would fail on it.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

QDateTime utcAt(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Distance and energy have no defaults here, since the cards are told apart by their own figures.
// The start is taken by value and moved into the workout.
WorkoutData workout(const char* type, std::optional<bool> indoor, QDateTime start, double meters, double kcal)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = std::move(start);
    w.duration = 2700;
    w.distance = meters;
    w.activeEngery = kcal;
    w.isIndoor = indoor;
    return w;
}

// Cards of a workout list on the app's background, as a list lays them out.
const QByteArray cardsSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    required property WorkoutListModel workouts
    property QtObject settings: null
    color: Colors.systemGroupedBackground
    Binding { target: host.workouts; property: "dark"; value: Appearance.isDark }
    Binding { target: host.workouts; property: "settings"; value: host.settings }
    Column {
        x: 16; y: 16
        width: host.width - 32
        spacing: 12
        Repeater {
            model: host.workouts
            ActivityRowView {
                required property int index
                objectName: "card" + index
                width: parent.width
                metrics: host.workouts.cardMetrics(Typography.scale)
            }
        }
    }
}
)";

// The members form the chain a card depends on: the workouts fill the list, the loaded QML binds
// the list to the settings and the appearance, and a tap travels through the installed navigation.
// They outlive the harness, which is a local of the test bodies, so the pointers the QML holds
// stay valid while it is on screen.
class ActivityRowViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    // Refills the list and returns the initial properties for the source above. `workouts` is a
    // required property there, so loading without it would fail. Both values are pointers to
    // members, not copies, which lets a test change them after loading.
    QVariantMap cards()
    {
        list.setWorkouts({run, ride, strength});
        return {{QStringLiteral("workouts"), QVariant::fromValue(&list)},
                {QStringLiteral("settings"), QVariant::fromValue(&settings)}};
    }

    /// The text of the named item inside card `index`.
    static QString cardText(QmlHarness& harness, int index, const char* name)
    {
        QQuickItem* card = harness.item(QStringLiteral("card%1").arg(index));
        if (!card)
            return QStringLiteral("<no card>");
        auto* item = card->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    test::PinnedClock clock{utcAt(2025, 6, 18, 19)};
    SettingsManager settings;
    // The three workouts cover the kinds of card. The run is from today and shows its distance,
    // the indoor ride is two days old and shows calories, and the strength workout has no place
    // and lies in the year before, so its date carries the year.
    WorkoutData run = workout("Running", false, utcAt(2025, 6, 18, 7, 5), 10230, 612.4);
    WorkoutData ride = workout("Cycling", true, utcAt(2025, 6, 16, 18, 30), 21000, 402.8);
    WorkoutData strength = workout("Traditional Strength Training", std::nullopt, utcAt(2024, 11, 2, 17, 45), 0, 245.9);
    ActivityNavigation navigation{nullptr};
    // Holds a reference to the navigation and is therefore declared after it, so that it is taken
    // down first.
    ui::QmlInstallation<ActivityNavigation> navigationInstallation{navigation};
    WorkoutListModel list;
};

TEST_F(ActivityRowViewsTest, CardsShowTheirKindValueAndDate)
{
    QmlHarness harness({393, 420});
    ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
    EXPECT_EQ(cardText(harness, 0, "rowPlace"), "Outdoor");
    EXPECT_EQ(cardText(harness, 0, "rowKind"), "Run");
    EXPECT_EQ(cardText(harness, 0, "rowValue"), "10.23");
    EXPECT_EQ(cardText(harness, 0, "rowUnit"), "km");
    EXPECT_EQ(cardText(harness, 0, "rowDate"), "Today");
    EXPECT_EQ(cardText(harness, 0, "rowTime"), "7:05\u202fAM");
    EXPECT_EQ(cardText(harness, 1, "rowPlace"), "Indoor");
    EXPECT_EQ(cardText(harness, 1, "rowValue"), "403") << "402.8 kcal, rounded as the detail writes it";
    EXPECT_EQ(cardText(harness, 1, "rowUnit"), "cal");
    EXPECT_EQ(cardText(harness, 1, "rowDate"), "Monday, June 16");
    EXPECT_EQ(cardText(harness, 2, "rowPlace"), "");
    EXPECT_FALSE(
        harness.item(QStringLiteral("card2"))->findChild<QQuickItem*>(QStringLiteral("rowPlace"))->isVisible());
    EXPECT_EQ(cardText(harness, 2, "rowKind"), "Traditional Strength Training");
    EXPECT_EQ(cardText(harness, 2, "rowValue"), "246");
    EXPECT_EQ(cardText(harness, 2, "rowDate"), "Saturday, November 2, 2024");
    // The card speaks the same text the model forms for it, with the narrow no-break space before
    // PM.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("card1")), "Indoor Cycle, 403 cal, Monday, June 16, 6:30\u202fPM");
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("card1")), QAccessible::Button);

    // Every card is as tall as a grid expects before it creates one.
    const qreal expected = activityCardHeight(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(harness.item(QStringLiteral("card%1").arg(i))->height(), expected);

    // The cards stay loaded. The write reaches them through the list, which the source binds to
    // the settings, and settle() lets the new texts arrive before they are read.
    Settings::unitSystem().write(UnitSystem::imperial);
    harness.settle();
    // 10230 m / 1609.344 is 6.3566 miles, rounded to two decimals.
    EXPECT_EQ(cardText(harness, 0, "rowValue"), "6.36");
    EXPECT_EQ(cardText(harness, 0, "rowUnit"), "miles");
    EXPECT_EQ(cardText(harness, 1, "rowValue"), "403") << "an indoor ride keeps its calories";

    // The kind's colour follows the appearance while the cards are on screen.
    const auto symbolColor = [&] {
        // Looked up again at each call, so it reads the item as it is now. A missing symbol gives
        // an invalid colour, which equals neither of the expected ones.
        auto* symbol = harness.item(QStringLiteral("card0"))->findChild<QQuickItem*>(QStringLiteral("rowSymbol"));
        return symbol ? symbol->property("color").value<QColor>() : QColor();
    };
    EXPECT_EQ(symbolColor(), workoutKindColor(WorkoutType::running, false));
    // The scheme travels from the appearance through the source's binding to the list's dark flag,
    // and from there to the colour role the symbol shows.
    harness.setScheme(Scheme::Dark);
    harness.settle();
    EXPECT_EQ(symbolColor(), workoutKindColor(WorkoutType::running, true));
}

TEST_F(ActivityRowViewsTest, ATapAnywhereOnTheCardOpensItsWorkout)
{
    QList<QUuid> opened;
    QObject::connect(&navigation, &ActivityNavigation::workoutOpened, [&](const QUuid& id) { opened.append(id); });
    QmlHarness harness({393, 420});
    ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
    // The tap goes to the second card so that a handler which reported the first workout
    // regardless would be noticed.
    ASSERT_TRUE(harness.tap(QStringLiteral("card1")));
    EXPECT_EQ(opened, QList<QUuid>{ride.id});
    // The empty middle of the card, away from every text.
    QQuickItem* card = harness.item(QStringLiteral("card2"));
    // The rectangle is in scene coordinates, which is what mouseClick() expects for a window. Six
    // pixels below the top edge lies above the lines of text.
    const QRectF rect = QmlHarness::sceneRect(card);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPointF(rect.center().x() + 40, rect.top() + 6).toPoint());
    harness.settle();
    // Both ids in order and nothing more: a single tap opens its workout once.
    EXPECT_EQ(opened, (QList<QUuid>{ride.id, strength.id}));
}

TEST_F(ActivityRowViewsTest, TabReachesEachCardRingedAndSpaceOrReturnOpensIt)
{
    QList<QUuid> opened;
    QObject::connect(&navigation, &ActivityNavigation::workoutOpened, [&](const QUuid& id) { opened.append(id); });
    QmlHarness harness({393, 420});
    ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
    test::DisplayFocus focus(harness.window());
    // Key events reach the cards only while the window has focus, so the test ends here if it
    // can't be held.
    ASSERT_TRUE(focus.hold());
    // No ring before the first key, which shows that the ring seen below comes from Tab.
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("card0")));
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(20);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("card0")));
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(20);
    // The ring moves with the focus and doesn't stay on the card it has left.
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("card0")));
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("card1")));
    // Return acts on the second card, Backtab steps back to the first and Space acts there, which
    // gives the ride and then the run.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    QTest::keyClick(harness.window(), Qt::Key_Backtab);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle();
    EXPECT_EQ(opened, (QList<QUuid>{ride.id, run.id}));
}

TEST_F(ActivityRowViewsTest, Grabs)
{
    // Four pictures in all, from a harness made anew for each pair of scheme and units. The unit
    // is written before loading, so the cards come up with it. The test checks that a picture was
    // made, not what it looks like.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            Settings::unitSystem().write(units);
            QmlHarness harness({393, 360}, scheme);
            ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
            harness.settle(100);
            EXPECT_FALSE(
                harness
                    .grabPng(QStringLiteral("ActivityRowView_") + (units == UnitSystem::metric ? "metric" : "imperial"))
                    .isEmpty());
        }
    }
}

TEST_F(ActivityRowViewsTest, BeforeGlassTheCardIsOpaqueWithAShadow)
{
    // The version is set globally, not on the harness, and before the cards are loaded, so that
    // they come up in the look that belongs to it. With 25 that is an opaque plate with a drawn
    // shadow.
    SystemVersion::setMajorVersion(25);
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 360}, scheme);
        ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
        harness.settle(100);
        QQuickItem* card = harness.item(QStringLiteral("card0"));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(QmlHarness::isShown(card->findChild<QQuickItem*>(QStringLiteral("shadowCanvas"))));
        // The fill is read from the surface item itself and not from a picture, where the
        // background could show through without being noticed.
        const QColor fill =
            card->findChild<QQuickItem*>(QStringLiteral("rowSurface"))->property("color").value<QColor>();
        // Full alpha is stored as the largest channel value and divides back to exactly 1.0, so no
        // tolerance is needed.
        EXPECT_EQ(fill.alphaF(), 1.0);
        EXPECT_FALSE(harness.grabPng(QStringLiteral("ActivityRowView_beforeGlass")).isEmpty());
    }
    // Back to 0 before the last harness is made. Its cards then have the glass look, and the value
    // no longer affects later tests.
    SystemVersion::setMajorVersion(0);
    QmlHarness glass({393, 360});
    ASSERT_TRUE(glass.loadSource(cardsSource, cards()));
    EXPECT_FALSE(QmlHarness::isShown(
        glass.item(QStringLiteral("card0"))->findChild<QQuickItem*>(QStringLiteral("shadowCanvas"))))
        << "glass cards draw no shadow of their own";
}

TEST_F(ActivityRowViewsTest, LargerTextMakesTallerCardsThatStillHoldTheirLines)
{
    QmlHarness harness({393, 520});
    // Set before loading, so the cards take their metrics from the larger scale from the start.
    // The harness is 520 high, instead of 420, to leave room for three taller cards.
    harness.viewServices().typography.setScale(1.6);
    ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
    harness.settle(100);
    QQuickItem* card = harness.item(QStringLiteral("card1"));
    ASSERT_NE(card, nullptr);
    // The margin of 10 demands real growth over the height at scale 1, not a difference from
    // rounding.
    EXPECT_GT(card->height(), activityCardHeight(1) + 10);
    const QRectF bounds = QmlHarness::sceneRect(card);
    for (const char* name : {"rowKind", "rowTime", "rowValue", "rowDate"}) {
        const QRectF text = QmlHarness::sceneRect(card->findChild<QQuickItem*>(QString::fromLatin1(name)));
        // The card's rectangle is shrunk by 8 on all sides, so a text has to keep that distance
        // from the edges and not merely stay inside.
        EXPECT_TRUE(bounds.adjusted(8, 8, -8, -8).contains(text)) << name;
    }
    EXPECT_FALSE(harness.grabPng(QStringLiteral("ActivityRowView_largeText")).isEmpty());
}

TEST_F(ActivityRowViewsTest, DatesFitTheirBoxesAtTheLongestNamesInEnglishAndGerman)
{
    // Last year's dates carry the year: the longest labels a card shows.
    clock.clock().set(utcAt(2028, 1, 10, 9));
    // Besides long day and month names, the rows bring wide numbers: 123456 m reads "123.46", one
    // digit more before the point than the other two. All three are kinds that show a distance, so
    // value, unit and date share a card.
    const QList<WorkoutData> workouts{
        workout("Running", false, utcAt(2027, 9, 29, 13, 5), 42195, 2900), // Wednesday, September
        workout("Walking", true, utcAt(2027, 9, 30, 23, 55), 12345, 612),  // Donnerstag, September
        workout("Cycling", false, utcAt(2027, 12, 22, 12, 35), 123456, 9), // Mittwoch, Dezember
    };
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            SCOPED_TRACE(locale.name().toStdString() + (units == UnitSystem::metric ? " metric" : " imperial"));
            // Has to be in place before the list is filled, because the locale decides the weekday
            // and month names and the form of the time.
            test::PinnedZone pinned("UTC", locale);
            Settings::unitSystem().write(units);
            QmlHarness harness({393, 420});
            // A list made again for each locale forms its cards' texts in it.
            WorkoutListModel localeList;
            localeList.setWorkouts(workouts);
            ASSERT_TRUE(
                harness.loadSource(cardsSource, {{QStringLiteral("workouts"), QVariant::fromValue(&localeList)},
                                                 {QStringLiteral("settings"), QVariant::fromValue(&settings)}}));
            harness.settle(100);
            for (int i = 0; i < 3; ++i) {
                QQuickItem* card = harness.item(QStringLiteral("card%1").arg(i));
                ASSERT_NE(card, nullptr);
                const QRectF bounds = QmlHarness::sceneRect(card);
                for (const char* name : {"rowKind", "rowTime", "rowValue", "rowUnit", "rowDate"}) {
                    auto* text = card->findChild<QQuickItem*>(QString::fromLatin1(name));
                    ASSERT_NE(text, nullptr) << name;
                    // Text reports `truncated` when it had to elide or drop lines, which a look at
                    // its `text` property would not reveal, as that keeps the full string.
                    EXPECT_FALSE(text->property("truncated").toBool())
                        << i << " " << name << ": " << text->property("text").toString().toStdString();
                    // Text that is not elided may paint past its own width, so the painted width
                    // is compared too. The half pixel allows for fractional font metrics.
                    EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5) << i << " " << name;
                    EXPECT_TRUE(bounds.adjusted(8, 8, -8, -8).contains(QmlHarness::sceneRect(text)))
                        << i << " " << name;
                }
                // The label is the whole date, never cut.
                EXPECT_TRUE(cardText(harness, i, "rowDate").endsWith(QStringLiteral("2027"))) << i;
            }
            // Next to each other, value and date never overlap.
            QQuickItem* card = harness.item(QStringLiteral("card0"));
            // Checked on the first card, which has the long "Wednesday, September" date. The unit
            // stands right of the number, so its right edge is the one that could run into the
            // date.
            const QRectF unit = QmlHarness::sceneRect(card->findChild<QQuickItem*>(QStringLiteral("rowUnit")));
            const QRectF date = QmlHarness::sceneRect(card->findChild<QQuickItem*>(QStringLiteral("rowDate")));
            EXPECT_LE(unit.right(), date.left());
            // The picture's name carries the locale but not the unit, so grabbing both units would
            // use one name twice.
            if (units == UnitSystem::metric) {
                EXPECT_TRUE(
                    harness.grabPngLightAndDark(QStringLiteral("ActivityRowView_longDates_") + locale.name(), 100));
            }
        }
    }
}

TEST(ActivityCardPlate, PicturesFillInsideTheirBorderAndLeaveTheCornersClear)
{
    struct Case
    {
        const char* name;
        QColor fill;
        QColor border;
        qreal borderWidth;
        qreal ratio;
    };
    // The cases combine translucent and opaque fills with thick and thin borders at several pixel
    // ratios. At ratio 1 a border of 0.5 is less than one device pixel, at ratio 3 it is one and a
    // half.
    const Case cases[] = {
        {"glass light", QColor::fromRgbF(1, 1, 1, 0.78F), QColor::fromRgbF(1, 1, 1, 0.7F), 1, 1},
        {"glass dark at 2x", QColor::fromRgbF(0.16F, 0.16F, 0.17F, 0.78F), QColor::fromRgbF(1, 1, 1, 0.14F), 1, 2},
        {"opaque with a hairline", Qt::white, QColor(142, 142, 147, 128), 0.5, 1},
        {"opaque with a hairline at 3x", Qt::white, QColor(142, 142, 147, 128), 0.5, 3},
    };
    // The size is in logical units and the picture in device pixels: at ratio 3 it comes out as
    // 123 by 228.
    const QSizeF size(41, 76);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ActivityCardPlate::drawSurface(size, c.fill, c.border, c.borderWidth, c.ratio);
        ASSERT_EQ(image.size(), (size * c.ratio).toSize());
        // Compares channel by channel, alpha included, with a tolerance of 2 for the rounding of
        // translucent colours.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
        };
        // The middle column stays clear of the rounded corners, so its first and last pixels lie
        // on the straight edges.
        const int middle = image.width() / 2;
        EXPECT_TRUE(near(image.pixelColor(middle, image.height() / 2), c.fill)) << "the fill";
        // The border takes at least one whole device pixel at the straight edges.
        EXPECT_TRUE(near(image.pixelColor(middle, 0), c.border)) << "the top edge";
        // The border has to keep its own alpha, which means the fill ends inside it. Were the fill
        // drawn underneath, 0.7 over 0.78 would add up to about 0.93 and miss the tolerance.
        EXPECT_TRUE(near(image.pixelColor(middle, image.height() - 1), c.border)) << "the bottom edge";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the rounded corner";
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
    }

    const QColor purple(0xAF, 0x52, 0xDE);
    const QImage disc = ActivityCardPlate::drawDisc(purple, 2);
    // The disc is 44 logical units wide, so ratio 2 gives 88 pixels and column 44 runs through its
    // middle.
    ASSERT_EQ(disc.size(), QSize(88, 88));
    EXPECT_EQ(disc.pixelColor(0, 0).alpha(), 0) << "a circle";
    EXPECT_EQ(disc.pixelColor(87, 87).alpha(), 0);
    // From a lighter tint at the top to the kind's colour at the bottom.
    EXPECT_GT(disc.pixelColor(44, 3).lightness(), disc.pixelColor(44, 84).lightness());
    // Row 86 is just above the last row, where the edge of the circle is smoothed. The gradient
    // has not quite ended there either, hence the wider tolerance of 8.
    const QColor bottom = disc.pixelColor(44, 86);
    EXPECT_NEAR(bottom.red(), purple.red(), 8);
    EXPECT_NEAR(bottom.blue(), purple.blue(), 8);
}

TEST_F(ActivityRowViewsTest, ThePlateDrawsEachCardsDiscAndStretchesItsSurfaceAcrossTheCard)
{
    QmlHarness harness({393, 420});
    ASSERT_TRUE(harness.loadSource(cardsSource, cards()));
    harness.settle(100);
    // Takes the offset from the card's top left corner in logical units and scales it by the
    // picture's pixel ratio, since the grab is in device pixels. It grabs anew at each call, so a
    // colour read after a scheme change is the current one.
    const auto pixelIn = [&](int card, QPointF offset) {
        const QRectF rect = QmlHarness::sceneRect(harness.item(QStringLiteral("card%1").arg(card)));
        const QImage image = harness.grab();
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(((rect.topLeft() + offset) * ratio).toPoint());
    };
    const QRectF card = QmlHarness::sceneRect(harness.item(QStringLiteral("card0")));
    // The disc's left part, beside the symbol: each kind's own tint.
    const QPointF disc(16 + 6, card.height() / 2);
    // The point is 22 from the card's left edge at half its height. Run and ride are sampled at
    // the same offset, so a difference can come from the disc alone and not from the position.
    const QColor run = pixelIn(0, disc);
    const QColor ride = pixelIn(1, disc);
    EXPECT_NE(run, ride);
    EXPECT_GT(run.blue(), run.green()) << "a purple tint for the run";
    // The surface covers the whole card, its stretched middle as its ends, and differs from the background.
    const QColor background = harness.grab().pixelColor(4, 4);
    // Near the left end, in the middle and near the right end, 8 below the top and so above the
    // texts. The match with x = 30 is exact: a stretched middle that differed by one step would
    // show as a seam.
    for (const qreal x : {30.0, card.width() / 2, card.width() - 30}) {
        const QColor surface = pixelIn(2, {x, 8});
        EXPECT_NE(surface, background) << x;
        EXPECT_EQ(surface, pixelIn(2, {30, 8})) << x;
    }
    // Another appearance draws another disc, not the one drawn before.
    harness.setScheme(Scheme::Dark);
    harness.settle(100);
    // The same spot on the same card, so a picture of the disc kept from the light appearance
    // would give the old colour and fail here.
    EXPECT_NE(pixelIn(0, disc), run);
}

} // namespace
} // namespace vexlo::activity
