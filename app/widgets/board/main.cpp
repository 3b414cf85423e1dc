// vexlo-widgets: the desktop's widget board over the app's widget kinds.
#include "app/settings/SettingsSuite.h"
#include "app/widgets/StepWidgetKinds.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/widgets/WidgetBoard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_WidgetBoardPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_Widgets_ChartsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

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

/// What the chart kinds read: the shared settings, the step days and the workout database of the app-group
/// container. Made before the kinds and kept until the board ends.
struct ChartSources
{
    vexlo::DefaultsSuite& suite = vexlo::settingsSuite();
    vexlo::widgets::charts::StoredStepDays days{suite};
    vexlo::WorkoutRepository repository{vexlo::WorkoutRepository::sharedContainer()};
    vexlo::widgets::charts::RepositoryWorkouts workouts{repository};
    vexlo::widgets::charts::ChartWidgetSources sources{suite, days, workouts};
};

/// Every kind the board offers, in gallery order; another library's kinds join with one `append` line.
vexlo::widgets::WidgetKinds makeKinds(ChartSources& charts)
{
    vexlo::widgets::WidgetKinds kinds;
    const auto append = [&kinds](vexlo::widgets::WidgetKinds more) {
        for (auto& kind : more)
            kinds.push_back(std::move(kind));
    };
    append(vexlo::widgets::makeStepWidgetKinds(charts.suite));
    append(vexlo::widgets::makeChartWidgetKinds(charts.sources));
    return kinds;
}

} // namespace

int main(int argc, char** argv)
{
    AppLinkOpener links;
    // Made on first use, after the board's application exists, and ended after it.
    std::unique_ptr<ChartSources> charts;
    return vexlo::widgets::runWidgetBoard(
        argc, argv,
        [&charts] {
            if (!charts)
                charts = std::make_unique<ChartSources>();
            return makeKinds(*charts);
        },
        links);
}
