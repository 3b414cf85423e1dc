#pragma once
// One table from the symbol names the screens use to glyphs of the Material Design icon font.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// Maps a symbol name ("figure.walk", "flame.fill") to its glyph. A name ending in ".fill" maps to the font's
/// filled form, the plain name to its outlined form where the font has one. QML reads it as `SymbolTable`;
/// views draw symbols with the `Symbol` item.
class SymbolTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The icon font's family name.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    struct Entry
    {
        const char* name;
        char32_t codepoint;
        const char* glyphName; ///< the icon font's own name for the glyph
        int rotation = 0;      ///< degrees clockwise the glyph is turned to match the name
    };

    explicit SymbolTable(QObject* parent) : QObject(parent) {}
    static SymbolTable* create(QQmlEngine*, QJSEngine*);

    /// Every entry, sorted by name.
    static std::span<const Entry> entries();
    static std::optional<char32_t> codepoint(QStringView name);

    QString fontFamily() const;
    /// The glyph text for `name`; "" for an unknown name, which is logged once ("[UI] unknown symbol <name>").
    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool contains(const QString& name) const;
    /// Degrees clockwise the glyph of `name` is drawn turned (0 for most).
    Q_INVOKABLE int rotation(const QString& name) const;
    Q_INVOKABLE QStringList names() const;
};

} // namespace vexlo::ui
