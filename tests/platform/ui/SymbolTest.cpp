// The symbol table: every name the screens use resolves to a glyph the icon font has; unknown names show up.
#include "platform/core/Log.h"
#include "platform/ui/style/SymbolTable.h"
#include "tests/support/QmlHarness.h"

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::SymbolTable;

namespace {

// Every symbol name the app's screens, widgets and presenters ask for.
const char* const screenSymbols[] = {
    "airplane.path.dotted",
    "app.badge",
    "apple.intelligence",
    "applelogo",
    "applewatch",
    "apps.iphone",
    "arrow.clockwise",
    "arrow.counterclockwise",
    "arrow.down",
    "arrow.down.right",
    "arrow.forward",
    "arrow.right",
    "arrow.triangle.2.circlepath",
    "arrow.up",
    "arrow.up.and.down.text.horizontal",
    "arrow.up.forward",
    "arrow.up.right",
    "bell",
    "bell.badge",
    "bell.badge.fill",
    "bell.fill",
    "bell.slash",
    "bolt",
    "bolt.fill",
    "book",
    "calendar",
    "calendar.badge.plus",
    "calendar.day.timeline.leading",
    "calendar.day.timeline.left",
    "character",
    "chart.bar.fill",
    "chart.bar.xaxis",
    "chart.line.text.clipboard",
    "chart.line.uptrend.xyaxis",
    "chart.pie.fill",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.seal.fill",
    "chevron.backward",
    "chevron.down",
    "chevron.forward",
    "chevron.right",
    "circle",
    "circle.fill",
    "clock.arrow.circlepath",
    "clock.fill",
    "cloud.bolt.rain.fill",
    "cloud.drizzle.fill",
    "cloud.fill",
    "cloud.fog.fill",
    "cloud.hail.fill",
    "cloud.heavyrain.fill",
    "cloud.rain.fill",
    "cloud.sleet.fill",
    "cloud.snow.fill",
    "cloud.sun",
    "cloud.sun.fill",
    "cloud.sun.rain.fill",
    "cloud.sun.snow.fill",
    "doc.on.doc.fill",
    "doc.text",
    "dumbbell.fill",
    "ellipsis",
    "equal",
    "exclamationmark.questionmark",
    "exclamationmark.triangle",
    "exclamationmark.triangle.fill",
    "eye",
    "eye.slash",
    "figure.badminton",
    "figure.cooldown",
    "figure.core.training",
    "figure.dance",
    "figure.elliptical",
    "figure.highintensity.intervaltraining",
    "figure.hiking",
    "figure.indoor.cycle",
    "figure.jumprope",
    "figure.mixed.cardio",
    "figure.open.water.swim",
    "figure.outdoor.cycle",
    "figure.pickleball",
    "figure.pilates",
    "figure.pool.swim",
    "figure.rower",
    "figure.run",
    "figure.run.circle",
    "figure.run.treadmill",
    "figure.soccer",
    "figure.stairs",
    "figure.strengthtraining.functional",
    "figure.strengthtraining.traditional",
    "figure.surfing",
    "figure.table.tennis",
    "figure.walk",
    "figure.walk.treadmill",
    "figure.yoga",
    "flag.checkered",
    "flame",
    "flame.fill",
    "gauge.with.dots.needle.bottom.50percent",
    "gear",
    "gearshape",
    "gearshape.fill",
    "globe",
    "heart.fill",
    "heart.text.square.fill",
    "house.fill",
    "humidity.fill",
    "hurricane",
    "info.circle",
    "iphone",
    "leaf",
    "line.3.horizontal.decrease",
    "list.bullet",
    "location.north.line",
    "location.slash.fill",
    "lock.app.dashed",
    "lock.open",
    "magnifyingglass",
    "map",
    "medal",
    "moon.fill",
    "moon.zzz",
    "moon.zzz.fill",
    "mountain.2.fill",
    "paintpalette",
    "paperplane",
    "pause.fill",
    "person",
    "person.2",
    "person.badge.plus",
    "person.crop.circle.badge.plus",
    "photo",
    "play.fill",
    "plus",
    "point.bottomleft.forward.to.point.topright.scurvepath",
    "point.bottomleft.forward.to.point.topright.scurvepath.fill",
    "point.topleft.down.to.point.bottomright.curvepath.fill",
    "questionmark.circle",
    "quote.bubble",
    "rectangle.portrait.and.arrow.right",
    "ruler",
    "ruler.fill",
    "shield",
    "shoeprints.fill",
    "smoke.fill",
    "snowflake",
    "sparkles",
    "speedometer",
    "square.and.arrow.down",
    "square.and.arrow.up",
    "square.on.square",
    "star",
    "star.fill",
    "stop.circle.fill",
    "stop.fill",
    "stopwatch",
    "sum",
    "sun.dust.fill",
    "sun.haze.fill",
    "sun.max",
    "sun.max.fill",
    "sunrise.fill",
    "target",
    "thermometer.high",
    "thermometer.low",
    "thermometer.medium",
    "thermometer.snowflake",
    "thermometer.sun.fill",
    "timer",
    "tornado",
    "trash",
    "triangleshape",
    "triangleshape.fill",
    "trophy",
    "trophy.fill",
    "tropicalstorm",
    "watch",
    "widget.small",
    "wind",
    "wind.circle.fill",
    "wind.snow",
    "xmark",
    "xmark.circle.fill",
};

const QString iconFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

/// The icon font package's own list of glyph names and codepoints.
QHash<QString, char32_t> packageCodepoints()
{
    QHash<QString, char32_t> map;
    QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    if (!file.open(QIODevice::ReadOnly))
        return map;
    static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\": ([0-9a-f]+),"));
    auto it = entry.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const auto match = it.next();
        map.insert(match.captured(1), char32_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return map;
}

