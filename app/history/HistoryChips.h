#pragma once
// The month and year chips of the history screen's compact header.
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::history {

/// A month: its key ("2025-03"), its chip's and its menu entry's texts, and whether it is the selected one.
struct MonthChip
{
    Q_GADGET
    QML_VALUE_TYPE(monthChip)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString chipText MEMBER chipText)
    Q_PROPERTY(QString menuText MEMBER menuText)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString key;
    QString chipText;
    QString menuText;
    bool selected = false;

    bool operator==(const MonthChip&) const = default;
};

/// A year's months, newest first, under the year's text.
struct YearChipGroup
{
    Q_GADGET
    QML_VALUE_TYPE(yearChipGroup)
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QList<vexlo::history::MonthChip> months MEMBER months)

public:
    int year = 0;
    QString text;
    QList<MonthChip> months;

    bool operator==(const YearChipGroup&) const = default;
};

/// A year, and whether it is the selected one.
struct YearChip
{
    Q_GADGET
    QML_VALUE_TYPE(yearChip)
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    int year = 0;
    QString text;
    bool selected = false;

    bool operator==(const YearChip&) const = default;
};

} // namespace vexlo::history
