#pragma once
// What a SectionMenu shows: sections of entries, as the screens' models build them.
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// One entry: its text, an optional leading symbol, a checkmark when selected, and what choosing it hands back.
struct MenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(menuEntry)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool selected MEMBER selected)
    /// A QVariant: each menu hands back its own kind of key (a month key, a year, a mode's raw text).
    Q_PROPERTY(QVariant value MEMBER value)

public:
    QString text;
    QString symbol;
    bool selected = false;
    QVariant value;

    bool operator==(const MenuEntry&) const = default;
};

/// A section: an optional title over its entries.
struct MenuSection
{
    Q_GADGET
    QML_VALUE_TYPE(menuSection)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<vexlo::presentation::MenuEntry> items MEMBER items)

public:
    QString title;
    QList<MenuEntry> items;

    bool operator==(const MenuSection&) const = default;
};

} // namespace vexlo::presentation
