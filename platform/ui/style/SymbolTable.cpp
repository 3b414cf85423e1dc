/*
 * Translates symbol names into glyphs of the icon font through a table fixed at compile time.
 * codepoint() is the central lookup: it does a binary search, which is why the table's order is
 * checked during the build. glyph() turns its result into a string for drawing and logs names it
 * does not know, while contains() only asks whether there is a result. A glyph means something
 * only when drawn in fontFamily(), and a few also need the turn given by rotation(), so a view
 * combines all three.
 */
#include "platform/ui/style/SymbolTable.h"

#include "platform/core/Log.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/style/Fonts.h"

#include <QJSEngine>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>

namespace vexlo::ui {
namespace {

// Sorted by name. Where the icon font has no glyph of the same meaning, the nearest one stands in
// (a racket for every racket sport, a gymnast for the interval and functional workouts, a walker for
// footprints); a few are turned (a play triangle pointing up is the filled triangle).
constexpr SymbolTable::Entry table[] = {
    {"airplane.path.dotted", 0xe539, "flight"},
    {"app.badge", 0xef40, "app_registration"},
    {"apple.intelligence", 0xe65f, "auto_awesome"},
    {"applelogo", 0xea80, "apple"},
    {"applewatch", 0xe334, "watch"},
    {"apps.iphone", 0xe5c3, "apps"},
    {"arrow.clockwise", 0xe5d5, "refresh"},
    {"arrow.counterclockwise", 0xe042, "replay"},
    {"arrow.down", 0xe5db, "arrow_downward"},
    {"arrow.down.circle", 0xf090, "download"},
    {"arrow.down.right", 0xf1e4, "south_east"},
    {"arrow.forward", 0xe5c8, "arrow_forward"},
    {"arrow.right", 0xe5c8, "arrow_forward"},
    {"arrow.triangle.2.circlepath", 0xe627, "sync"},
    {"arrow.up", 0xe5d8, "arrow_upward"},
    {"arrow.up.and.down.text.horizontal", 0xe8d5, "swap_vert"},
    {"arrow.up.forward", 0xf1e1, "north_east"},
    {"arrow.up.right", 0xf1e1, "north_east"},
    {"bell", 0xe7f5, "notifications_none"},
    {"bell.badge", 0xe399, "notification_add"},
    {"bell.badge.fill", 0xe7f7, "notifications_active"},
    {"bell.fill", 0xe7f4, "notifications"},
    {"bell.slash", 0xe7f6, "notifications_off"},
    {"bolt", 0xe932, "offline_bolt"},
    {"bolt.fill", 0xea0b, "bolt"},
    {"book", 0xea19, "menu_book"},
    {"calendar", 0xe935, "calendar_today"},
    {"calendar.badge.plus", 0xe742, "edit_calendar"},
    {"calendar.day.timeline.leading", 0xeb85, "view_timeline"},
    {"calendar.day.timeline.left", 0xeb85, "view_timeline"},
    {"character", 0xe262, "text_fields"},
    {"chart.bar.fill", 0xe26b, "bar_chart"},
    {"chart.bar.xaxis", 0xe26b, "bar_chart"},
    {"chart.line.text.clipboard", 0xe4fc, "query_stats"},
    {"chart.line.uptrend.xyaxis", 0xe8e5, "trending_up"},
    {"chart.pie.fill", 0xe6c4, "pie_chart"},
    {"checkmark", 0xe5ca, "check"},
    {"checkmark.circle", 0xe92d, "check_circle_outline"},
    {"checkmark.circle.fill", 0xe86c, "check_circle"},
    {"checkmark.seal.fill", 0xef76, "verified"},
    {"chevron.backward", 0xe5cb, "chevron_left"},
    {"chevron.down", 0xe5cf, "expand_more"},
    {"chevron.forward", 0xe5cc, "chevron_right"},
    {"chevron.right", 0xe5cc, "chevron_right"},
    {"circle", 0xe836, "radio_button_unchecked"},
    {"circle.fill", 0xef4a, "circle"},
    {"clock.arrow.circlepath", 0xe889, "history"},
    {"clock.fill", 0xe924, "watch_later"},
    {"cloud.bolt.rain.fill", 0xebdb, "thunderstorm"},
    {"cloud.drizzle.fill", 0xe3ea, "grain"},
    {"cloud.fill", 0xe2bd, "cloud"},
    {"cloud.fog.fill", 0xe818, "foggy"},
    {"cloud.hail.fill", 0xe810, "cloudy_snowing"},
    {"cloud.heavyrain.fill", 0xe798, "water_drop"},
    {"cloud.rain.fill", 0xf1ad, "umbrella"},
    {"cloud.sleet.fill", 0xe810, "cloudy_snowing"},
    {"cloud.snow.fill", 0xe810, "cloudy_snowing"},
    {"cloud.sun", 0xe2c2, "cloud_queue"},
    {"cloud.sun.fill", 0xe42d, "wb_cloudy"},
    {"cloud.sun.rain.fill", 0xf1ad, "umbrella"},
    {"cloud.sun.snow.fill", 0xe819, "sunny_snowing"},
    {"desktopcomputer", 0xe30c, "desktop_windows"},
    {"doc", 0xe24d, "insert_drive_file"},
    {"doc.on.doc.fill", 0xe14d, "content_copy"},
    {"doc.text", 0xe873, "description"},
    {"dumbbell.fill", 0xeb43, "fitness_center"},
    {"ellipsis", 0xe5d3, "more_horiz"},
    {"equal", 0xe25d, "drag_handle"},
    {"exclamationmark.questionmark", 0xf1c0, "help_center"},
    {"exclamationmark.triangle", 0xf083, "warning_amber"},
    {"exclamationmark.triangle.fill", 0xe002, "warning"},
    {"eye", 0xe8f4, "visibility"},
    {"eye.slash", 0xe8f5, "visibility_off"},
    {"figure.badminton", 0xea32, "sports_tennis"},
    {"figure.cooldown", 0xea78, "self_improvement"},
    {"figure.core.training", 0xe92c, "accessibility_new"},
    {"figure.dance", 0xea65, "celebration"},
    {"figure.elliptical", 0xe566, "directions_run"},
    {"figure.highintensity.intervaltraining", 0xebc4, "sports_gymnastics"},
    {"figure.hiking", 0xe50a, "hiking"},
    {"figure.indoor.cycle", 0xe52f, "directions_bike"},
    {"figure.jumprope", 0xebc4, "sports_gymnastics"},
    {"figure.mixed.cardio", 0xeae9, "sports_martial_arts"},
    {"figure.open.water.swim", 0xe176, "waves"},
    {"figure.outdoor.cycle", 0xe52f, "directions_bike"},
    {"figure.pickleball", 0xea32, "sports_tennis"},
    {"figure.pilates", 0xea78, "self_improvement"},
    {"figure.pool.swim", 0xeb48, "pool"},
    {"figure.rower", 0xe921, "rowing"},
    {"figure.run", 0xe566, "directions_run"},
    {"figure.run.circle", 0xef6f, "run_circle"},
    {"figure.run.treadmill", 0xe566, "directions_run"},
    {"figure.soccer", 0xea2f, "sports_soccer"},
    {"figure.stairs", 0xf1a9, "stairs"},
    {"figure.strengthtraining.functional", 0xebc4, "sports_gymnastics"},
    {"figure.strengthtraining.traditional", 0xeb43, "fitness_center"},
    {"figure.surfing", 0xe515, "surfing"},
    {"figure.table.tennis", 0xea32, "sports_tennis"},
    {"figure.walk", 0xe536, "directions_walk"},
    {"figure.walk.treadmill", 0xe536, "directions_walk"},
    {"figure.yoga", 0xea78, "self_improvement"},
    {"flag.checkered", 0xf06e, "sports_score"},
    {"flame", 0xef55, "local_fire_department"},
    {"flame.fill", 0xef55, "local_fire_department"},
    {"folder.fill", 0xe2c7, "folder"},
    {"function", 0xe24a, "functions"},
    {"gauge.with.dots.needle.bottom.50percent", 0xe9e4, "speed"},
    {"gear", 0xe8b8, "settings"},
    {"gearshape", 0xe8b8, "settings"},
    {"gearshape.fill", 0xe8b8, "settings"},
    {"globe", 0xe894, "language"},
    {"hammer", 0xe869, "build"},
    {"heart", 0xe87e, "favorite_border"},
    {"heart.fill", 0xe87d, "favorite"},
    {"heart.text.square.fill", 0xeaa2, "monitor_heart"},
    {"house.fill", 0xe88a, "home"},
    {"humidity.fill", 0xe798, "water_drop"},
    {"hurricane", 0xebd5, "cyclone"},
    {"info.circle", 0xe88f, "info_outline"},
    {"iphone", 0xe325, "phone_iphone"},
    {"leaf", 0xea35, "eco"},
    {"lightbulb", 0xe0f0, "lightbulb"},
    {"line.3.horizontal.decrease", 0xe152, "filter_list"},
    {"list.bullet", 0xe241, "format_list_bulleted"},
    {"location.north.line", 0xe55d, "navigation"},
    {"location.slash.fill", 0xe0c7, "location_off"},
    {"lock.app.dashed", 0xef3f, "app_blocking"},
    {"lock.open", 0xe898, "lock_open"},
    {"magnifyingglass", 0xe8b6, "search"},
    {"map", 0xe55b, "map"},
    {"medal", 0xea3f, "military_tech"},
    {"minus", 0xe15b, "remove"},
    {"moon", 0xe51c, "dark_mode"},
    {"moon.fill", 0xe51c, "dark_mode"},
    {"moon.zzz", 0xef44, "bedtime"},
    {"moon.zzz.fill", 0xef44, "bedtime"},
    {"mountain.2.fill", 0xe3f7, "landscape"},
    {"newspaper", 0xeb81, "newspaper"},
    {"paintpalette", 0xe40a, "palette"},
    {"paperplane", 0xe163, "send"},
    {"pause.fill", 0xe034, "pause"},
    {"person", 0xe7ff, "person_outline"},
    {"person.2", 0xe7ef, "group"},
    {"person.badge.plus", 0xea4d, "person_add_alt"},
    {"person.crop.circle", 0xe853, "account_circle"},
    {"person.crop.circle.badge.plus", 0xe7fe, "person_add"},
    {"person.fill", 0xe7fd, "person"},
    {"photo", 0xe410, "photo"},
    {"play.fill", 0xe037, "play_arrow"},
    {"plus", 0xe145, "add"},
    {"point.bottomleft.forward.to.point.topright.scurvepath", 0xeacd, "route"},
    {"point.bottomleft.forward.to.point.topright.scurvepath.fill", 0xeacd, "route"},
    {"point.topleft.down.to.point.bottomright.curvepath.fill", 0xeacd, "route"},
    {"questionmark.circle", 0xe8fd, "help_outline"},
    {"quote.bubble", 0xe244, "format_quote"},
    {"rectangle.portrait.and.arrow.right", 0xe9ba, "logout"},
    {"ruler", 0xe41c, "straighten"},
    {"ruler.fill", 0xe41c, "straighten"},
    {"safari", 0xe87a, "explore"},
    {"shield", 0xe9e0, "shield"},
    {"shoeprints.fill", 0xe536, "directions_walk"},
    {"smoke.fill", 0xefd8, "air"},
    {"snowflake", 0xeb3b, "ac_unit"},
    {"sparkles", 0xe65f, "auto_awesome"},
    {"speedometer", 0xe9e4, "speed"},
    {"square.and.arrow.down", 0xf090, "download"},
    {"square.and.arrow.up", 0xe6b8, "ios_share"},
    {"square.on.square", 0xe3e0, "filter_none"},
    {"star", 0xe83a, "star_border"},
    {"star.fill", 0xe838, "star"},
    {"stop.circle.fill", 0xef71, "stop_circle"},
    {"stop.fill", 0xe047, "stop"},
    {"stopwatch", 0xe425, "timer"},
    {"sum", 0xe24a, "functions"},
    {"sun.dust.fill", 0xe3a5, "blur_on"},
    {"sun.haze.fill", 0xe1c6, "wb_twilight"},
    {"sun.max", 0xe430, "wb_sunny"},
    {"sun.max.fill", 0xe81a, "sunny"},
    {"sunrise.fill", 0xe1c6, "wb_twilight"},
    {"target", 0xe8e1, "track_changes"},
    {"thermometer.high", 0xe1ff, "device_thermostat"},
    {"thermometer.low", 0xe1ff, "device_thermostat"},
    {"thermometer.medium", 0xe1ff, "device_thermostat"},
    {"thermometer.snowflake", 0xeb3b, "ac_unit"},
    {"thermometer.sun.fill", 0xf076, "thermostat"},
    {"timer", 0xe425, "timer"},
    {"tornado", 0xe199, "tornado"},
    {"trash", 0xe92e, "delete_outline"},
    {"triangleshape", 0xe86b, "change_history"},
    {"triangleshape.fill", 0xe037, "play_arrow", -90},
    {"trophy", 0xea23, "emoji_events"},
    {"trophy.fill", 0xea23, "emoji_events"},
    {"tropicalstorm", 0xf070, "storm"},
    {"watch", 0xe334, "watch"},
    {"widget.small", 0xe1bd, "widgets"},
    {"wifi.slash", 0xe648, "wifi_off"},
    {"wind", 0xefd8, "air"},
    {"wind.circle.fill", 0xefd8, "air"},
    {"wind.snow", 0xeb3b, "ac_unit"},
    {"xmark", 0xe5cd, "close"},
    {"xmark.circle.fill", 0xe5c9, "cancel"},
};

// Comparing neighbours is enough: if each name is greater than the one before it, the whole table
// ascends and no name occurs twice. The order is by bytes, so a dot comes before any letter and
// "sun.max.fill" stands before "sunrise.fill". A name that is the beginning of another comes
// first, as "gear" does before "gearshape".
constexpr bool sorted()
{
    // Starts at 1 because each entry is compared with the one before it.
    for (std::size_t i = 1; i < std::size(table); ++i) {
        // The string_view compares the characters; comparing the plain pointers would compare
        // addresses. Equality fails as well, which is what rules out duplicates.
        if (std::string_view(table[i - 1].name) >= std::string_view(table[i].name))
            return false;
    }
    return true;
}
// A new entry put in the wrong place stops the build here. Without this check the binary search in
// codepoint() could miss names that are in the table.
static_assert(sorted(), "symbol table must be sorted by name and free of duplicates");

} // namespace

// Neither engine argument is used; the instance comes from QmlInstance, as it does for Motion.
SymbolTable* SymbolTable::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<SymbolTable>::create();
}

