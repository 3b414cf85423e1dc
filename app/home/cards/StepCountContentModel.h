#pragma once
// What the two step cards need beside their figures: the settings they draw with (calendar mode, colour theme),
// the sizes of a small and a regular screen, the texts of their controls, and the front card's goal
// celebration, which it installs as the store's progress hook.

#include "app/home/HomeServices.h"
#include "app/settings/SettingsEnums.h"
#include "app/settings/SettingsFollower.h"

#include "platform/ui/Services.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vexlo {

class DataStore;

namespace StepCountCardSizes {

/// clamp(0.09 x height, 36, 48) on a small screen, else clamp(0.13 x height, 48, 84).
double stepNumberSize(bool small, double height);
/// 6 on a small screen; else 16 while an insight mode is on and 32 when it is off.
double figuresSpacing(bool small, HomeInsightMode insightMode);
/// Around the figures block: 16 small, 32 regular.
double figuresPadding(bool small);
/// Above and below the card's column: 12 small, 24 regular.
double verticalPadding(bool small);
/// Between the big number and its label: 2 small, the default 8 regular.
double stepBlockSpacing(bool small);

} // namespace StepCountCardSizes

/// QML's side of a step card: settings, sizes and control texts for its face, and the celebration hook.
class StepCountContentModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    /// A DataStore (QML knows it only as an object).
    /// What the home tab asks above it (the watch link, the store rating prompt); none asks nothing.
    Q_PROPERTY(vexlo::HomeServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY dataStoreChanged)
    /// The settings whose changes redraw it (a SettingsManager), set by its view; none leaves it as it is until an
    /// input changes.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    /// The first window is at most 667 points high: the smaller fonts, paddings and spacings.
    Q_PROPERTY(bool smallScreen READ smallScreen WRITE setSmallScreen NOTIFY sizesChanged)
    /// "daily", "weekly" or "monthly"; writing it stores the setting.
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode WRITE setCalendarViewMode NOTIFY settingsChanged)
    Q_PROPERTY(double figuresSpacing READ figuresSpacing NOTIFY sizesChanged)
    Q_PROPERTY(double figuresPadding READ figuresPadding NOTIFY sizesChanged)
    Q_PROPERTY(double verticalPadding READ verticalPadding NOTIFY sizesChanged)
    Q_PROPERTY(double stepBlockSpacing READ stepBlockSpacing NOTIFY sizesChanged)
    /// Typography styles: the heading, the subtitle, and every figure text but the big number.
    Q_PROPERTY(int headingStyle READ headingStyle NOTIFY sizesChanged)
    Q_PROPERTY(int subtitleStyle READ subtitleStyle NOTIFY sizesChanged)
    Q_PROPERTY(int figureStyle READ figureStyle NOTIFY sizesChanged)
    /// The glow's colours of the colour theme in force.
    Q_PROPERTY(QColor inProgressColor READ inProgressColor NOTIFY settingsChanged)
    Q_PROPERTY(QColor completedColor READ completedColor NOTIFY settingsChanged)
    Q_PROPERTY(int currentStreakCount READ currentStreakCount NOTIFY streakChanged)
    /// "Current streak %lld days", the streak laurel's accessible name.
    Q_PROPERTY(QString streakAccessibleName READ streakAccessibleName NOTIFY streakChanged)
    /// "Share step summary".
    Q_PROPERTY(QString shareAccessibleName READ shareAccessibleName CONSTANT)
    /// Whether this model's celebration is the one the store calls.
    Q_PROPERTY(bool celebrationInstalled READ celebrationInstalled NOTIFY celebrationInstalledChanged)

public:
    explicit StepCountContentModel(QObject* parent = nullptr);
    ~StepCountContentModel() override;
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }

    DataStore* dataStore() const { return store_; }
    void setDataStore(DataStore* store);
    QObject* dataStoreObject() const;
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const { return settings_.manager(); }
    void setSettingsObject(QObject* settings);
    HomeServices* services() const { return services_; }
    void setServices(HomeServices* services)
    {
        if (services == services_)
            return;
        services_ = services;
        Q_EMIT servicesChanged();
    }
    bool smallScreen() const { return small_; }
    void setSmallScreen(bool small);
    QString calendarViewMode() const;
    void setCalendarViewMode(const QString& mode);

    double figuresSpacing() const;
    double figuresPadding() const { return StepCountCardSizes::figuresPadding(small_); }
    double verticalPadding() const { return StepCountCardSizes::verticalPadding(small_); }
    double stepBlockSpacing() const { return StepCountCardSizes::stepBlockSpacing(small_); }
    int headingStyle() const;
    int subtitleStyle() const;
    int figureStyle() const;
    Q_INVOKABLE double stepNumberSize(double height) const
    {
        return StepCountCardSizes::stepNumberSize(small_, height);
    }
    /// A step count as the big number shows it (grouped per locale); the spring passes fractions.
    Q_INVOKABLE QString stepsText(double steps) const;

    QColor inProgressColor() const;
    QColor completedColor() const;
    int currentStreakCount() const;
    QString streakAccessibleName() const;
    QString shareAccessibleName() const;

    /// Makes this card's celebration the store's progress hook (the last installer wins).
    Q_INVOKABLE void installCelebration();
    bool celebrationInstalled() const;
    /// The goal celebration: the ripple (`celebrated`), the store's celebration counter, a medium impact, and
    /// the review bookkeeping with a review asked for 3 s later when the rules allow it.
    void celebrate();

Q_SIGNALS:
    void hapticsChanged();
    void servicesChanged();
    void dataStoreChanged();
    void settingsManagerChanged();
    void sizesChanged();
    void settingsChanged();
    void streakChanged();
    void celebrationInstalledChanged();
    /// The day's goal was reached: ripple from the top centre.
    void celebrated();

private:
    /// The settings changed: the mode, the sizes and the colours read again.
    void settingsRead();

    QPointer<ui::Haptics> haptics_;
    QPointer<HomeServices> services_;
    QPointer<DataStore> store_;
    bool small_ = false;
    SettingsFollower settings_;
    QMetaObject::Connection streakConnection_;
    QMetaObject::Connection hookConnection_;
    bool installed_ = false;
};

} // namespace vexlo
