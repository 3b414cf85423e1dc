#pragma once
// The comparison of a period's steps with an average: how many bars fill, ahead or behind, its colour and text.
#include "app/foundation/SaturatingMath.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace vexlo::home {

/// Bars filled in proportion to current ÷ average, cut toward zero and held between 0 and `totalBars`; none
/// when the average is 0 or less.
qint64 filledBarCount(qint64 currentSteps, qint64 averageSteps, qint64 totalBars);
/// Ahead when the current steps are at least the average (equal counts as ahead).
bool isAheadOfAverage(qint64 currentSteps, qint64 averageSteps);
/// "2,000 behind 8,000 average", "0 ahead of 8,000 average": the size of the difference and the average in the
/// locale's integer format.
QString comparisonSummary(qint64 currentSteps, qint64 averageSteps, const QLocale& locale = QLocale());
/// The theme's completed colour when ahead, its in-progress colour when behind; `preset` is the raw text of the
/// colour theme setting (an unknown text is the classic theme).
QColor comparisonColor(bool ahead, const QString& preset);

/// What `AverageStepComparisonView` shows for its inputs.
class AverageStepComparison : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Step counts reach QML as numbers (doubles hold every count a period can have); bar counts as ints.
    Q_PROPERTY(double currentSteps READ currentStepsNumber WRITE setCurrentStepsNumber NOTIFY inputsChanged)
    Q_PROPERTY(double averageSteps READ averageStepsNumber WRITE setAverageStepsNumber NOTIFY inputsChanged)
    Q_PROPERTY(int totalBars READ totalBarsNumber WRITE setTotalBarsNumber NOTIFY inputsChanged)
    /// The raw text of the colour theme setting ("classic").
    Q_PROPERTY(QString colorThemePreset READ colorThemePreset WRITE setColorThemePreset NOTIFY inputsChanged)
    Q_PROPERTY(int filledCount READ filledCountNumber NOTIFY inputsChanged)
    Q_PROPERTY(bool ahead READ ahead NOTIFY inputsChanged)
    Q_PROPERTY(QColor themeColor READ themeColor NOTIFY inputsChanged)
    /// "arrow.up.right" ahead, "arrow.down.right" behind.
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY inputsChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY inputsChanged)

public:
    using QObject::QObject;

    qint64 currentSteps() const { return currentSteps_; }
    void setCurrentSteps(qint64 value);
    qint64 averageSteps() const { return averageSteps_; }
    void setAverageSteps(qint64 value);
    qint64 totalBars() const { return totalBars_; }
    void setTotalBars(qint64 value);
    QString colorThemePreset() const { return colorThemePreset_; }
    void setColorThemePreset(const QString& value);

    qint64 filledCount() const { return filledBarCount(currentSteps_, averageSteps_, totalBars_); }

    double currentStepsNumber() const { return static_cast<double>(currentSteps_); }
    void setCurrentStepsNumber(double value) { setCurrentSteps(saturatingFromDouble(value)); }
    double averageStepsNumber() const { return static_cast<double>(averageSteps_); }
    void setAverageStepsNumber(double value) { setAverageSteps(saturatingFromDouble(value)); }
    int totalBarsNumber() const { return static_cast<int>(std::min<qint64>(totalBars_, 10000)); }
    void setTotalBarsNumber(int value) { setTotalBars(value); }
    int filledCountNumber() const { return static_cast<int>(std::min<qint64>(filledCount(), 10000)); }
    bool ahead() const { return isAheadOfAverage(currentSteps_, averageSteps_); }
    QColor themeColor() const { return comparisonColor(ahead(), colorThemePreset_); }
    QString symbolName() const;
    QString summaryText() const { return comparisonSummary(currentSteps_, averageSteps_); }

Q_SIGNALS:
    void inputsChanged();

private:
    qint64 currentSteps_ = 0;
    qint64 averageSteps_ = 0;
    qint64 totalBars_ = 20;
    QString colorThemePreset_ = QStringLiteral("classic");
};

} // namespace vexlo::home