// The span points straight at the table, which lives as long as the program, so callers may keep
// it. Entries come in name order.
std::span<const SymbolTable::Entry> SymbolTable::entries()
{
    return table;
}

// Finds the first entry whose name is not less than the key, then checks that it is the very name.
// Names must match exactly, including case: "Heart" is not found although "heart" is. Nothing is
// logged here, so callers can probe for names freely.
std::optional<char32_t> SymbolTable::codepoint(QStringView name)
{
    // The table holds plain char strings, so the name is converted once, before the search, and
    // not at each comparison.
    const QByteArray key = name.toUtf8();
    // This comparison has to order names the way sorted() does, byte by byte. If one of them
    // changes, the other must follow.
    const auto* it = std::lower_bound(std::begin(table), std::end(table), key,
                                      [](const Entry& e, const QByteArray& k) { return qstrcmp(e.name, k) < 0; });
    // The search also stops somewhere for a name that is not there. "bell.ring" lands on
    // "bell.slash", the next greater name, and is rejected by the comparison. A name beyond
    // "xmark.circle.fill" gives the end of the table, which must be tested first because it cannot
    // be read.
    if (it == std::end(table) || key != it->name)
        return std::nullopt;
    return it->codepoint;
}

QString SymbolTable::fontFamily() const
{
    // The code points lie in Unicode's private use area, where other fonts may have no glyph or a
    // different one, so text from glyph() has to be set in this family.
    return QString::fromLatin1(Fonts::symbolFamily);
}

