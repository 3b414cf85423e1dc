#pragma once
// The insights tab's state: the selected year, its snapshot (loaded off the GUI thread, a late answer for another
// year dropped), the selected personal record with its route, and every text of the page's cards.
#include "app/insights/InsightsFormat.h"
#include "app/insights/InsightsServices.h"
#include "app/insights/YearlyInsights.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vexlo {
class DataStore;
class SettingsManager;
class SerialQueue;
} // namespace vexlo

namespace vexlo::insights {

/// Every text of the insights page's cards but the records, as the page binds them (`InsightsModel.page`).
struct InsightsPage
{
    Q_GADGET
    QML_VALUE_TYPE(insightsPage)
    /// The steps section's header.
    Q_PROPERTY(QString stepsHeader MEMBER stepsHeader)
    /// The receipt's lines: the header, the year's steps, distance and calories ("-" before the screen appears) and the
    /// closing message.
    Q_PROPERTY(QString receiptHeader MEMBER receiptHeader)
    Q_PROPERTY(QString receiptSteps MEMBER receiptSteps)
    Q_PROPERTY(QString receiptDistance MEMBER receiptDistance)
    Q_PROPERTY(QString receiptCalories MEMBER receiptCalories)
    Q_PROPERTY(QString receiptTotal MEMBER receiptTotal)
    /// The ticket's and the recap's metric cards.
    Q_PROPERTY(QVariantList ticketCards MEMBER ticketCards)
    Q_PROPERTY(QVariantList recapCards MEMBER recapCards)
    /// The weekday chart: its bars `{name, fraction, best}`, title and verdict (rich text), and the weekday/weekend
    /// split.
    Q_PROPERTY(QVariantList weekdayBars MEMBER weekdayBars)
    Q_PROPERTY(QString weekdayTitle MEMBER weekdayTitle)
    Q_PROPERTY(QString weekdayVerdict MEMBER weekdayVerdict)
    Q_PROPERTY(double weekdayRatio MEMBER weekdayRatio)
    Q_PROPERTY(QString weekdayAvg MEMBER weekdayAvg)
    Q_PROPERTY(QString weekendAvg MEMBER weekendAvg)
    Q_PROPERTY(QString weekdayPercent MEMBER weekdayPercent)
    Q_PROPERTY(QString weekendPercent MEMBER weekendPercent)
    /// The yearly goal card's texts and figures, once the year is read (`hasGoal`); until then the card shows its
    /// placeholder header.
    Q_PROPERTY(bool hasGoal MEMBER hasGoal)
    Q_PROPERTY(QVariantMap goal MEMBER goal)
    Q_PROPERTY(QString goalPlaceholderHeader MEMBER goalPlaceholderHeader)
    /// The fun and impact sentences (rich text) and their four emoji.
    Q_PROPERTY(QString funSentence MEMBER funSentence)
    Q_PROPERTY(QString impactSentence MEMBER impactSentence)
    Q_PROPERTY(QStringList funEmoji MEMBER funEmoji)
    /// The workouts section: its header, the flight ticket's texts and the kinds' breakdown.
    Q_PROPERTY(QString workoutsHeader MEMBER workoutsHeader)
    Q_PROPERTY(QVariantMap ticket MEMBER ticket)
    Q_PROPERTY(QVariantMap breakdown MEMBER breakdown)
    /// The training clock: its rows `{name, cells, summary}`, from the locale's first weekday, the hour labels and the
    /// persona line.
    Q_PROPERTY(QVariantList clockRows MEMBER clockRows)
    Q_PROPERTY(QStringList clockAxis MEMBER clockAxis)
    Q_PROPERTY(QString persona MEMBER persona)
    /// The workouts' duration and distance sentences (rich text) and their emoji.
    Q_PROPERTY(QString workoutDurationSentence MEMBER workoutDurationSentence)
    Q_PROPERTY(QString workoutDistanceSentence MEMBER workoutDistanceSentence)
    Q_PROPERTY(QStringList workoutEmoji MEMBER workoutEmoji)
    /// The passport stamp and the sign-off.
    Q_PROPERTY(QString stampYear MEMBER stampYear)
    Q_PROPERTY(QString stampFooter MEMBER stampFooter)
    Q_PROPERTY(QString signOff MEMBER signOff)
    Q_PROPERTY(QString nextYear MEMBER nextYear)

public:
    QString stepsHeader;
    QString receiptHeader;
    QString receiptSteps;
    QString receiptDistance;
    QString receiptCalories;
    QString receiptTotal;
    QVariantList ticketCards;
    QVariantList recapCards;
    QVariantList weekdayBars;
    QString weekdayTitle;
    QString weekdayVerdict;
    double weekdayRatio = 0.5;
    QString weekdayAvg;
    QString weekendAvg;
    QString weekdayPercent;
    QString weekendPercent;
    bool hasGoal = false;
    QVariantMap goal;
    QString goalPlaceholderHeader;
    QString funSentence;
    QString impactSentence;
    QStringList funEmoji;
    QString workoutsHeader;
    QVariantMap ticket;
    QVariantMap breakdown;
    QVariantList clockRows;
    QStringList clockAxis;
    QString persona;
    QString workoutDurationSentence;
    QString workoutDistanceSentence;
    QStringList workoutEmoji;
    QString stampYear;
    QString stampFooter;
    QString signOff;
    QString nextYear;
};

class InsightsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(
        vexlo::insights::InsightsWorkouts* workouts READ workouts WRITE setWorkouts NOTIFY sourcesChanged REQUIRED)
    /// The view's theme for the mixed-style sentences.
    Q_PROPERTY(QColor secondaryColor MEMBER secondaryColor_ NOTIFY figuresChanged)
    Q_PROPERTY(double highlightSize MEMBER highlightSize_ NOTIFY figuresChanged)
    Q_PROPERTY(double titleSize MEMBER titleSize_ NOTIFY figuresChanged)
    /// The record card's map is drawn dark in the dark appearance.
    Q_PROPERTY(bool darkMaps READ darkMaps WRITE setDarkMaps NOTIFY highlightedChanged)

