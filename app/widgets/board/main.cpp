// vexlo-widgets: the desktop's widget board over the app's widget kinds.
#include "app/widgets/StepWidgetKinds.h"
#include "platform/core/Log.h"
#include "platform/widgets/WidgetBoard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_WidgetBoardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)

namespace {

/// Hands a tapped widget's link to `vexlo LINK`, which passes it to the running app (or starts it).
class AppLinkOpener final : public vexlo::widgets::LinkOpener
{
public:
    void open(const QUrl& link) override
    {
        // Only the app's own links: a widget never opens anything else from here.
        if (link.scheme() != QLatin1String("vexlo"))
            return;
        const QString program = appProgram();
        if (program.isEmpty() || !QProcess::startDetached(program, {link.toString(QUrl::FullyEncoded)}))
            vexlo::Log::line(u"Widgets", QStringLiteral("cannot hand %1 to the app").arg(link.toString()));
    }

private:
    /// Beside this program once installed, or in the build tree's shell directory.
    static QString appProgram()
    {
        const QDir here(QCoreApplication::applicationDirPath());
        for (const QString& candidate :
             {here.filePath(QStringLiteral("vexlo")), here.filePath(QStringLiteral("../shell/vexlo"))}) {
            if (QFileInfo(candidate).isExecutable())
                return QFileInfo(candidate).canonicalFilePath();
        }
        return QStandardPaths::findExecutable(QStringLiteral("vexlo"));
    }
};

/// Every kind the board offers, in gallery order; another library's kinds join with one `append` line.
vexlo::widgets::WidgetKinds makeKinds()
{
    vexlo::widgets::WidgetKinds kinds;
    const auto append = [&kinds](vexlo::widgets::WidgetKinds more) {
        for (auto& kind : more)
            kinds.push_back(std::move(kind));
    };
    append(vexlo::widgets::makeStepWidgetKinds());
    return kinds;
}

} // namespace

int main(int argc, char** argv)
{
    AppLinkOpener links;
    return vexlo::widgets::runWidgetBoard(argc, argv, makeKinds, links);
}
