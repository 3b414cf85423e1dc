/*
 * Holds the colour values and finds them by enumerator or by property name. Lookups by name try
 * the main rows first, then the aliases, and end in the same indexed read, so an alias has no
 * value of its own. The static functions take the appearance as an argument; the member functions
 * pass in the current one. Nothing is cached, so a switch of appearance only has to emit changed
 * for readers to ask again.
 */
#include "platform/ui/style/Colors.h"

#include "platform/ui/QmlInstance.h"
#include "platform/ui/style/Appearance.h"

#include <algorithm>
#include <array>

namespace vexlo::ui {
namespace {

// One colour in both appearances. Its name is the QML property name, which the lookup by string
// compares exactly, case included.
struct Entry
{
    const char* name;
    QColor light;
    QColor dark;
};

// The platform's standard values; the app's own colours at the end.
const std::array<Entry, std::size_t(Colors::Name::Count)>& table()
{
    // Rows must stand in the order of Colors::Name, since the enumerator is the index. A row too
    // many fails to compile, but a missing one compiles and leaves the last entry with a null name
    // and invalid colours. A fourth number is alpha out of 255: 153 is 60 percent.
    static const std::array<Entry, std::size_t(Colors::Name::Count)> entries{{
        {"label", QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF)},
        {"secondaryLabel", QColor(60, 60, 67, 153), QColor(235, 235, 245, 153)},
        {"tertiaryLabel", QColor(60, 60, 67, 76), QColor(235, 235, 245, 76)},
        {"quaternaryLabel", QColor(60, 60, 67, 46), QColor(235, 235, 245, 41)},
        {"systemBackground", QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00)},
        {"secondarySystemBackground", QColor(0xF2, 0xF2, 0xF7), QColor(0x1C, 0x1C, 0x1E)},
        {"tertiarySystemBackground", QColor(0xFF, 0xFF, 0xFF), QColor(0x2C, 0x2C, 0x2E)},
        {"systemGroupedBackground", QColor(0xF2, 0xF2, 0xF7), QColor(0x00, 0x00, 0x00)},
        {"secondarySystemGroupedBackground", QColor(0xFF, 0xFF, 0xFF), QColor(0x1C, 0x1C, 0x1E)},
        {"tertiarySystemGroupedBackground", QColor(0xF2, 0xF2, 0xF7), QColor(0x2C, 0x2C, 0x2E)},
        {"separator", QColor(60, 60, 67, 74), QColor(84, 84, 88, 153)},
        {"opaqueSeparator", QColor(0xC6, 0xC6, 0xC8), QColor(0x38, 0x38, 0x3A)},
        {"systemFill", QColor(120, 120, 128, 51), QColor(120, 120, 128, 92)},
        {"secondarySystemFill", QColor(120, 120, 128, 41), QColor(120, 120, 128, 82)},
        {"tertiarySystemFill", QColor(118, 118, 128, 31), QColor(118, 118, 128, 61)},
        {"quaternarySystemFill", QColor(116, 116, 128, 20), QColor(118, 118, 128, 46)},
        {"systemRed", QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x45, 0x3A)},
        {"systemOrange", QColor(0xFF, 0x95, 0x00), QColor(0xFF, 0x9F, 0x0A)},
        {"systemYellow", QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0xD6, 0x0A)},
        {"systemGreen", QColor(0x34, 0xC7, 0x59), QColor(0x30, 0xD1, 0x58)},
        {"systemMint", QColor(0x00, 0xC7, 0xBE), QColor(0x63, 0xE6, 0xE2)},
        {"systemTeal", QColor(0x30, 0xB0, 0xC7), QColor(0x40, 0xC8, 0xE0)},
        {"systemCyan", QColor(0x32, 0xAD, 0xE6), QColor(0x64, 0xD2, 0xFF)},
        {"systemBlue", QColor(0x00, 0x7A, 0xFF), QColor(0x0A, 0x84, 0xFF)},
        {"systemIndigo", QColor(0x58, 0x56, 0xD6), QColor(0x5E, 0x5C, 0xE6)},
        {"systemPurple", QColor(0xAF, 0x52, 0xDE), QColor(0xBF, 0x5A, 0xF2)},
        {"systemPink", QColor(0xFF, 0x2D, 0x55), QColor(0xFF, 0x37, 0x5F)},
        {"systemBrown", QColor(0xA2, 0x84, 0x5E), QColor(0xAC, 0x8E, 0x68)},
        {"systemGray", QColor(0x8E, 0x8E, 0x93), QColor(0x8E, 0x8E, 0x93)},
        {"systemGray2", QColor(0xAE, 0xAE, 0xB2), QColor(0x63, 0x63, 0x66)},
        {"systemGray3", QColor(0xC7, 0xC7, 0xCC), QColor(0x48, 0x48, 0x4A)},
        {"systemGray4", QColor(0xD1, 0xD1, 0xD6), QColor(0x3A, 0x3A, 0x3C)},
        {"systemGray5", QColor(0xE5, 0xE5, 0xEA), QColor(0x2C, 0x2C, 0x2E)},
        {"systemGray6", QColor(0xF2, 0xF2, 0xF7), QColor(0x1C, 0x1C, 0x1E)},
        {"accentOrange", QColor(0xED, 0x77, 0x2F), QColor(0xED, 0x77, 0x2F)},
        {"appBackground", QColor(0xF2, 0xF0, 0xEF), QColor::fromRgbF(0.102f, 0.102f, 0.102f)},
        {"cardBackground", QColor(0xFF, 0xFF, 0xFF), QColor::fromRgbF(0.15f, 0.15f, 0.15f)},
    }};
    return entries;
}

