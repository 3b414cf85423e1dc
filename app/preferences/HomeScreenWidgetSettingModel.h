#pragma once
// The home-screen widget settings: which previews it shows in which rows, and the help article's browser.
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

/// State of the home-screen widget settings sheet. It changes no setting: it explains, previews and links out.
class HomeScreenWidgetSettingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// While true the preview cards jiggle; nothing on the screen turns it on.
    Q_PROPERTY(bool wiggle READ wiggle CONSTANT)
    /// The page the in-app browser covers the screen with; empty while it is closed.
    Q_PROPERTY(QUrl safariURL READ safariURL NOTIFY safariURLChanged)
    Q_PROPERTY(bool browserOpen READ browserOpen NOTIFY safariURLChanged)
    /// The rows of previews, top to bottom: `{layout: "pair" | "medium" | "large", containers: [names]}`.
    Q_PROPERTY(QVariantList previewRows READ previewRows CONSTANT)
    /// The highlight cards of the strip below the previews, as container names, in highlight order.
    Q_PROPERTY(QVariantList highlightContainers READ highlightContainerList CONSTANT)
public:
    using QObject::QObject;

    /// The platform vendor's support article on adding widgets to the home screen.
    static QUrl helpArticle();

    bool wiggle() const { return false; }
    QUrl safariURL() const { return safariURL_; }
    bool browserOpen() const { return !safariURL_.isEmpty(); }
    static QVariantList previewRows();
    static QStringList highlightContainers();
    static QVariantList highlightContainerList();

    Q_INVOKABLE void openHowToAddWidgets();
    Q_INVOKABLE void closeBrowser();

Q_SIGNALS:
    void safariURLChanged();

private:
    QUrl safariURL_;
};

} // namespace vexlo::preferences
