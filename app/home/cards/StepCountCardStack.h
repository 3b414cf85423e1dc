#pragma once
// The swipeable stack of step cards: which period a swipe leafs to, which swipes are refused (the future), how
// far the finger must travel, where the three layers stand, and the state of a swipe from the first move to the
// reset after a committed one.

#include "app/settings/SettingsEnums.h"
#include "platform/core/Timer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace vexlo {

namespace StepCountSwipe {

/// The cards follow the finger at three tenths of its travel.
inline constexpr double followFactor = 0.3;
/// Below this translation a move picks no neighbour.
inline constexpr double neighbourThreshold = 10;
/// From this translation a released swipe commits.
inline constexpr double commitThreshold = 50;
/// The card behind the top card rests at this scale.
inline constexpr double restingScale = 0.9;
/// After a committed swipe's animation the layers snap back this much later.
inline constexpr std::chrono::milliseconds resetDelay{250};

/// The period `step` (-1 previous, +1 next) away from `date`'s: the day, the start of the week (by
/// `weekStartsOn`) plus whole weeks, or the first instant of the month. `date` itself when none can be formed.
QDateTime adjacentPeriod(CalendarViewMode mode, const QDateTime& date, int step, const QString& weekStartsOn);
/// Whether `date` lies in a day, week or month after the one of `now`.
bool isFuturePeriod(CalendarViewMode mode, const QDateTime& date, const QDateTime& now, const QString& weekStartsOn);

/// Where the three cards stand for an offset: the previous card (uncovered by a swipe to the trailing edge),
/// the top card and the next card (sliding in from the trailing edge).
struct Layers
{
    double previousScale = restingScale;
    double previousOpacity = 0;
    double topOffset = 0;
    double topScale = 1;
    double nextOffset = 0;
    double nextOpacity = 0;

    bool operator==(const Layers&) const = default;
};
/// `containerWidth` of 1 or less counts as 1, so a collapsed container still gives finite values.
Layers layers(double dragOffset, double scale, double frontCardOpacity, double containerWidth);

/// What a released swipe does.
enum class Release { springBack, commitPrevious, commitNext };
Release release(double translation, bool nextIsFuture);

} // namespace StepCountSwipe

/// The stack's swipe state. The view reports the finger's translation; the stack moves the offsets, picks the
/// neighbour card's date and, when a swipe commits, asks the view to animate the layers out
/// (`animationRequested`), and on `animationFinished` hands the new date over (`dateCommitted`) and resets the
/// layers `resetDelay` later on the installed clock. Gestures are refused from the commit to the reset.
class StepCountCardStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The date whose period the top card shows (the home tab's selected date).
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    /// The width of the area that holds the stack.
    Q_PROPERTY(double containerWidth READ containerWidth WRITE setContainerWidth NOTIFY containerWidthChanged)
    Q_PROPERTY(double dragOffset READ dragOffset WRITE setDragOffset NOTIFY stateChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY stateChanged)
    Q_PROPERTY(double frontCardOpacity READ frontCardOpacity NOTIFY stateChanged)
    Q_PROPERTY(bool isDraggingEnabled READ isDraggingEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool mainCardAnimationEnabled READ mainCardAnimationEnabled NOTIFY stateChanged)
    /// The date whose period the neighbouring cards show.
    Q_PROPERTY(QDateTime neighbourDate READ neighbourDate NOTIFY neighbourDateChanged)
    // The layers for the current state.
    Q_PROPERTY(double previousScale READ previousScale NOTIFY stateChanged)
    Q_PROPERTY(double previousOpacity READ previousOpacity NOTIFY stateChanged)
    Q_PROPERTY(double topOffset READ topOffset NOTIFY stateChanged)
    Q_PROPERTY(double topScale READ topScale NOTIFY stateChanged)
    Q_PROPERTY(double nextOffset READ nextOffset NOTIFY stateChanged)
    Q_PROPERTY(double nextOpacity READ nextOpacity NOTIFY stateChanged)

public:
    explicit StepCountCardStack(QObject* parent = nullptr);
    ~StepCountCardStack() override;

    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    double containerWidth() const { return containerWidth_; }
    void setContainerWidth(double width);
    double dragOffset() const { return dragOffset_; }
    /// The view's animations write the offset and the scale as they run.
    void setDragOffset(double offset);
    double scale() const { return scale_; }
    void setScale(double scale);
    double frontCardOpacity() const { return frontCardOpacity_; }
    bool isDraggingEnabled() const { return isDraggingEnabled_; }
    bool mainCardAnimationEnabled() const { return mainCardAnimationEnabled_; }
    const QDateTime& neighbourDate() const { return neighbourDate_; }
    /// The width the layers are measured against.
    double layerWidth() const;

    StepCountSwipe::Layers layers() const;
    double previousScale() const { return layers().previousScale; }
    double previousOpacity() const { return layers().previousOpacity; }
    double topOffset() const { return layers().topOffset; }
    double topScale() const { return layers().topScale; }
    double nextOffset() const { return layers().nextOffset; }
    double nextOpacity() const { return layers().nextOpacity; }

    /// The finger moved: `translation` is its horizontal travel since the press.
    Q_INVOKABLE void dragChanged(double translation);
    /// The finger lifted after `translation`.
    Q_INVOKABLE void dragEnded(double translation);
    /// The animation that `animationRequested` asked for has run to its end.
    Q_INVOKABLE void animationFinished();

Q_SIGNALS:
    void selectedDateChanged();
    void containerWidthChanged();
    void stateChanged();
    void neighbourDateChanged();
    /// Animate `dragOffset` to `offset` and `scale` to `scale` with the default animation, then call
    /// `animationFinished` (for a commit; a spring back needs no answer).
    void animationRequested(double offset, double scale, bool commit);
    /// A swipe committed: the home tab drops its chart day at once.
    void commitStarted();
    /// The committed swipe's animation ended: the home tab moves to `date`.
    void dateCommitted(const QDateTime& date);

private:
    CalendarViewMode mode() const;
    QString weekStartsOn() const;
    void setNeighbourDate(const QDateTime& date);
    void commit(const QDateTime& target, bool towardsTrailingEdge);
    void reset();

    QDateTime selectedDate_;
    double containerWidth_ = 0;
    double dragOffset_ = 0;
    double scale_ = StepCountSwipe::restingScale;
    double frontCardOpacity_ = 1;
    bool isDraggingEnabled_ = true;
    bool mainCardAnimationEnabled_ = true;
    QDateTime neighbourDate_;
    bool neighbourSet_ = false;
    QDateTime pendingDate_;
    bool committing_ = false;
    Timer resetTimer_;
};

} // namespace vexlo
