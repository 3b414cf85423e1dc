/*
 * Keeps the step figures and draws them into two images, one transparent and one over the user's
 * photo, handing out whichever the chosen share mode asks for. A refresh takes a new generation
 * number, empties its image and gives the renderer a view URL with a property map; the answer
 * counts only while its number is still the newest. The figure setters emit figuresChanged but
 * start no render, so an image shows the figures as they stood when its refresh ran. The base
 * class drives the refreshes through the hooks overridden in the header.
 */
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
    // The context and the comment are both part of the lookup key, so a changed comment can miss
    // the existing translation.
    return QCoreApplication::translate("HomeShare", source, comment);
}

} // namespace

HomeShareController::HomeShareController(QObject* parent) : SharePreviewController(u"Home", parent) {}

HomeShareController::~HomeShareController()
{
    // Called here rather than left to the base destructor: by then this class's members are gone
    // and virtual calls no longer reach its overrides.
    stop();
}

void HomeShareController::setFigures(HomeShareFigures figures)
{
    // Replaces all figures at once with a single signal, and emits even if nothing differs.
    figures_ = std::move(figures);
    Q_EMIT figuresChanged();
}

HomeShareController::PeriodKind HomeShareController::periodKind() const
{
    // The cast relies on both enums listing day, week and month in the same order (0, 1, 2);
    // reordering one alone would silently swap periods. setPeriodKind relies on it too.
    return PeriodKind(int(figures_.period.kind));
}

