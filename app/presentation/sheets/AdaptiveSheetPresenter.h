#pragma once
// Which form a shared piece takes on which system and window: glass or its drawn fallback, sheet or full-screen
// cover, and the insets that go with them. Pure rules, so both paths are tested whatever the machine runs.
#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::presentation {

/// Whether a system of this major version has the glass material (SystemVersion::glassMajorVersion on).
bool usesGlass(int systemMajorVersion);

/// Top inset of a sheet's scrolling content: below the system close bar (24) or the drawn blur strip (80).
double adaptiveSheetTopPadding(int systemMajorVersion);

/// The horizontal size class of a window of this width in points: regular from 700 points (tablets, large
/// windows), compact below (phones in portrait, narrow windows).
enum class SizeClass { Compact, Regular };
SizeClass horizontalSizeClass(double windowWidth);

/// Exactly one of the two presentations holds the binding: the sheet when regular, the cover otherwise.
struct PresentationTargets
{
    Q_GADGET
    QML_VALUE_TYPE(presentationTargets)
    Q_PROPERTY(bool sheet MEMBER sheet)
    Q_PROPERTY(bool cover MEMBER cover)

public:
    bool sheet = false;
    bool cover = false;
    friend bool operator==(const PresentationTargets&, const PresentationTargets&) = default;
};
PresentationTargets adaptivePresentationTargets(bool isPresented, std::optional<SizeClass> sizeClass);
/// A sheet of a fixed height (a detent, > 0) is a sheet at every width: a phone shows it from the bottom edge,
/// never as a full-screen cover.
PresentationTargets adaptivePresentationTargets(bool isPresented, std::optional<SizeClass> sizeClass,
                                                double detentHeight);

/// Where a sheet of a fixed height sits in a window: centred and at most 540 wide in a regular width class, full
/// width along the bottom edge in a compact one; never taller than the window leaves room for (40 points of the
/// screen behind it stay in view).
QRectF detentSheetFrame(double windowWidth, double windowHeight, double detentHeight);

/// Width of a tall form sheet (540) on systems from 18 in a regular width class; none otherwise.
std::optional<double> tallFormSheetWidth(int systemMajorVersion, std::optional<SizeClass> sizeClass);

/// The coach's colours, top to bottom: blue, purple, pink, orange. Built once per process.
const QList<QColor>& coachGradientStops();

/// QML's view of these rules (singleton `AdaptiveSheetPresenter`); the system version comes from the toolkit's switch.
class AdaptiveSheetPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<QColor> coachGradientStops READ coachStops CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE bool usesGlass(int systemMajorVersion) const { return presentation::usesGlass(systemMajorVersion); }
    Q_INVOKABLE double sheetTopPadding(int systemMajorVersion) const
    {
        return adaptiveSheetTopPadding(systemMajorVersion);
    }
    Q_INVOKABLE bool isRegularWidth(double windowWidth) const
    {
        return horizontalSizeClass(windowWidth) == SizeClass::Regular;
    }
    /// Which of sheet and cover shows `isPresented` in a window of this width.
    Q_INVOKABLE vexlo::presentation::PresentationTargets presentationTargets(bool isPresented, double windowWidth) const
    {
        return adaptivePresentationTargets(isPresented, horizontalSizeClass(windowWidth));
    }
    /// The same for a sheet of a fixed height (0: none).
    Q_INVOKABLE vexlo::presentation::PresentationTargets detentPresentationTargets(bool isPresented, double windowWidth,
                                                                                   double detentHeight) const
    {
        return adaptivePresentationTargets(isPresented, horizontalSizeClass(windowWidth), detentHeight);
    }
    Q_INVOKABLE QRectF detentSheetFrame(double windowWidth, double windowHeight, double detentHeight) const
    {
        return presentation::detentSheetFrame(windowWidth, windowHeight, detentHeight);
    }
    /// 540 for a tall form sheet, or 0 when the sheet keeps its own size.
    Q_INVOKABLE double tallFormSheetWidth(int systemMajorVersion, double windowWidth) const;
    /// The ripple distorts only while 0 < elapsed < duration.
    Q_INVOKABLE bool rippleActive(double elapsed, double duration) const;
    QList<QColor> coachStops() const { return coachGradientStops(); }
};

} // namespace vexlo::presentation
