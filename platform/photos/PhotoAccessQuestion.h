#pragma once
// The add-only question of the desktop photo library, as the root view shows it: a title and two buttons. The
// library asks through its prompt (DesktopPhotoLibrary::setPermissionPrompt); the person's choice goes back
// through `answer`.
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace vexlo::photos {

class DesktopPhotoLibrary;

/// Up while the library waits for an answer. Lives on the GUI thread; QML reads the installed one as the
/// singleton `PhotoAccess`.
class PhotoAccessQuestion : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PhotoAccess)
    QML_SINGLETON
    Q_PROPERTY(bool isShown READ isShown NOTIFY questionChanged)
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    Q_PROPERTY(QString allowText READ allowText CONSTANT)
    Q_PROPERTY(QString denyText READ denyText CONSTANT)

public:
    explicit PhotoAccessQuestion(QObject* parent = nullptr);
    /// A question that goes while the library waits leaves it unanswered: nothing is stored.
    ~PhotoAccessQuestion() override;

    /// Becomes the question `library` asks and the instance QML reads.
    void install(DesktopPhotoLibrary& library);

    /// Shows the question for `applicationName` until `answer` is given.
    void ask(const QString& applicationName, std::function<void(bool allowed)> answer);
    /// The person's choice.
    Q_INVOKABLE void answer(bool allowed);

    bool isShown() const { return static_cast<bool>(answer_); }
    QString title() const;
    QString allowText() const;
    QString denyText() const;

    /// The installed question, for the QML engine.
    static PhotoAccessQuestion* create(QQmlEngine* engine, QJSEngine* scriptEngine);

Q_SIGNALS:
    void questionChanged();

private:
    QString applicationName_;
    std::function<void(bool)> answer_;
    DesktopPhotoLibrary* library_ = nullptr;
};

} // namespace vexlo::photos
