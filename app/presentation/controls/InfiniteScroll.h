#pragma once
// The endless row's offset bookkeeping: one copy of the items plus enough repeated items to fill the width,
// and an offset that jumps back or forward by one copy whenever it leaves the first copy.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// Repeated items after the measured copy: the visible width in average item widths, rounded half away from
/// zero, plus one; 1 before the copy is measured (or with no items).
int infiniteScrollExtraCount(double visibleWidth, double copyWidth, int itemCount);
/// The wrap of one scroll event: past one period back by a period, before 0 forward by one. A period of 0
/// never moves the offset by a non-zero amount.
double wrappedScrollOffset(double offset, double period);

/// The scroll state of an `InfiniteScrollView`: the QML row shows content at x = -contentOffset. Handed to the
/// caller once it is ready (`scrollViewReady`), so a screen can drive it (auto-scrolling bands of icons).
class InfiniteScrollCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Width of one copy of the items plus one spacing: the period of the loop.
    Q_PROPERTY(double period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(double contentOffset READ contentOffset WRITE setContentOffset NOTIFY contentOffsetChanged)
    /// Deceleration of a fling: the fraction of velocity kept per millisecond (the platform's fast rate).
    Q_PROPERTY(double decelerationRate READ decelerationRate WRITE setDecelerationRate NOTIFY decelerationRateChanged)

public:
    explicit InfiniteScrollCoordinator(QObject* parent = nullptr);
    double period() const { return period_; }
    void setPeriod(double period);
    double contentOffset() const { return offset_; }
    /// One scroll event: stores the offset, wraps it, then reports `scrolled`.
    void setContentOffset(double offset);
    Q_INVOKABLE void scrollBy(double dx) { setContentOffset(offset_ + dx); }
    double decelerationRate() const { return rate_; }
    void setDecelerationRate(double rate);

    /// Distance and duration (ms) of a fling at `velocity` points per second under the deceleration rate.
    Q_INVOKABLE double flingDistance(double velocity) const;
    Q_INVOKABLE int flingDuration() const;
    Q_INVOKABLE int extraCount(double visibleWidth, double copyWidth, int itemCount) const
    {
        return infiniteScrollExtraCount(visibleWidth, copyWidth, itemCount);
    }

Q_SIGNALS:
    void periodChanged();
    void contentOffsetChanged();
    void decelerationRateChanged();
    /// Every scroll event, after the wrap.
    void scrolled();

private:
    double period_ = 0;
    double offset_ = 0;
    double rate_ = 0.99;
};

} // namespace vexlo::presentation