/// Symbol names that QML spells out: a Symbol's `name`, and the `symbol`, `icon`, `symbolName` and
/// `systemImage` properties that views pass on to a Symbol.
QStringList symbolNamesIn(const QString& qml)
{
    static const QRegularExpression property(
        QStringLiteral("^(name|symbol|icon|symbolName|systemImage)\\s*:\\s*\"([^\"]*)\""));
    QStringList names;
    QStringList blocks; // the type of each open block, innermost last
    QString word;
    for (qsizetype i = 0; i < qml.size(); ++i) {
        const QChar c = qml.at(i);
        if (c == u'/' && i + 1 < qml.size() && qml.at(i + 1) == u'/') {
            i = qml.indexOf(u'\n', i);
            if (i < 0)
                break;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = qml.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
            word.clear();
            continue;
        }
        if (c == u'{') {
            blocks << word;
            word.clear();
            continue;
        }
        if (c == u'}') {
            if (!blocks.isEmpty())
                blocks.removeLast();
            word.clear();
            continue;
        }
        if (c.isLetterOrNumber() || c == u'_') {
            if (word.isEmpty()) {
                const auto match = property.match(QStringView(qml).mid(i), 0, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
                if (match.hasMatch() &&
                    (match.captured(1) != u"name" || (!blocks.isEmpty() && blocks.last() == u"Symbol")))
                    names << match.captured(2);
            }
            word += c;
        } else if (!c.isSpace()) {
            word.clear();
        } else if (!word.isEmpty() && !word.front().isUpper()) {
            word.clear();
        }
    }
    return names;
}

} // namespace

TEST(SymbolTable, EveryEntryIsAGlyphOfTheIconFont)
{
    const QRawFont font(iconFontFile, 24);
    ASSERT_TRUE(font.isValid());
    const auto codepoints = packageCodepoints();
    ASSERT_FALSE(codepoints.isEmpty());
    for (const auto& entry : SymbolTable::entries()) {
        EXPECT_TRUE(font.supportsCharacter(entry.codepoint)) << entry.name;
        const QString glyphName = QString::fromLatin1(entry.glyphName);
        ASSERT_TRUE(codepoints.contains(glyphName)) << entry.name << " -> " << entry.glyphName;
        EXPECT_EQ(codepoints.value(glyphName), entry.codepoint) << entry.name << " -> " << entry.glyphName;
    }
}

TEST(SymbolTable, KnowsEveryNameTheScreensUse)
{
    for (const char* name : screenSymbols)
        EXPECT_TRUE(SymbolTable(nullptr).contains(QString::fromLatin1(name))) << name;
}

