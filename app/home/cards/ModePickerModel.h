#pragma once
// The rows of the small mode pickers of the home tab: the calendar modes and the insight modes.
#include "app/home/HomeServices.h"
#include "platform/ui/Services.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::home {

/// One row a mode: its raw text, its title and a checkmark that shows (opacity 1) on the selected mode only, so
/// the titles stay aligned. A chosen row plays a selection haptic and reports its mode through `chosen`; the
/// owner stores it. The insight pickers then ask the home tab's services to reload every widget timeline, also
/// when the mode did not change, as the widgets show the insight too.
class ModePickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    /// What reloads the widgets after an insight pick; the calendar pickers, which reload nothing, hand in none.
    Q_PROPERTY(vexlo::HomeServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(Options options READ options WRITE setOptions NOTIFY optionsChanged)
    /// The raw text of the mode in force ("daily", "stepComparison").
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    /// The list's fixed width in points.
    Q_PROPERTY(qreal listWidth READ listWidth NOTIFY optionsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY optionsChanged)

public:
    enum Options {
        /// Day, Week, Month.
        CalendarModes,
        /// The dashboard's insight: Off, Average, Yearly Goal (the message has a line of its own there).
        DashboardInsightModes,
        /// The step card's insight line: Off, Message, Average, Yearly Goal.
        InsightLineModes
    };
    Q_ENUM(Options)
    enum Role { ModeRole = Qt::UserRole + 1, TitleRole, CheckmarkOpacityRole };

    explicit ModePickerModel(QObject* parent = nullptr);
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }

    HomeServices* services() const { return services_; }
    void setServices(HomeServices* services)
    {
        if (services == services_)
            return;
        services_ = services;
        Q_EMIT servicesChanged();
    }
    Options options() const { return options_; }
    void setOptions(Options options);
    QString selection() const { return selection_; }
    void setSelection(const QString& selection);
    qreal listWidth() const { return options_ == CalendarModes ? 200 : 220; }
    bool reloadsWidgetTimelines() const { return options_ != CalendarModes; }

    /// The raw texts of the rows, in order.
    QStringList modes() const { return modes_; }
    Q_INVOKABLE QString modeAt(int row) const;
    /// The title of a mode of these options, translated.
    static QString title(Options options, const QString& mode);

    /// A tap on a row: the haptic, then `chosen`, then (insight pickers) the widget reload. A row out of range
    /// does nothing.
    Q_INVOKABLE void choose(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void hapticsChanged();
    void servicesChanged();
    void optionsChanged();
    void selectionChanged();
    void chosen(const QString& mode);

private:
    QPointer<ui::Haptics> haptics_;
    QPointer<HomeServices> services_;
    Options options_ = CalendarModes;
    QString selection_;
    QStringList modes_;
};

} // namespace vexlo::home
