#pragma once
// The leaderboard's day picker: one month's grid of days in the weekday columns of the week's first day, the
// weekday header over it, and the month steps; no day after today can be picked, and no month after this one shown.

#include "app/leaderboard/calendar/TrodboardMonthCalendarModel.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

class TrodboardDatePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The picked day; the grid opens on its month.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY monthChanged)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY monthChanged)
    Q_PROPERTY(vexlo::leaderboard::TrodboardCalendarCellModel* cells READ cells CONSTANT)

public:
    explicit TrodboardDatePickerModel(QObject* parent = nullptr);

    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    QString monthTitle() const;
    QStringList weekdaySymbols() const;
    bool canShowNextMonth() const;
    TrodboardCalendarCellModel* cells() { return &cells_; }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

Q_SIGNALS:
    void selectedDateChanged();
    void monthChanged();

private:
    void showMonth(const QDateTime& month);
    void rebuild();

    QDateTime selectedDate_;
    QDateTime shownMonth_;
    bool hasMonth_ = false;
    TrodboardCalendarCellModel cells_;
};

} // namespace vexlo::leaderboard
