#pragma once
// The logic of the home share preview sheet: it renders the transparent and the photo image of the step figures
// it was opened with; the choices, the photo, the save and the share card are every share sheet's.
#include "app/home/share/HomeSharePresenter.h"
#include "app/home/share/HomeShareRendering.h"
#include "app/presentation/share/SharePreviewController.h"

#include <QDateTime>
#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::home {

class HomeShareController : public vexlo::presentation::SharePreviewController
{
    Q_OBJECT
    QML_ELEMENT

    // The figures the sheet was opened with; set them before `start`.
    Q_PROPERTY(PeriodKind periodKind READ periodKind WRITE setPeriodKind NOTIFY figuresChanged)
    Q_PROPERTY(QDateTime periodDate READ periodDate WRITE setPeriodDate NOTIFY figuresChanged)
    Q_PROPERTY(QDateTime periodEnd READ periodEnd WRITE setPeriodEnd NOTIFY figuresChanged)
    /// 0 total, 1 average (StepCountMode).
    Q_PROPERTY(int countMode READ countMode WRITE setCountMode NOTIFY figuresChanged)
    Q_PROPERTY(double stepCount READ stepCountValue WRITE setStepCountValue NOTIFY figuresChanged)
    Q_PROPERTY(double distanceKm READ distanceKm WRITE setDistanceKm NOTIFY figuresChanged)
    Q_PROPERTY(double calories READ calories WRITE setCalories NOTIFY figuresChanged)
    /// An integer, or null/undefined when there is no flights figure (a QVariant for that).
    Q_PROPERTY(QVariant flightsClimbed READ flightsClimbed WRITE setFlightsClimbed NOTIFY figuresChanged)
    /// 0 metric, 1 imperial (UnitSystem).
    Q_PROPERTY(int unitSystem READ unitSystem WRITE setUnitSystem NOTIFY figuresChanged)

    Q_PROPERTY(QString stepCountTitle READ stepCountTitleText NOTIFY figuresChanged)
    Q_PROPERTY(QString shareCardIdentifier READ shareCardIdentifierText NOTIFY figuresChanged)

public:
    enum class PeriodKind { Daily, Weekly, Monthly };
    Q_ENUM(PeriodKind)

    explicit HomeShareController(QObject* parent = nullptr);
    ~HomeShareController() override;

    const HomeShareFigures& figures() const { return figures_; }
    void setFigures(HomeShareFigures figures);

    PeriodKind periodKind() const;
    void setPeriodKind(PeriodKind kind);
    QDateTime periodDate() const { return figures_.period.date; }
    void setPeriodDate(const QDateTime& date);
    QDateTime periodEnd() const { return figures_.period.end; }
    void setPeriodEnd(const QDateTime& end);
    int countMode() const { return int(figures_.countMode); }
    void setCountMode(int mode);
    qint64 stepCount() const { return figures_.stepCount; }
    void setStepCount(qint64 steps);
    double stepCountValue() const { return double(figures_.stepCount); }
    void setStepCountValue(double steps) { setStepCount(qint64(steps)); }
    double distanceKm() const { return figures_.distanceKm; }
    void setDistanceKm(double km);
    double calories() const { return figures_.calories; }
    void setCalories(double calories);
    QVariant flightsClimbed() const;
    void setFlightsClimbed(const QVariant& flights);
    int unitSystem() const { return int(figures_.unitSystem); }
    void setUnitSystem(int system);

    QImage transparentImage() const { return transparentImage_; }
    QImage photoImage() const { return photoImage_; }
    QImage currentImage() const override;
    bool currentImageRendering() const override;
    QString stepCountTitleText() const { return stepCountTitle(figures_.stepCount); }
    QString shareCardIdentifierText() const { return shareCardIdentifier(figures_.period); }

    Q_INVOKABLE void refreshTransparentImage();
    Q_INVOKABLE void refreshPhotoImage();
    Q_INVOKABLE void saveToPhotos();

    /// The export views' inputs for the current figures and choices.
    QVariantMap transparentViewProperties() const;
    QVariantMap photoViewProperties(const QImage& background) const;

Q_SIGNALS:
    void figuresChanged();
    void transparentImageChanged();
    void photoImageChanged();

protected:
    std::optional<presentation::ShareCardContext::Card> shareCard(const QImage& image) const override;
    QString cardIdentifier() const override { return shareCardIdentifierText(); }
    void renderFirstImages() override { refreshTransparentImage(); }
    void appearanceChosen() override { refreshTransparentImage(); }
    void aspectRatioChosen() override { refreshPhotoImage(); }
    void userPhotoChosen() override { refreshPhotoImage(); }

private:
    QVariantMap commonViewProperties() const;
    void setTransparentImage(const QImage& image);
    void setPhotoImage(const QImage& image);

    HomeShareFigures figures_;
    QImage transparentImage_;
    QImage photoImage_;
    // Each refresh takes a new number; an answer for an older one is dropped, so the newest choice wins.
    quint64 transparentGeneration_ = 0;
    quint64 photoGeneration_ = 0;
    // The newest generation of each image that has answered; behind while it draws.
    quint64 transparentAnswered_ = 0;
    quint64 photoAnswered_ = 0;
};

} // namespace vexlo::home
