#pragma once
// The home-screen widget settings: which previews it shows in which rows, and the guide to the desktop's widget
// board (`vexlo-widgets`), where the widgets live on this desktop.
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

/// State of the home-screen widget settings sheet. It changes no setting: it explains and previews.
class HomeScreenWidgetSettingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// While true the preview cards jiggle; nothing on the screen turns it on.
    Q_PROPERTY(bool wiggle READ wiggle CONSTANT)
    /// Whether the guide on adding widgets covers the screen.
    Q_PROPERTY(bool showsGuide READ showsGuide NOTIFY showsGuideChanged)
    Q_PROPERTY(QString guideTitle READ guideTitle CONSTANT)
    Q_PROPERTY(QString guideIntro READ guideIntro CONSTANT)
    /// The guide's steps, in order.
    Q_PROPERTY(QStringList guideSteps READ guideSteps CONSTANT)
    /// The note under the guide's button: what keeps the widgets live here.
    Q_PROPERTY(QString refreshNoteTitle READ refreshNoteTitle CONSTANT)
    Q_PROPERTY(QString refreshNoteText READ refreshNoteText CONSTANT)
    /// The rows of previews, top to bottom: `{layout: PreviewLayout, containers: [names]}`.
    Q_PROPERTY(QVariantList previewRows READ previewRows CONSTANT)
    /// The highlight cards of the strip below the previews, as container names, in highlight order.
    Q_PROPERTY(QVariantList highlightContainers READ highlightContainerList CONSTANT)
public:
    /// A row of previews: two small cards side by side, one medium card, or one large card.
    enum PreviewLayout { Pair, Medium, Large };
    Q_ENUM(PreviewLayout)

    using QObject::QObject;

    /// The desktop's widget board, which hosts the widgets.
    static QString boardProgram() { return QStringLiteral("vexlo-widgets"); }

    bool wiggle() const { return false; }
    bool showsGuide() const { return showsGuide_; }
    static QString guideTitle();
    static QString guideIntro();
    static QStringList guideSteps();
    static QString refreshNoteTitle();
    static QString refreshNoteText();
    static QVariantList previewRows();
    static QStringList highlightContainers();
    static QVariantList highlightContainerList();

    Q_INVOKABLE void openHowToAddWidgets();
    Q_INVOKABLE void closeGuide();

Q_SIGNALS:
    void showsGuideChanged();

private:
    bool showsGuide_ = false;
};

} // namespace vexlo::preferences
