#include "app/shell/launch/RootTypesAhead.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>

namespace vexlo {

QUrl rootViewFile()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml"));
}

QList<QUrl> firstScreenFiles(bool onboardingCompleted)
{
    // The faces as the root view names them: it loads each by address, so its own types do not bring them.
    return {rootViewFile(),
            QUrl(onboardingCompleted ? QStringLiteral("qrc:/qt/qml/Vexlo/Shell/MainTabView.qml")
                                     : QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/OnboardingView.qml"))};
}

RootTypesAhead::RootTypesAhead(QQmlEngine& engine, const QList<QUrl>& files)
{
    for (const QUrl& file : files)
        components_.push_back(std::make_unique<QQmlComponent>(&engine, file, QQmlComponent::Asynchronous));
}

RootTypesAhead::~RootTypesAhead() = default;

void RootTypesAhead::answerLoader()
{
    // The engine's loader thread posts its calls for the GUI thread as plain user events (a plugin's engine setup,
    // a file's completion) and, for the setup, waits for them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
}

bool RootTypesAhead::ready() const
{
    return std::none_of(components_.begin(), components_.end(), [](const auto& c) { return c->isLoading(); });
}

QStringList RootTypesAhead::errors() const
{
    QStringList texts;
    for (const auto& component : components_) {
        for (const QQmlError& error : component->errors())
            texts << error.toString();
    }
    return texts;
}

} // namespace vexlo
