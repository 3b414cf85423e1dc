#include "app/presentation/PresentationHelpers.h"

#include "platform/core/LocaleFormat.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>

#include <cmath>

namespace vexlo::presentation {

TintPair temperatureColors(double c)
{
    if (c < 0)
        return {QStringLiteral("blue"), QStringLiteral("indigo")};
    if (c < 10)
        return {QStringLiteral("teal"), QStringLiteral("blue")};
    if (c < 20)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (c < 28)
        return {QStringLiteral("yellow"), QStringLiteral("green")};
    if (c < 35)
        return {QStringLiteral("orange"), QStringLiteral("yellow")};
    return {QStringLiteral("red"), QStringLiteral("orange")}; // also NaN, which fails every test
}

QString temperatureSymbol(double c)
{
    if (c < 10)
        return QStringLiteral("thermometer.low");
    if (c < 32)
        return QStringLiteral("thermometer.medium");
    return QStringLiteral("thermometer.high");
}

TintPair humidityColors(double h)
{
    if (h < 30)
        return {QStringLiteral("yellow"), QStringLiteral("orange")};
    if (h < 45)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (h < 60)
        return {QStringLiteral("teal"), QStringLiteral("cyan")};
    if (h < 80)
        return {QStringLiteral("blue"), QStringLiteral("teal")};
    return {QStringLiteral("indigo"), QStringLiteral("blue")};
}

QString compactStepText(qint64 count)
{
    if (count < 1)
        return {};
    if (count > 999)
        return QString::number(static_cast<qint64>(std::round(static_cast<double>(count) / 1000.0))) + QLatin1Char('K');
    return QString::number(count);
}

QString compactStepText(qint64 count, qint64 goal)
{
    if (goal <= 0 || count <= 999)
        return compactStepText(count);
    const qint64 rounded = static_cast<qint64>(std::round(static_cast<double>(count) / 1000.0)) * 1000;
    const bool met = count >= goal;
    if (met == (rounded >= goal))
        return compactStepText(count);
    // Hundreds, down for a missed day and up for a met one: either stays on the count's side of the goal.
    const qint64 hundreds = met ? (count + 99) / 100 : count / 100;
    return LocaleFormat::decimal(static_cast<double>(hundreds) / 10.0, 1) + QLatin1Char('K');
}

double screenWidthMetric(std::optional<double> width)
{
    if (!width)
        return 100;
    if (*width >= 428 && *width <= 500)
        return 130;
    if (*width >= 390 && *width < 428)
        return 110;
    return 80;
}

bool isSmallScreen(std::optional<double> height)
{
    return height && *height <= 667;
}

double displayCornerRadius(const QVariant& reading)
{
    bool ok = false;
    const double value = reading.isValid() && reading.canConvert<double>() ? reading.toDouble(&ok) : 0;
    const bool isNumber = ok && reading.typeId() != QMetaType::QString;
    return isNumber && value > 0 ? value : 32;
}

double distancePerStep(const QVariant& stepRecords)
{
    QJsonArray records;
    if (stepRecords.typeId() == QMetaType::QString || stepRecords.typeId() == QMetaType::QByteArray) {
        const QByteArray json =
            stepRecords.typeId() == QMetaType::QString ? stepRecords.toString().toUtf8() : stepRecords.toByteArray();
        records = QJsonDocument::fromJson(json).array();
    } else {
        records = QJsonArray::fromVariantList(stepRecords.toList());
    }
    double distance = 0;
    double steps = 0;
    for (const QJsonValue value : std::as_const(records)) {
        const QJsonObject record = value.toObject();
        const double count = record.value(QStringLiteral("stepCount")).toDouble();
        const double meters = record.value(QStringLiteral("distance")).toDouble();
        if (count > 0 && meters > 0) {
            distance += meters;
            steps += count;
        }
    }
    return steps > 0 ? distance / steps : 0.00076;
}

QString urlIdentity(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool isBrowsableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

namespace {
QWindow* firstWindow()
{
    const auto windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}
QStringList list(const TintPair& pair)
{
    return {pair.first, pair.second};
}
} // namespace

QStringList PresentationHelpers::temperatureColors(double celsius) const
{
    return list(presentation::temperatureColors(celsius));
}
QString PresentationHelpers::temperatureSymbol(double celsius) const
{
    return presentation::temperatureSymbol(celsius);
}
QStringList PresentationHelpers::humidityColors(double percent) const
{
    return list(presentation::humidityColors(percent));
}
QString PresentationHelpers::compactStepText(qint64 count) const
{
    return presentation::compactStepText(count);
}
double PresentationHelpers::screenWidthMetric() const
{
    QWindow* window = firstWindow();
    return presentation::screenWidthMetric(window ? std::optional<double>(window->width()) : std::nullopt);
}
bool PresentationHelpers::isSmallScreen() const
{
    QWindow* window = firstWindow();
    return presentation::isSmallScreen(window ? std::optional<double>(window->height()) : std::nullopt);
}
double PresentationHelpers::distancePerStep() const
{
    return presentation::distancePerStep(DefaultsSuite::appGroupOrStandard().value(QStringLiteral("stepRecords")));
}
QString PresentationHelpers::urlIdentity(const QUrl& url) const
{
    return presentation::urlIdentity(url);
}
bool PresentationHelpers::isBrowsableUrl(const QUrl& url) const
{
    return presentation::isBrowsableUrl(url);
}
bool PresentationHelpers::openInBrowser(const QUrl& url) const
{
    if (!presentation::isBrowsableUrl(url)) {
        Log::line(u"SafariView", QStringLiteral("refused to open a non-web address (scheme \"%1\")").arg(url.scheme()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
double PresentationHelpers::cornerRadius() const
{
    // Linux screens report no corner radius: the fallback.
    return presentation::displayCornerRadius({});
}

} // namespace vexlo::presentation
