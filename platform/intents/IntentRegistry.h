#pragma once
// The app's intents as the system's shortcuts and automation see them: each intent's declaration (name, title,
// parameters, whether it brings the app forward), the ready-made shortcuts over them, and the one that performs a
// run. What a run gives back is a value, a dialog and, for a picture, a transfer with its suggested file name.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexlo::intents {

/// One parameter of an intent, as given on a command line or over the bus: a text the performer reads.
struct IntentParameterDescription
{
    QString name;  ///< "workout", "target", "criteria"
    QString title; ///< the title people read: "Workout"
    /// What the text names: "workout" (a workout's UUID, or words that find one), "board" ("world" or
    /// "group:UUID"), "workoutType" (a stored kind, "Running"), "text".
    QString valueType;
    bool required = false;
    /// Asked when the value is missing, where the intent has such a question ("Which workout?").
    QString requestDialog;

    bool operator==(const IntentParameterDescription&) const = default;
};

struct IntentDescription
{
    QString name;  ///< the type name: "GetTodayStepsIntent"
    QString title; ///< "Get Today's Steps"
    bool opensApplication = false;
    /// "Get" and the parameter, "" for the default summary.
    QString parameterSummary;
    QList<IntentParameterDescription> parameters;
    /// What a run gives back, in words: "an integer and a dialog".
    QString result;

    const IntentParameterDescription* parameter(const QString& parameterName) const;
    bool operator==(const IntentDescription&) const = default;
};

/// A ready-made shortcut: an intent with its default values and the phrases that run it. Each phrase is a literal
/// followed by the application's name.
struct AppShortcut
{
    QString intent;
    QString shortTitle;
    QString systemImage;
    QStringList phraseLiterals;

    /// The phrases as spoken: each literal, then `applicationName`.
    QStringList phrases(const QString& applicationName) const;
    bool operator==(const AppShortcut&) const = default;
};

/// Data handed out by a run: a picture and the name to save it under.
struct IntentTransfer
{
    QString contentType; ///< "public.png"
    QByteArray data;
    QString suggestedFileName;

    bool operator==(const IntentTransfer&) const = default;
};

/// The end of one run: a value (JSON, null for none), a dialog and a transfer, or an error in the user's words.
struct IntentOutcome
{
    QJsonValue value;
    QString dialog;
    std::optional<IntentTransfer> transfer;
    /// Empty on success.
    QString error;

    bool succeeded() const { return error.isEmpty(); }
    static IntentOutcome failure(const QString& message);

    bool operator==(const IntentOutcome&) const = default;
    QJsonObject toJson() const;
    /// None for anything that is not an outcome of this form.
    static std::optional<IntentOutcome> fromJson(const QJsonObject& object);
};

using IntentArguments = QMap<QString, QString>;
using IntentCompletion = std::function<void(IntentOutcome)>;

/// A request to run one intent: its name and its arguments by parameter name.
struct IntentRequest
{
    QString name;
    IntentArguments arguments;

    bool operator==(const IntentRequest&) const = default;
    QJsonObject toJson() const;
    static std::optional<IntentRequest> fromJson(const QJsonObject& object);
};

/// Performs one intent. Called on the GUI thread; `done` is called once, on the GUI thread, perhaps later.
class IntentPerformer
{
public:
    virtual ~IntentPerformer() = default;
    virtual void perform(const IntentArguments& arguments, IntentCompletion done) = 0;
};

/// The declared intents and shortcuts, and who performs each intent in this process.
class IntentRegistry
{
public:
    IntentRegistry(QList<IntentDescription> intents, QList<AppShortcut> shortcuts);

    const QList<IntentDescription>& intents() const { return intents_; }
    const QList<AppShortcut>& shortcuts() const { return shortcuts_; }
    /// The intent of that name, compared without regard to case; none for an unknown one.
    const IntentDescription* find(const QString& name) const;

    /// Who performs `name` (a declared intent); the performer must outlive the registry's use.
    void setPerformer(const QString& name, IntentPerformer* performer);

    /// Checks the request against the declaration (a known intent, known parameters, required ones given) and
    /// hands it to the intent's performer; anything else ends at once in a failure that says what was wrong.
    void perform(const IntentRequest& request, const IntentCompletion& done) const;
    /// What is wrong with `request`, or "" when it may be performed.
    QString check(const IntentRequest& request) const;

    /// The list people read: every shortcut with its phrases, then every intent with its parameters.
    QString listText(const QString& applicationName) const;
    /// The same as JSON, for automation.
    QJsonObject listJson(const QString& applicationName) const;

private:
    QList<IntentDescription> intents_;
    QList<AppShortcut> shortcuts_;
    QMap<QString, IntentPerformer*> performers_; // by declared name
};

/// A file name fit to save a transfer under: control characters dropped, path separators and colons made
/// hyphens, at most `maximumLength` characters before `extension` (cut at a character, never inside a pair), never
/// empty nor a hidden name, and ending in `extension` once.
QString safeFileName(const QString& name, const QString& extension, qsizetype maximumLength = 120);

} // namespace vexlo::intents