    Q_PROPERTY(int selectedYear READ selectedYear WRITE setSelectedYear NOTIFY selectedYearChanged)
    Q_PROPERTY(QString selectedYearText READ selectedYearText NOTIFY selectedYearChanged)
    Q_PROPERTY(QVariantList yearMenu READ yearMenu NOTIFY figuresChanged)
    Q_PROPERTY(bool didAppear READ didAppear WRITE setDidAppear NOTIFY didAppearChanged)
    Q_PROPERTY(bool hasFigures READ hasFigures NOTIFY figuresChanged)
    Q_PROPERTY(bool showsWorkouts READ showsWorkouts NOTIFY figuresChanged)
    Q_PROPERTY(bool showsTrainingClock READ showsTrainingClock NOTIFY figuresChanged)
    Q_PROPERTY(vexlo::insights::InsightsPage page READ page NOTIFY figuresChanged)
    Q_PROPERTY(QString selectedRecord READ selectedRecord WRITE setSelectedRecord NOTIFY selectedRecordChanged)
    Q_PROPERTY(QVariantList recordCards READ recordCards NOTIFY selectedRecordChanged)
    /// The record kinds in the order the two-row grid draws them (the first row's, then the second's): a list that
    /// stays, so a tile keeps the keyboard's focus when a pick redraws the cards.
    Q_PROPERTY(QStringList recordGridOrder READ recordGridOrder CONSTANT)
    Q_PROPERTY(QVariantMap highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(int comparisonYears READ comparisonYears WRITE setComparisonYears NOTIFY comparisonChanged)
    Q_PROPERTY(bool comparisonDistance READ comparisonDistance WRITE setComparisonDistance NOTIFY comparisonChanged)
    /// Bars of the years' totals (true) or lines of their months (false, the first look).
    Q_PROPERTY(bool comparisonBars READ comparisonBars WRITE setComparisonBars NOTIFY comparisonChanged)
    /// The selected bar's year as digits, "" for none; the selected month 1...12, 0 for none.
    Q_PROPERTY(QString selectedBarYear READ selectedBarYear WRITE setSelectedBarYear NOTIFY comparisonChanged)
    Q_PROPERTY(int selectedLineMonth READ selectedLineMonth WRITE setSelectedLineMonth NOTIFY comparisonChanged)
    Q_PROPERTY(QVariantMap comparison READ comparison NOTIFY comparisonChanged)

public:
    explicit InsightsModel(QObject* parent = nullptr);
    ~InsightsModel() override;

    QObject* dataStoreObject() const;
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const;
    void setSettingsObject(QObject* settings);
    InsightsWorkouts* workouts() const { return workouts_; }
    void setWorkouts(InsightsWorkouts* workouts);

    int selectedYear() const { return selectedYear_; }
    void setSelectedYear(int year);
    QString selectedYearText() const { return yearText(selectedYear_); }
    QVariantList yearMenu() const;
    bool didAppear() const { return didAppear_; }
    bool darkMaps() const { return darkMaps_; }
    void setDarkMaps(bool dark);
    void setDidAppear(bool appeared);
    bool hasFigures() const { return snapshot_.has_value(); }
    bool showsWorkouts() const;
    bool showsTrainingClock() const;
    /// Every text of the page's cards but the records.
    InsightsPage page() const;
    QString selectedRecord() const { return rawValue(selectedRecord_); }
    void setSelectedRecord(const QString& raw);
    QVariantList recordCards() const;
    static QStringList recordGridOrder();
    QVariantMap highlighted() const;
    int comparisonYears() const { return comparisonYears_; }
    void setComparisonYears(int years);
    bool comparisonDistance() const { return comparisonDistance_; }
    void setComparisonDistance(bool distance);
    bool comparisonBars() const { return comparisonBars_; }
    /// Switching clears both selections; the lines compare five years at most.
    void setComparisonBars(bool bars);
    const QString& selectedBarYear() const { return selectedBarYear_; }
    /// A tap on a bar: the same bar again clears it.
    void setSelectedBarYear(const QString& year);
    int selectedLineMonth() const { return selectedLineMonth_; }
    /// A tap on a month: the same month again clears it; outside 1...12 it is held there.
    void setSelectedLineMonth(int month);
    QVariantMap comparison() const;
    /// The text of a value mark of either comparison chart's vertical axis, for the metric on show.
    Q_INVOKABLE QString comparisonAxisLabel(double value) const;

    /// A key on the focused comparison chart: Left and Right select the bar (year) or the month before or after,
    /// Home and End the first or the last (from none, back starts at the last and on at the first); Space and
    /// Return drop the selection, or select the last when there is none. False for a key it leaves to the page.
    Q_INVOKABLE bool comparisonKeyPressed(int key);
    /// A key on the focused stepper of how many years are compared: the arrows one more (Up, Right) or fewer,
    /// Home one and End as many as the chart shows. False for a key it leaves to the page.
    Q_INVOKABLE bool comparisonYearsKeyPressed(int key);

    /// The screen came on screen: reload the year, ask for fresh workouts, remember the intro was seen.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    /// The calendar day changed: the current year's figures are reloaded, a past year's stay.
    Q_INVOKABLE void dayChanged();
    Q_INVOKABLE void load();

    /// The highlighted record's workout (for the detail screen).
    std::optional<WorkoutData> highlightedWorkout() const;
    /// The same as a value the shell's detail screen takes; undefined when there is none.
    Q_INVOKABLE QVariant workoutToOpen() const;
    /// The boarding pass's QR code of the product's web address, 120 pixels square, as a data address: white
    /// modules in the dark appearance, black in the light one, on `paper` (the ticket's colour as it shows);
    /// empty when it cannot be drawn.
    Q_INVOKABLE QString ticketQrCode(bool dark, const QColor& paper) const;
    /// The address the QR code holds.
    static QString productWebAddress();

Q_SIGNALS:
    void sourcesChanged();
    void selectedYearChanged();
    void didAppearChanged();
    void figuresChanged();
    void selectedRecordChanged();
    void highlightedChanged();
    void comparisonChanged();
    /// A snapshot was applied (for tests).
    void loaded();

private:
    /// The year's figures from `inputs`, off the GUI thread; applied when `generation` is still the newest load.
    void computeSnapshot(SnapshotInputs inputs, quint64 generation);
    UnitSystem unitSystem() const;
    QString html(const TextRuns& runs) const;
    // The page's sections, in the order it shows them.
    void fillStepFigures(const Snapshot& s, InsightsPage& page) const;
    void fillWeekdays(const Snapshot& s, InsightsPage& page) const;
    void fillYearlyGoal(const Snapshot& s, InsightsPage& page) const;
    void fillFunAndImpact(const Snapshot& s, InsightsPage& page) const;
    void fillWorkouts(const Snapshot& s, InsightsPage& page) const;
    void fillTrainingClockAndSignOff(const Snapshot& s, InsightsPage& page) const;
    void refreshRoute();
    void refreshComparison();
    void renderRouteMap();

    QPointer<DataStore> store_;
    QPointer<SettingsManager> settings_;
    QPointer<InsightsWorkouts> workouts_;
    std::unique_ptr<SerialQueue> queue_;
    QColor secondaryColor_{0x8E, 0x8E, 0x93};
    double highlightSize_ = 20;
    double titleSize_ = 28;
    int selectedYear_ = 0;
    QList<int> availableYears_;
    bool didAppear_ = false;
    bool darkMaps_ = false;
    std::optional<Snapshot> snapshot_;
    quint64 loadGeneration_ = 0;
    PersonalRecordType selectedRecord_ = PersonalRecordType::fastestPace;
    // The highlighted workout's route: the request it answers, what came back.
    std::optional<QUuid> routeFor_;
    bool isLoadingRoute_ = false;
    QList<std::pair<double, double>> route_;
    /// The map picture as a data address the view can show.
    QString routeMapUrl_;
    QList<QPointF> routePoints_;
    int comparisonYears_ = 3;
    bool comparisonDistance_ = false;
    bool comparisonBars_ = false;
    QString selectedBarYear_;
    int selectedLineMonth_ = 0;
    QList<int> displayedYears_;
    QMap<int, QList<StepDailyRecord>> comparisonRecords_;
    quint64 comparisonGeneration_ = 0;
};

} // namespace vexlo::insights
