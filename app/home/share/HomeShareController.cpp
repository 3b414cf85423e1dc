#include "app/home/share/HomeShareController.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QPointer>

namespace vexlo::home {
namespace {

const QUrl transparentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsTransparentShareExportView.qml"));
const QUrl photoViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsPhotoShareExportView.qml"));

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("HomeShare", source, comment);
}

} // namespace

HomeShareController::HomeShareController(QObject* parent) : SharePreviewController(u"Home", parent) {}

HomeShareController::~HomeShareController()
{
    stop();
}

void HomeShareController::setFigures(HomeShareFigures figures)
{
    m_figures = std::move(figures);
    Q_EMIT figuresChanged();
}

HomeShareController::PeriodKind HomeShareController::periodKind() const
{
    return PeriodKind(int(m_figures.period.kind));
}

void HomeShareController::setPeriodKind(PeriodKind kind)
{
    m_figures.period.kind = HomeSharePeriod::Kind(int(kind));
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodDate(const QDateTime& date)
{
    m_figures.period.date = date;
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodEnd(const QDateTime& end)
{
    m_figures.period.end = end;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCountMode(int mode)
{
    m_figures.countMode = mode == int(StepCountMode::average) ? StepCountMode::average : StepCountMode::total;
    Q_EMIT figuresChanged();
}

void HomeShareController::setStepCount(qint64 steps)
{
    m_figures.stepCount = steps;
    Q_EMIT figuresChanged();
}

void HomeShareController::setDistanceKm(double km)
{
    m_figures.distanceKm = km;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCalories(double calories)
{
    m_figures.calories = calories;
    Q_EMIT figuresChanged();
}

QVariant HomeShareController::flightsClimbed() const
{
    return m_figures.flightsClimbed ? QVariant(*m_figures.flightsClimbed) : QVariant();
}

void HomeShareController::setFlightsClimbed(const QVariant& flights)
{
    bool ok = false;
    const qint64 value = flights.toLongLong(&ok);
    m_figures.flightsClimbed =
        flights.isValid() && !flights.isNull() && ok ? std::optional<qint64>(value) : std::nullopt;
    Q_EMIT figuresChanged();
}

void HomeShareController::setUnitSystem(int system)
{
    m_figures.unitSystem = system == int(UnitSystem::imperial) ? UnitSystem::imperial : UnitSystem::metric;
    Q_EMIT figuresChanged();
}

QImage HomeShareController::currentImage() const
{
    switch (chosenShareMode()) {
    case presentation::ShareMode::transparent:
        return m_transparentImage;
    case presentation::ShareMode::photo:
        return m_photoImage;
    case presentation::ShareMode::overlay:
    case presentation::ShareMode::frame:
        break;
    }
    return {};
}

void HomeShareController::refreshTransparentImage()
{
    const quint64 generation = ++m_transparentGeneration;
    setTransparentImage({});
    HomeShareImageRenderer* drawer = renderer();
    if (!drawer)
        return;
    QPointer<HomeShareController> self(this);
    drawer->render({transparentViewUrl, transparentViewProperties(), {}}, [self, generation](const QImage& image) {
        if (!self || generation != self->m_transparentGeneration)
            return;
        self->setTransparentImage(image);
    });
}

void HomeShareController::refreshPhotoImage()
{
    const quint64 generation = ++m_photoGeneration;
    setPhotoImage({});
    if (!hasUserPhoto())
        return;
    HomeShareImageRenderer* drawer = renderer();
    if (!drawer)
        return;
    const QImage background = prepareBackgroundPhoto(userPhoto(), chosenAspectRatio(), drawer->screenScale());
    QPointer<HomeShareController> self(this);
    drawer->render(
        {photoViewUrl, photoViewProperties(background), presentation::mapAspectRatioCanvas(chosenAspectRatio())},
        [self, generation](const QImage& image) {
            if (!self || generation != self->m_photoGeneration)
                return;
            self->setPhotoImage(image);
        });
}

void HomeShareController::saveToPhotos()
{
    //: Alert message: home share saved
    saveCurrentImage(translated("Step summary saved to Photos.", "Alert message: home share saved"));
}

QVariantMap HomeShareController::commonViewProperties() const
{
    QVariantMap properties{
        {QStringLiteral("periodLabel"), sharePeriodLabel(m_figures, Clock::now())},
        {QStringLiteral("stepCount"), m_figures.stepCount},
        {QStringLiteral("distanceValue"), distanceText(m_figures.distanceKm, m_figures.unitSystem)},
        {QStringLiteral("distanceUnit"), distanceUnitText(m_figures.unitSystem)},
        {QStringLiteral("caloriesValue"), caloriesText(m_figures.calories)},
    };
    if (const auto flights = flightsText(m_figures.flightsClimbed))
        properties.insert(QStringLiteral("flightsValue"), *flights);
    return properties;
}

QVariantMap HomeShareController::transparentViewProperties() const
{
    QVariantMap properties = commonViewProperties();
    properties.insert(QStringLiteral("appearance"), int(chosenAppearance()));
    return properties;
}

QVariantMap HomeShareController::photoViewProperties(const QImage& background) const
{
    QVariantMap properties = commonViewProperties();
    properties.insert(QStringLiteral("backgroundPhoto"), background);
    properties.insert(QStringLiteral("aspectRatio"), int(chosenAspectRatio()));
    return properties;
}

void HomeShareController::setTransparentImage(const QImage& image)
{
    if (image.cacheKey() == m_transparentImage.cacheKey())
        return;
    m_transparentImage = image;
    Q_EMIT transparentImageChanged();
    stateChanged();
}

void HomeShareController::setPhotoImage(const QImage& image)
{
    if (image.cacheKey() == m_photoImage.cacheKey())
        return;
    m_photoImage = image;
    Q_EMIT photoImageChanged();
    stateChanged();
}

std::optional<presentation::ShareCardContext::Card> HomeShareController::shareCard(const QImage& image) const
{
    return homeShareCard(m_figures, image, Clock::now());
}

} // namespace vexlo::home
