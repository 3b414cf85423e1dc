/*
 * Gives QML and C++ one set of named colours that follow the current appearance. A property read
 * goes through its accessor to the private color(), which asks the Appearance object for light or
 * dark and takes that side of the table row numbered by Name. Alias properties share the accessor
 * of the colour they stand for. When the appearance switches, a single signal serves as the
 * notification for all the properties. A new colour needs an enumerator, a table row at the same
 * position, an accessor and a property.
 */
#pragma once
// The semantic colours of the view framework and the app's shared colours, each with a light and a dark value.
#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough, since create only takes pointers to the engines.
class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

// Only a reference is held here, so the full type is needed in the source file alone, where its
// signal is connected.
class Appearance;

/// Colours for the current appearance (light or dark); every property changes together when it switches.
/// QML reads them as the singleton `Colors`, e.g. `color: Colors.secondaryLabel`.
class Colors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor label READ label NOTIFY changed)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY changed)
    Q_PROPERTY(QColor quaternaryLabel READ quaternaryLabel NOTIFY changed)
    Q_PROPERTY(QColor systemBackground READ systemBackground NOTIFY changed)
    Q_PROPERTY(QColor secondarySystemBackground READ secondarySystemBackground NOTIFY changed)
    Q_PROPERTY(QColor tertiarySystemBackground READ tertiarySystemBackground NOTIFY changed)
    Q_PROPERTY(QColor systemGroupedBackground READ systemGroupedBackground NOTIFY changed)
    Q_PROPERTY(QColor secondarySystemGroupedBackground READ secondarySystemGroupedBackground NOTIFY changed)
    Q_PROPERTY(QColor tertiarySystemGroupedBackground READ tertiarySystemGroupedBackground NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor opaqueSeparator READ opaqueSeparator NOTIFY changed)
    Q_PROPERTY(QColor systemFill READ systemFill NOTIFY changed)
    Q_PROPERTY(QColor secondarySystemFill READ secondarySystemFill NOTIFY changed)
    Q_PROPERTY(QColor tertiarySystemFill READ tertiarySystemFill NOTIFY changed)
    Q_PROPERTY(QColor quaternarySystemFill READ quaternarySystemFill NOTIFY changed)
    Q_PROPERTY(QColor systemRed READ systemRed NOTIFY changed)
    Q_PROPERTY(QColor systemOrange READ systemOrange NOTIFY changed)
    Q_PROPERTY(QColor systemYellow READ systemYellow NOTIFY changed)
    Q_PROPERTY(QColor systemGreen READ systemGreen NOTIFY changed)
    Q_PROPERTY(QColor systemMint READ systemMint NOTIFY changed)
    Q_PROPERTY(QColor systemTeal READ systemTeal NOTIFY changed)
    Q_PROPERTY(QColor systemCyan READ systemCyan NOTIFY changed)
    Q_PROPERTY(QColor systemBlue READ systemBlue NOTIFY changed)
    Q_PROPERTY(QColor systemIndigo READ systemIndigo NOTIFY changed)
    Q_PROPERTY(QColor systemPurple READ systemPurple NOTIFY changed)
    Q_PROPERTY(QColor systemPink READ systemPink NOTIFY changed)
    Q_PROPERTY(QColor systemBrown READ systemBrown NOTIFY changed)
    Q_PROPERTY(QColor systemGray READ systemGray NOTIFY changed)
    Q_PROPERTY(QColor systemGray2 READ systemGray2 NOTIFY changed)
    Q_PROPERTY(QColor systemGray3 READ systemGray3 NOTIFY changed)
    Q_PROPERTY(QColor systemGray4 READ systemGray4 NOTIFY changed)
    Q_PROPERTY(QColor systemGray5 READ systemGray5 NOTIFY changed)
    Q_PROPERTY(QColor systemGray6 READ systemGray6 NOTIFY changed)
    Q_PROPERTY(QColor accentOrange READ accentOrange NOTIFY changed)
    Q_PROPERTY(QColor appBackground READ appBackground NOTIFY changed)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed)
    // The plain colour names of the declarative toolkit and the app's other names for its colours.
    Q_PROPERTY(QColor primary READ label NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiaryLabel NOTIFY changed)
    Q_PROPERTY(QColor quaternary READ quaternaryLabel NOTIFY changed)
    Q_PROPERTY(QColor red READ systemRed NOTIFY changed)
    Q_PROPERTY(QColor orange READ systemOrange NOTIFY changed)
    Q_PROPERTY(QColor yellow READ systemYellow NOTIFY changed)
    Q_PROPERTY(QColor green READ systemGreen NOTIFY changed)
    Q_PROPERTY(QColor mint READ systemMint NOTIFY changed)
    Q_PROPERTY(QColor teal READ systemTeal NOTIFY changed)
    Q_PROPERTY(QColor cyan READ systemCyan NOTIFY changed)
    Q_PROPERTY(QColor blue READ systemBlue NOTIFY changed)
    Q_PROPERTY(QColor indigo READ systemIndigo NOTIFY changed)
    Q_PROPERTY(QColor purple READ systemPurple NOTIFY changed)
    Q_PROPERTY(QColor pink READ systemPink NOTIFY changed)
    Q_PROPERTY(QColor brown READ systemBrown NOTIFY changed)
    Q_PROPERTY(QColor gray READ systemGray NOTIFY changed)
    Q_PROPERTY(QColor brandOrange READ accentOrange NOTIFY changed)
    Q_PROPERTY(QColor appAccent READ accentOrange NOTIFY changed)
    Q_PROPERTY(QColor appBackgroundColor READ appBackground NOTIFY changed)
    Q_PROPERTY(QColor screenBackgroundColor READ appBackground NOTIFY changed)
    Q_PROPERTY(QColor adaptiveSurfaceColor READ cardBackground NOTIFY changed)

