#pragma once
// The coach's models as a test sets them: fixed models, a fixed private-cloud answer and a fixed language.
#include "app/coach/models/CoachModels.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vexlo::test {

class FakeCoachModels final : public CoachModels
{
public:
    FakeCoachModels() { privateCloudModel.kind = lm::LanguageModel::Kind::privateCloud; }

    lm::LanguageModel onDeviceModel;
    lm::LanguageModel privateCloudModel;
    bool privateCloudAvailable = false;
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);

    lm::LanguageModel onDevice() const override { return onDeviceModel; }
    lm::LanguageModel privateCloud() const override { return privateCloudModel; }
    bool isPrivateCloudAvailable() const override { return privateCloudAvailable; }
    /// Answers on a later turn of the event loop, as the app's check does.
    void checkPrivateCloudAvailable(std::function<void(bool)> answer) const override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [answer, available = privateCloudAvailable] { answer(available); },
            Qt::QueuedConnection);
    }
    QLocale appLocale() const override { return locale; }
};

} // namespace vexlo::test
