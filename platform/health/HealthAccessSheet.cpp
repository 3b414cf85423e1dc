#include "platform/health/HealthAccessSheet.h"

#include "platform/core/MainThread.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::health {

QString accessSheetTypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::stepCount:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Steps");
    case ObjectType::distanceWalkingRunning:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Walking + Running Distance");
    case ObjectType::distanceCycling:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Cycling Distance");
    case ObjectType::distanceSwimming:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Swimming Distance");
    case ObjectType::distanceDownhillSnowSports:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Downhill Snow Sports Distance");
    case ObjectType::activeEnergyBurned:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Active Energy");
    case ObjectType::basalEnergyBurned:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Resting Energy");
    case ObjectType::flightsClimbed:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Flights Climbed");
    case ObjectType::heartRate:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Heart Rate");
    case ObjectType::walkingHeartRateAverage:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Walking Heart Rate Average");
    case ObjectType::walkingSpeed:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Walking Speed");
    case ObjectType::runningSpeed:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Running Speed");
    case ObjectType::cyclingSpeed:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Cycling Speed");
    case ObjectType::workoutEffortScore:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Workout Effort");
    case ObjectType::estimatedWorkoutEffortScore:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Estimated Workout Effort");
    case ObjectType::workout:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Workouts");
    case ObjectType::workoutRoute:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Workout Routes");
    case ObjectType::activitySummary:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Activity Summary");
    case ObjectType::activityMoveMode:
        //: Health data type in the health access sheet
        return QCoreApplication::translate("HealthAccessSheet", "Move Mode");
    }
    return typeName(type);
}

// The list of one section -----------------------------------------------------------------------------------

int HealthTypeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant HealthTypeListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != NameRole)
        return {};
    return names_[index.row()];
}

QHash<int, QByteArray> HealthTypeListModel::roleNames() const
{
    return {{NameRole, "name"}};
}

void HealthTypeListModel::setTypes(const TypeSet& types)
{
    QStringList names;
    for (ObjectType type : types)
        names << accessSheetTypeName(type);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    if (names == names_)
        return;
    const bool countChanges = names.size() != names_.size();
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

// The sheet -------------------------------------------------------------------------------------------------

HealthAccessSheet::HealthAccessSheet(QString applicationName, QObject* parent)
    : QObject(parent), applicationName_(std::move(applicationName)),
      //: Button of the health access sheet: give access
      question_(tr("Allow"),
                //: Button of the health access sheet: refuse access
                tr("Don't Allow"))
{
}

HealthAccessSheet::~HealthAccessSheet() = default;

void HealthAccessSheet::ask(const AccessRequest& request, std::function<void(bool)> answer)
{
    MainThread::dispatch([self = self_, request, answer = std::move(answer)]() mutable {
        if (self)
            self->show(request, std::move(answer));
    });
}

void HealthAccessSheet::show(const AccessRequest& request, std::function<void(bool)> answer)
{
    requests_.enqueue({request, std::move(answer)});
    if (requests_.size() == 1)
        showFirst();
}

void HealthAccessSheet::answer(bool allowed)
{
    question_.answer(allowed);
}

void HealthAccessSheet::answered(bool allowed)
{
    const Waiting answered = requests_.dequeue();
    showFirst();
    if (answered.answer)
        answered.answer(allowed);
}

void HealthAccessSheet::showFirst()
{
    const AccessRequest shown = requests_.isEmpty() ? AccessRequest{} : requests_.head().request;
    shareTypes_.setTypes(shown.share);
    readTypes_.setTypes(shown.read);
    if (!requests_.isEmpty()) {
        const QString message =
            shown.share.isEmpty()
                //: Text of the health access sheet when the app only asks to read; %1 is the app's name
                ? tr("“%1” would like to access your Health data.").arg(applicationName_)
                //: Text of the health access sheet when the app asks to read and to write; %1 is the app's name
                : tr("“%1” would like to access and update your Health data.").arg(applicationName_);
        question_.ask(title(), message, [this](bool allowed) { answered(allowed); });
    }
    Q_EMIT requestChanged();
}

QString HealthAccessSheet::title() const
{
    //: Title of the platform's sheet that asks for access to health data
    return tr("Health Access");
}

QString HealthAccessSheet::shareHeader() const
{
    if (!isShown() || requests_.head().request.share.isEmpty())
        return {};
    //: Header over the health data types the app would write; %1 is the app's name
    return tr("Allow “%1” to Write").arg(applicationName_);
}

QString HealthAccessSheet::readHeader() const
{
    if (!isShown() || requests_.head().request.read.isEmpty())
        return {};
    //: Header over the health data types the app would read; %1 is the app's name
    return tr("Allow “%1” to Read").arg(applicationName_);
}

} // namespace vexlo::health
