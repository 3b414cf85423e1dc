#include "app/preferences/goals/GoalSetting.h"

#include <QCoreApplication>

#include <array>

namespace vexlo::preferences {

namespace {

struct BandRow
{
    qint64 first;
    qint64 last;
    const char* symbol;
    const char* colorName;
    const char* title;
    const char* description;
};

const std::array<BandRow, 7> bands{{
    //: Goal milestone message for 1000-3000 steps
    {1000, 2999, "leaf", "green", QT_TRANSLATE_NOOP("GoalSettingView", "Getting Started! 🌱"),
     //: Goal description for 1000-3000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "Perfect for beginning your fitness journey")},
    //: Goal milestone message for 3000-5000 steps
    {3000, 4999, "bolt", "blue", QT_TRANSLATE_NOOP("GoalSettingView", "Building Momentum! 💪"),
     //: Goal description for 3000-5000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "You're building a sustainable routine")},
    //: Goal milestone message for 5000-8000 steps
    {5000, 7999, "star", "purple", QT_TRANSLATE_NOOP("GoalSettingView", "Good Daily Habit! ⭐"),
     //: Goal description for 5000-8000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "A healthy goal for most people")},
    //: Goal milestone message for 8000-10000 steps
    {8000, 9999, "paperplane", "orange", QT_TRANSLATE_NOOP("GoalSettingView", "Active Lifestyle! 🚀"),
     //: Goal description for 8000-10000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "You're staying quite active!")},
    //: Goal milestone message for 10000-13000 steps
    {10000, 12999, "target", "yellow", QT_TRANSLATE_NOOP("GoalSettingView", "Excellent Goal! 🎯"),
     //: Goal description for 10000-13000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "The classic 10K+ goal - fantastic!")},
    //: Goal milestone message for 13000-16000 steps
    {13000, 15999, "trophy", "pink", QT_TRANSLATE_NOOP("GoalSettingView", "High Achiever! 🏆"),
     //: Goal description for 13000-16000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "You're pushing yourself to new heights")},
    //: Goal milestone message for 16000-20000 steps
    {16000, 20000, "medal", "red", QT_TRANSLATE_NOOP("GoalSettingView", "Athletic Performance! 🥇"),
     //: Goal description for 16000-20000 steps
     QT_TRANSLATE_NOOP("GoalSettingView", "Training like a true athlete")},
}};

QString translated(const char* text)
{
    return QCoreApplication::translate("GoalSettingView", text);
}

} // namespace

QList<qint64> goalRange()
{
    QList<qint64> goals;
    for (qint64 goal = 1000; goal <= 20000; goal += 500)
        goals.append(goal);
    return goals;
}

GoalBand goalBand(qint64 goal)
{
    for (const BandRow& row : bands) {
        if (goal >= row.first && goal <= row.last)
            return {QString::fromLatin1(row.symbol), QString::fromLatin1(row.colorName), translated(row.title),
                    translated(row.description)};
    }
    //: Default goal milestone message
    const QString title = QCoreApplication::translate("GoalSettingView", "Keep Moving! 👟");
    //: Default goal description
    const QString description =
        QCoreApplication::translate("GoalSettingView", "Every step counts towards better health");
    return {QStringLiteral("figure.walk"), QStringLiteral("primary"), title, description};
}

QString estimatedDistanceText(qint64 goal, double kilometresPerStep, UnitSystem system)
{
    const double distance = distanceFromKilometers(system, static_cast<double>(goal) * kilometresPerStep);
    return QString::asprintf("%.2f %s", distance, qPrintable(distanceUnitName(system)));
}

} // namespace vexlo::preferences