// Gives the symbol as a string ready for a text item, or an empty string when the name is unknown.
// The turn is not part of it: "triangleshape.fill" and "play.fill" return the same character, and
// only rotation() tells them apart.
QString SymbolTable::glyph(const QString& name) const
{
    if (const auto cp = codepoint(name)) {
        const char32_t ucs4[] = {*cp};
        // The length is passed because the array has no terminating zero.
        return QString::fromUcs4(ucs4, 1);
    }
    // No name is no symbol, as a view that has not got its content yet asks; nothing to report.
    if (name.isEmpty())
        return {};
    // Shared by all callers, so the lock covers both the test and the insertion; two threads
    // asking for the same unknown name still produce one log line.
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    // Bindings may ask for the same name again and again. Each unknown name is logged the first
    // time only and remembered until the program ends.
    if (!logged.contains(name)) {
        logged.insert(name);
        Log::line(u"UI", QStringLiteral("unknown symbol \"%1\"").arg(name));
    }
    return {};
}

// Unlike glyph(), this leaves no log line for an unknown name, so it suits a check made before
// choosing a fallback.
bool SymbolTable::contains(const QString& name) const
{
    return codepoint(name).has_value();
}

// Returns the turn to apply to the glyph: -90 for "triangleshape.fill", which makes the
// right-pointing play triangle point up. An unknown name gives 0, the same as an upright symbol,
// so the result does not show whether the name exists.
int SymbolTable::rotation(const QString& name) const
{
    const QByteArray key = name.toUtf8();
    // A plain walk through the table, which does not depend on its order.
    for (const auto& entry : table) {
        if (key == entry.name)
            return entry.rotation;
    }
    return 0;
}

// Builds a new list on each call, in table order and therefore sorted by bytes. Code that only
// needs to read the entries can use entries() and avoid the copies.
QStringList SymbolTable::names() const
{
    QStringList list;
    for (const auto& entry : table)
        list << QString::fromLatin1(entry.name);
    return list;
}

} // namespace vexlo::ui