TEST(SymbolTable, KnowsEveryNameTheAppsQmlUses)
{
    int files = 0;
    QDirIterator it(QStringLiteral(VEXLO_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        ++files;
        for (const auto& name : symbolNamesIn(QString::fromUtf8(file.readAll())))
            EXPECT_TRUE(SymbolTable(nullptr).contains(name))
                << qPrintable(file.fileName()) << ": \"" << qPrintable(name) << "\"";
    }
    EXPECT_GT(files, 0) << "no QML under app/";
}

TEST(SymbolTable, FindsTheNamesQmlSpellsOut)
{
    const QString qml = QStringLiteral(R"(
Item {
    objectName: "not.a.symbol"
    Symbol { name: "figure.walk"; size: 20 }
    Row { Text { text: "{" } Symbol {
            name: "flame.fill" // a comment with "quotes" and a }
        }
    }
    Label { name: "plain.name" }
    Tile { symbol: "timer"; title: "Duration" }
    StatCard { icon: "figure.run" }
}
)");
    EXPECT_EQ(symbolNamesIn(qml), (QStringList{QStringLiteral("figure.walk"), QStringLiteral("flame.fill"),
                                               QStringLiteral("timer"), QStringLiteral("figure.run")}));
}

TEST(SymbolTable, FilledAndOutlinedNamesPickTheirForms)
{
    struct Case
    {
        const char* name;
        const char* glyphName;
    };
    const Case cases[] = {
        {"heart.fill", "favorite"},
        {"star", "star_border"},
        {"star.fill", "star"},
        {"checkmark.circle", "check_circle_outline"},
        {"checkmark.circle.fill", "check_circle"},
        {"circle", "radio_button_unchecked"},
        {"circle.fill", "circle"},
    };
    for (const auto& c : cases) {
        const auto cp = SymbolTable::codepoint(QString::fromLatin1(c.name));
        ASSERT_TRUE(cp.has_value()) << c.name;
        const auto entry = std::find_if(SymbolTable::entries().begin(), SymbolTable::entries().end(),
                                        [&](const auto& e) { return qstrcmp(e.name, c.name) == 0; });
        EXPECT_STREQ(entry->glyphName, c.glyphName);
    }
    EXPECT_FALSE(SymbolTable::codepoint(u"figure.walk.fill").has_value());
    EXPECT_FALSE(SymbolTable::codepoint(u"").has_value());
}

TEST(Symbol, DrawsTheGlyphOrAPlaceholderThatIsLoggedOnce)
{
    // An unknown name is logged once a process: this one is asked for by no other test (the gallery's page of
    // symbols shows an unknown one too).
    QStringList lines;
    vexlo::Log::setSinkForTesting([&](const QString& line) { lines << line; });
    QmlHarness harness({200, 100});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item {
    Symbol { objectName: "walk"; name: "figure.walk"; size: 20; color: "#ff0000" }
    Symbol { objectName: "unknown"; x: 100; name: "no.such.symbol.drawn.once"; size: 40; color: "#0000ff" }
    Symbol { objectName: "unknownAgain"; x: 150; name: "no.such.symbol.drawn.once" }
}
)"));
    vexlo::Log::setSinkForTesting({});

    EXPECT_EQ(harness.sceneRect(QStringLiteral("walk")).size(), QSizeF(24, 24));
    EXPECT_TRUE(harness.isShown(QStringLiteral("walk")));
    auto* walk = harness.item(QStringLiteral("walk"));
    EXPECT_EQ(walk->property("glyph").toString(), SymbolTable(nullptr).glyph(QStringLiteral("figure.walk")));
    EXPECT_TRUE(walk->property("known").toBool());
    EXPECT_FALSE(harness.item(QStringLiteral("unknown"))->property("known").toBool());
    EXPECT_EQ(lines.filter(QStringLiteral("[UI] unknown symbol \"no.such.symbol.drawn.once\"")).size(), 1)
        << qPrintable(lines.join(u'\n'));

    // Both draw something in their colour.
    const QImage image = harness.grab();
    auto count = [&](QRect area, QRgb rgb) {
        int n = 0;
        const qreal dpr = image.devicePixelRatio();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (image.pixel(int(x * dpr), int(y * dpr)) & 0xffffff) == rgb;
        return n;
    };
    EXPECT_GT(count(QRect(0, 0, 24, 24), 0xff0000), 20);
    EXPECT_GT(count(QRect(100, 0, 48, 48), 0x0000ff), 40);
}

TEST(SymbolTable, NoNameIsNoSymbolAndNothingToReport)
{
    QStringList lines;
    vexlo::Log::setSinkForTesting([&](const QString& line) { lines << line; });
    const QString glyph = SymbolTable(nullptr).glyph(QString());
    vexlo::Log::setSinkForTesting({});
    EXPECT_TRUE(glyph.isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("unknown symbol")).isEmpty()) << qPrintable(lines.join(u'\n'));
}