void HomeShareController::setPeriodKind(PeriodKind kind)
{
    figures_.period.kind = HomeSharePeriod::Kind(int(kind));
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodDate(const QDateTime& date)
{
    figures_.period.date = date;
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodEnd(const QDateTime& end)
{
    figures_.period.end = end;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCountMode(int mode)
{
    // A number other than the average's falls back to total, so no value outside the enum is
    // stored.
    figures_.countMode = mode == int(StepCountMode::average) ? StepCountMode::average : StepCountMode::total;
    Q_EMIT figuresChanged();
}

void HomeShareController::setStepCount(qint64 steps)
{
    figures_.stepCount = steps;
    Q_EMIT figuresChanged();
}

void HomeShareController::setDistanceKm(double km)
{
    figures_.distanceKm = km;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCalories(double calories)
{
    figures_.calories = calories;
    Q_EMIT figuresChanged();
}

QVariant HomeShareController::flightsClimbed() const
{
    return figures_.flightsClimbed ? QVariant(*figures_.flightsClimbed) : QVariant();
}

void HomeShareController::setFlightsClimbed(const QVariant& flights)
{
    bool ok = false;
    const qint64 value = flights.toLongLong(&ok);
    // Undefined, null and values that don't convert ("abc") all clear the figure, while 0 is kept
    // as a real count.
    figures_.flightsClimbed =
        flights.isValid() && !flights.isNull() && ok ? std::optional<qint64>(value) : std::nullopt;
    Q_EMIT figuresChanged();
}

void HomeShareController::setUnitSystem(int system)
{
    figures_.unitSystem = system == int(UnitSystem::imperial) ? UnitSystem::imperial : UnitSystem::metric;
    Q_EMIT figuresChanged();
}

QImage HomeShareController::currentImage() const
{
    switch (chosenShareMode()) {
    case presentation::ShareMode::transparent:
        return transparentImage_;
    case presentation::ShareMode::photo:
        return photoImage_;
    case presentation::ShareMode::overlay:
    case presentation::ShareMode::frame:
        // These two modes have no image here: the result is a null image, and
        // currentImageRendering answers false for them.
        break;
    }
    return {};
}

bool HomeShareController::currentImageRendering() const
{
    switch (chosenShareMode()) {
    case presentation::ShareMode::transparent:
        // Before the first refresh both numbers are 0, so nothing is drawing. The first refresh
        // makes them 1 and 0, which reads as drawing until the answer sets the second to 1.
        return transparentAnswered_ != transparentGeneration_;
    case presentation::ShareMode::photo:
        return photoAnswered_ != photoGeneration_;
    case presentation::ShareMode::overlay:
    case presentation::ShareMode::frame:
        break;
    }
    return false;
}

void HomeShareController::refreshTransparentImage()
{
    // The number is raised before the image is emptied, because emptying calls stateChanged and
    // whoever asks then must already see a render under way.
    const quint64 generation = ++transparentGeneration_;
    setTransparentImage({});
    HomeShareImageRenderer* drawer = renderer();
    if (!drawer) {
        // With no renderer no answer will come, so the refresh counts as answered at once;
        // otherwise the image would read as drawing forever.
        transparentAnswered_ = generation;
        stateChanged();
        return;
    }
    QPointer<HomeShareController> self(this);
    drawer->render({transparentViewUrl, transparentViewProperties(), {}}, [self, generation](const QImage& image) {
        // The controller may be gone when the answer arrives, which leaves the QPointer null. With
        // refreshes 1 and 2 both under way, answer 1 finds generation 2 and is dropped.
        if (!self || generation != self->transparentGeneration_)
            return;
        // Marked as answered before the image is stored, since storing it may call stateChanged at
        // once.
        self->transparentAnswered_ = generation;
        self->setTransparentImage(image);
        // A render that drew nothing changes no image, yet a save waiting for it must hear of it.
        self->stateChanged();
    });
}

void HomeShareController::refreshPhotoImage()
{
    const quint64 generation = ++photoGeneration_;
    setPhotoImage({});
    // Without a user photo there is nothing to draw on, so the refresh ends like one without a
    // renderer: image empty, generation answered.
    HomeShareImageRenderer* drawer = hasUserPhoto() ? renderer() : nullptr;
    if (!drawer) {
        photoAnswered_ = generation;
        stateChanged();
        return;
    }
    const QImage background = backgroundPhoto(drawer->screenScale());
    QPointer<HomeShareController> self(this);
    // The aspect ratio goes in twice, as the canvas size and as a view property; both come from
    // the same choice and must agree.
    drawer->render(
        {photoViewUrl, photoViewProperties(background), presentation::mapAspectRatioCanvas(chosenAspectRatio())},
        [self, generation](const QImage& image) {
            if (!self || generation != self->photoGeneration_)
                return;
            self->photoAnswered_ = generation;
            self->setPhotoImage(image);
            self->stateChanged();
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
        {QStringLiteral("periodLabel"), sharePeriodLabel(figures_, Clock::now())},
        {QStringLiteral("stepCount"), figures_.stepCount},
        {QStringLiteral("distanceValue"), distanceText(figures_.distanceKm, figures_.unitSystem)},
        {QStringLiteral("distanceUnit"), distanceUnitText(figures_.unitSystem)},
        {QStringLiteral("caloriesValue"), caloriesText(figures_.calories)},
    };
    // Without a flights figure the key is left out altogether instead of being passed empty.
    if (const auto flights = flightsText(figures_.flightsClimbed))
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
    // cacheKey tells shared copies from separate images without comparing pixels: two null images
    // match, while two separate renders with equal pixels still count as a change.
    if (image.cacheKey() == transparentImage_.cacheKey())
        return;
    transparentImage_ = image;
    Q_EMIT transparentImageChanged();
    stateChanged();
}

void HomeShareController::setPhotoImage(const QImage& image)
{
    if (image.cacheKey() == photoImage_.cacheKey())
        return;
    photoImage_ = image;
    Q_EMIT photoImageChanged();
    stateChanged();
}

std::optional<presentation::ShareCardContext::Card> HomeShareController::shareCard(const QImage& image) const
{
    // The card's period label is worked out from the clock at each call, separately from the label
    // drawn into the image.
    return homeShareCard(figures_, image, Clock::now());
}

} // namespace vexlo::home
