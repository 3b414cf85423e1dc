#pragma once
// What a SectionMenu lists: sections with an optional title, each of entries with an optional leading symbol and a
// checkmark on the selected one.
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// One entry; `value` is what the menu's `chosen` hands back.
struct SectionMenuItem
{
    Q_GADGET
    QML_VALUE_TYPE(sectionMenuItem)
    Q_PROPERTY(QString text MEMBER text)
    /// Empty for no symbol.
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString text;
    QString symbol;
    bool selected = false;
    QString value;

    bool operator==(const SectionMenuItem&) const = default;
};

struct SectionMenuSection
{
    Q_GADGET
    QML_VALUE_TYPE(sectionMenuSection)
    /// Empty for no title.
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<vexlo::presentation::SectionMenuItem> items MEMBER items)

public:
    QString title;
    QList<SectionMenuItem> items;

    bool operator==(const SectionMenuSection&) const = default;
};

} // namespace vexlo::presentation