public:
    // The numbers matter: each enumerator is the index of its row in the table in Colors.cpp.
    // Insert or move one only together with its row, or the names after it will show their
    // neighbours' colours. Aliases get no enumerator.
    enum class Name {
        Label,
        // The label colours after the first keep one base colour per appearance and fade by alpha;
        // in light they go 153, 76, 46 out of 255.
        SecondaryLabel,
        TertiaryLabel,
        QuaternaryLabel,
        SystemBackground,
        SecondarySystemBackground,
        TertiarySystemBackground,
        // In light the three grouped backgrounds run grey, white, grey where the plain three run
        // white, grey, white. In dark both sets hold the same values.
        SystemGroupedBackground,
        SecondarySystemGroupedBackground,
        TertiarySystemGroupedBackground,
        // Translucent, so it takes on some of what lies beneath; OpaqueSeparator is solid and
        // looks the same over any content.
        Separator,
        OpaqueSeparator,
        // The fills are translucent and get weaker down the list: alpha 51, 41, 31, 20 in light
        // and 92, 82, 61, 46 in dark. They are stronger in dark at each step.
        SystemFill,
        SecondarySystemFill,
        TertiarySystemFill,
        QuaternarySystemFill,
        SystemRed,
        SystemOrange,
        SystemYellow,
        SystemGreen,
        SystemMint,
        SystemTeal,
        SystemCyan,
        SystemBlue,
        SystemIndigo,
        SystemPurple,
        SystemPink,
        SystemBrown,
        // The same value in both appearances, unlike the numbered greys after it.
        SystemGray,
        // From here to SystemGray6 the greys move away from the label colour: lighter step by step
        // in light, darker in dark. SystemGray6 ends at the values of SecondarySystemBackground.
        SystemGray2,
        SystemGray3,
        SystemGray4,
        SystemGray5,
        SystemGray6,
        // Identical in light and dark, so a switch of appearance leaves it as it is.
        AccentOrange,
        // In dark this is a grey of 0.102, about 26 of 255, and not the pure black of
        // SystemBackground.
        AppBackground,
        // Lighter than AppBackground in both appearances, so a card stands out from the screen:
        // white in light, 0.15 or about 38 of 255 in dark.
        CardBackground,
        // Not a colour but the number of them, 37, which sizes the table. It must stay last, and
        // value() throws if it is passed in.
        Count
    };

    /// Follows `appearance`, which must outlive it.
    explicit Colors(const Appearance& appearance);
    // The QML engine calls this to get the singleton, because the constructor needs an Appearance
    // and so the engine cannot build the object by itself.
    static Colors* create(QQmlEngine*, QJSEngine*);

    /// The value of `name` in the light or the dark appearance.
    static QColor value(Name name, bool dark);
    /// As above by the property name ("systemBlue", "accentOrange", or an alias like "blue"); invalid if unknown.
    static QColor value(const QString& name, bool dark);
    /// Every colour property name, aliases included.
    static QStringList names();

    /// The named colour for the current appearance; an invalid colour for an unknown name.
    Q_INVOKABLE QColor named(const QString& name) const;
    /// `color` with its alpha multiplied by `opacity` (the toolkit's `.opacity(x)` on a colour).
    Q_INVOKABLE static QColor withOpacity(const QColor& color, qreal opacity);

    // The accessors look the colour up on every call, so a result kept by the caller does not
    // follow a later switch. This one also serves the property `primary`, as the next three serve
    // `secondary`, `tertiary` and `quaternary`.
    QColor label() const { return color(Name::Label); }
    QColor secondaryLabel() const { return color(Name::SecondaryLabel); }
    QColor tertiaryLabel() const { return color(Name::TertiaryLabel); }
    QColor quaternaryLabel() const { return color(Name::QuaternaryLabel); }
    QColor systemBackground() const { return color(Name::SystemBackground); }
    QColor secondarySystemBackground() const { return color(Name::SecondarySystemBackground); }
    QColor tertiarySystemBackground() const { return color(Name::TertiarySystemBackground); }
    QColor systemGroupedBackground() const { return color(Name::SystemGroupedBackground); }
    QColor secondarySystemGroupedBackground() const { return color(Name::SecondarySystemGroupedBackground); }
    QColor tertiarySystemGroupedBackground() const { return color(Name::TertiarySystemGroupedBackground); }
    QColor separator() const { return color(Name::Separator); }
    QColor opaqueSeparator() const { return color(Name::OpaqueSeparator); }
    QColor systemFill() const { return color(Name::SystemFill); }
    QColor secondarySystemFill() const { return color(Name::SecondarySystemFill); }
    QColor tertiarySystemFill() const { return color(Name::TertiarySystemFill); }
    QColor quaternarySystemFill() const { return color(Name::QuaternarySystemFill); }
    // From here to systemGray, each accessor also backs the short property name without the
    // prefix: `red` reads systemRed.
    QColor systemRed() const { return color(Name::SystemRed); }
    QColor systemOrange() const { return color(Name::SystemOrange); }
    QColor systemYellow() const { return color(Name::SystemYellow); }
    QColor systemGreen() const { return color(Name::SystemGreen); }
    QColor systemMint() const { return color(Name::SystemMint); }
    QColor systemTeal() const { return color(Name::SystemTeal); }
    QColor systemCyan() const { return color(Name::SystemCyan); }
    QColor systemBlue() const { return color(Name::SystemBlue); }
    QColor systemIndigo() const { return color(Name::SystemIndigo); }
    QColor systemPurple() const { return color(Name::SystemPurple); }
    QColor systemPink() const { return color(Name::SystemPink); }
    QColor systemBrown() const { return color(Name::SystemBrown); }
    QColor systemGray() const { return color(Name::SystemGray); }
    // The numbered greys have no short alias; `gray` stands for systemGray alone.
    QColor systemGray2() const { return color(Name::SystemGray2); }
    QColor systemGray3() const { return color(Name::SystemGray3); }
    QColor systemGray4() const { return color(Name::SystemGray4); }
    QColor systemGray5() const { return color(Name::SystemGray5); }
    QColor systemGray6() const { return color(Name::SystemGray6); }
    // Read by three properties: accentOrange, brandOrange and appAccent.
    QColor accentOrange() const { return color(Name::AccentOrange); }
    // Also read by appBackgroundColor and screenBackgroundColor, so a change to this colour shows
    // under all three names.
    QColor appBackground() const { return color(Name::AppBackground); }
    // Also read by adaptiveSurfaceColor.
    QColor cardBackground() const { return color(Name::CardBackground); }

Q_SIGNALS:
    // Carries no value: bindings on the properties read them again when it fires. It is relayed
    // from Appearance::isDarkChanged, so a change of mode that leaves the outcome the same does
    // not emit it.
    void changed();

private:
    // The one step the accessors share; it adds the current appearance to the static lookup.
    QColor color(Name name) const;

    // Not owned, and read at each lookup, so it has to stay valid for as long as colours are asked
    // for.
    const Appearance& appearance_;
};

} // namespace vexlo::ui
