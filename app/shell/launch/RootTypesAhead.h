#pragma once
// The first screen's QML types (the imports, their plugins, every file it is made of) compile on the engine's
// loader thread while the GUI thread makes the stores and managers; the root view is made from them once both are
// done. The loader thread hands the GUI thread each plugin's engine setup and each file's completion, and waits for
// them: out of the event loop, the GUI thread runs those at each step of its own work.
#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class QQmlComponent;
class QQmlEngine;

namespace vexlo {

/// The root view's file.
QUrl rootViewFile();
/// The root view's file and the face it shows first: the onboarding's until it is finished, else the tabs'.
QList<QUrl> firstScreenFiles(bool onboardingCompleted);

class RootTypesAhead
{
public:
    /// Starts loading `files` on `engine`'s loader thread; the engine outlives this.
    RootTypesAhead(QQmlEngine& engine, const QList<QUrl>& files);
    ~RootTypesAhead();
    RootTypesAhead(const RootTypesAhead&) = delete;
    RootTypesAhead& operator=(const RootTypesAhead&) = delete;

    /// Runs on the GUI thread what the loader thread waits for there; returns at once when nothing waits.
    void answerLoader();
    /// Whether every file's types are compiled, or have failed to.
    bool ready() const;
    /// What failed to compile, once ready (a view made of those files reports the same).
    QStringList errors() const;

private:
    std::vector<std::unique_ptr<QQmlComponent>> components_;
};

} // namespace vexlo