// A second name for an existing row; it points at the enumerator, so a changed value in the table
// reaches the alias as well.
struct Alias
{
    const char* name;
    Colors::Name target;
};

// Each pair here has a Q_PROPERTY of the same name in the header that reads the target's accessor.
// Keep the two in step, or QML and the lookup by string will disagree.
const Alias aliases[] = {
    {"primary", Colors::Name::Label},
    {"secondary", Colors::Name::SecondaryLabel},
    {"tertiary", Colors::Name::TertiaryLabel},
    {"quaternary", Colors::Name::QuaternaryLabel},
    {"red", Colors::Name::SystemRed},
    {"orange", Colors::Name::SystemOrange},
    {"yellow", Colors::Name::SystemYellow},
    {"green", Colors::Name::SystemGreen},
    {"mint", Colors::Name::SystemMint},
    {"teal", Colors::Name::SystemTeal},
    {"cyan", Colors::Name::SystemCyan},
    {"blue", Colors::Name::SystemBlue},
    {"indigo", Colors::Name::SystemIndigo},
    {"purple", Colors::Name::SystemPurple},
    {"pink", Colors::Name::SystemPink},
    {"brown", Colors::Name::SystemBrown},
    {"gray", Colors::Name::SystemGray},
    {"brandOrange", Colors::Name::AccentOrange},
    {"appAccent", Colors::Name::AccentOrange},
    {"appBackgroundColor", Colors::Name::AppBackground},
    {"screenBackgroundColor", Colors::Name::AppBackground},
    {"adaptiveSurfaceColor", Colors::Name::CardBackground},
};

} // namespace

Colors* Colors::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Colors>::create();
}

Colors::Colors(const Appearance& appearance) : appearance_(appearance)
{
    // Appearance stores its new isDark before it signals, so whoever rereads a colour on changed
    // gets the new variant.
    connect(&appearance, &Appearance::isDarkChanged, this, &Colors::changed);
}

QColor Colors::value(Name name, bool dark)
{
    // The checked at() throws std::out_of_range for Count, which is one past the last row.
    const auto& entry = table().at(std::size_t(name));
    return dark ? entry.dark : entry.light;
}

QColor Colors::value(const QString& name, bool dark)
{
    // The row number is cast back to Name, which again relies on table and enum having the same
    // order.
    for (std::size_t i = 0; i < table().size(); ++i) {
        if (name == QLatin1String(table()[i].name))
            return value(Name(i), dark);
    }
    // For example "blue" matches no row, is found here and becomes SystemBlue: #007AFF in light,
    // #0A84FF in dark.
    for (const auto& alias : aliases) {
        if (name == QLatin1String(alias.name))
            return value(alias.target, dark);
    }
    // A default QColor is invalid, which callers can tell from black with isValid().
    return {};
}

QStringList Colors::names()
{
    QStringList list;
    for (const auto& entry : table())
        list << QString::fromLatin1(entry.name);
    for (const auto& alias : aliases)
        list << QString::fromLatin1(alias.name);
    return list;
}

QColor Colors::named(const QString& name) const
{
    return value(name, appearance_.isDark());
}

QColor Colors::withOpacity(const QColor& color, qreal opacity)
{
    // Works on a copy, so the caller's colour keeps its alpha.
    QColor result = color;
    // The existing alpha is scaled, not replaced: secondaryLabel at 0.6 with opacity 0.5 ends at
    // 0.3. The clamp treats an opacity of 2 as 1, so the result is never more opaque than the
    // input.
    result.setAlphaF(float(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QColor Colors::color(Name name) const
{
    return value(name, appearance_.isDark());
}

} // namespace vexlo::ui
