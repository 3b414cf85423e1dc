#pragma once
// Small shared answers of the presentation layer: weather tile colours and symbols, compact step texts,
// screen-size metrics, the display's corner radius, distance per step, URL identity, the system version switch.
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::presentation {

/// The platform's named tint colours, by name ("blue", "indigo", ...); QML resolves them through `Colors`.
using TintPair = QPair<QString, QString>;

TintPair temperatureColors(double celsius);
QString temperatureSymbol(double celsius);
TintPair humidityColors(double percent);

/// "" below 1, thousands rounded half away from zero with "K" above 999, else the plain count.
QString compactStepText(qint64 count);
/// `compactStepText` that keeps to its side of the day's `goal`: a figure that would round across the goal (8,569
/// of 9,000 as "9K", 9,341 of 9,300 as "9K") shows tenths instead, rounded towards the count's side ("8.5K",
/// "9.4K"), so a missed day and a met day never share a figure. A goal of 0 or less is no goal.
QString compactStepText(qint64 count, qint64 goal);

/// The home screen's size pick by the first window's width: 428..500 gives 130, 390..<428 110, else 80;
/// 100 when there is no window.
double screenWidthMetric(std::optional<double> firstWindowWidth);
/// True when the first window is at most 667 points high; false without a window.
bool isSmallScreen(std::optional<double> firstWindowHeight);
/// A positive number passes through; anything else (missing, not a number, <= 0) is 32.
double displayCornerRadius(const QVariant& reading);

/// Total distance over total steps of the stored days that have both, else 0.00076. `stepRecords` is the
/// stored value of "stepRecords": a list of records, or its JSON text.
double distancePerStep(const QVariant& stepRecords);

/// The identity of a URL for item-driven presentation: its absolute text.
QString urlIdentity(const QUrl& url);
/// True for the addresses the in-app browser opens (http and https with a host); others are refused.
bool isBrowsableUrl(const QUrl& url);

/// QML's view of the helpers above (singleton `PresentationHelpers`).
class PresentationHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double displayCornerRadius READ cornerRadius CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE QStringList temperatureColors(double celsius) const;
    Q_INVOKABLE QString temperatureSymbol(double celsius) const;
    Q_INVOKABLE QStringList humidityColors(double percent) const;
    Q_INVOKABLE QString compactStepText(qint64 count) const;
    Q_INVOKABLE double screenWidthMetric() const;
    Q_INVOKABLE bool isSmallScreen() const;
    Q_INVOKABLE double distancePerStep() const;
    Q_INVOKABLE QString urlIdentity(const QUrl& url) const;
    Q_INVOKABLE bool isBrowsableUrl(const QUrl& url) const;
    /// Hands a browsable address to the desktop's browser; false (and a log line) for any other.
    Q_INVOKABLE bool openInBrowser(const QUrl& url) const;
    double cornerRadius() const;
};

} // namespace vexlo::presentation
