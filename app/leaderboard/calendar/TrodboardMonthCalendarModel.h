#pragma once
// The month calendar of daily winners: the shown month's grid of day tiles with each day's winner, the month
// steps, and the loads of the month's winners for the shown board and rank mode. An answer that no longer matches
// what the calendar shows (another month, board or rank mode) is dropped.

#include "app/leaderboard/screen/TrodboardListModel.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"

#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

/// The grid's cells: blanks before day 1 and after the last day, then the day tiles.
class TrodboardCalendarCellModel : public TrodboardListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The month calendar makes it")
public:
    enum Role {
        IsDayRole = Qt::UserRole + 1,
        DayRole,
        DateRole,
        HasWinnerRole,
        WinnerNameRole,
        WinnerInitialRole,
        WinnerAvatarRole,
        IsTodayRole,
        IsSelectedRole,
        IsFutureRole,
        IsLoadingRole,
        LabelRole
    };
    struct Cell
    {
        std::optional<QDateTime> date; ///< none for a blank
        std::optional<TrodboardMonthWinner> winner;
        QUrl avatar;
        bool isToday = false;
        bool isSelected = false;
        bool isFuture = false;
        bool isLoading = false;
        /// What assistive technology reads: the full date ("Saturday, March 8").
        QString label;
    };
    using TrodboardListModel::TrodboardListModel;

    void setCells(QList<Cell> cells) { updateAll(cells_, std::move(cells)); }
    const QList<Cell>& cells() const { return cells_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qsizetype size() const override { return cells_.size(); }
    QList<Cell> cells_;
};

/// The cells of a month's grid, blanks included, for the week's first day of the `weekStartsOn` setting: no
/// winners, each day marked today, selected or future against `now`.
QList<TrodboardCalendarCellModel::Cell> monthGrid(const QDateTime& month, const QDateTime& selected,
                                                  const QDateTime& now);
/// The weekday header's symbols, in the grid's column order (the week's first day of the `weekStartsOn` setting).
QStringList gridWeekdaySymbols();
/// "March 2025": the month a grid shows.
QString gridMonthTitle(const QDateTime& month);
/// False when the month after `month` lies after the month of `now`.
bool gridCanShowNextMonth(const QDateTime& month, const QDateTime& now);

class TrodboardMonthCalendarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::leaderboard::TrodboardScreenServices* services READ services WRITE setServices NOTIFY
                   servicesChanged REQUIRED)
    /// The day the leaderboard shows; the calendar follows it into its month.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime displayedMonth READ displayedMonth NOTIFY monthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY monthChanged)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY monthChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(vexlo::leaderboard::TrodboardCalendarCellModel* cells READ cells CONSTANT)

public:
    explicit TrodboardMonthCalendarModel(QObject* parent = nullptr);

    TrodboardScreenServices* services() const { return services_; }
    void setServices(TrodboardScreenServices* services);
    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    const QDateTime& displayedMonth() const { return displayedMonth_; }
    QString monthTitle() const;
    QStringList weekdaySymbols() const;
    bool canShowNextMonth() const;
    bool isLoading() const { return isLoading_; }
    TrodboardCalendarCellModel* cells() { return &cells_; }

    /// The empty cells before day 1 of the month, by the week's first day.
    static int leadingBlanks(QDate firstDay, bool weekStartsMonday);
    /// 28, 35 or 42 cells.
    static int cellCount(int days, int blanks);

    /// The calendar came on show: into the selected day's month, cached winners first, then a load.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

Q_SIGNALS:
    void servicesChanged();
    void selectedDateChanged();
    void monthChanged();
    void loadingChanged();

private:
    TrodboardManager* manager() const;
    void showMonth(const QDateTime& month);
    void load();
    void setWinners(const QList<TrodboardMonthWinner>& winners);
    void rebuild();
    void setLoading(bool loading);
    void boardChanged();

    QPointer<TrodboardScreenServices> services_;
    QDateTime selectedDate_;
    QDateTime displayedMonth_;
    QHash<QDate, TrodboardMonthWinner> winners_;
    bool isLoading_ = false;
    bool appeared_ = false;
    TrodboardCalendarCellModel cells_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace vexlo::leaderboard
