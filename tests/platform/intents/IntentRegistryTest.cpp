// The declared intents: checking a request against its declaration, handing it to its performer, the coded
// form of requests and outcomes that travels between launches, and the file names a picture is saved under.
#include "platform/intents/IntentRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace vexlo::intents;

namespace {

// Three shapes of declaration: a required parameter with its own question, an optional parameter
// on an intent that opens the application, and an intent with no parameters. Only the last has a
// shortcut, with two phrases whose final space is where the application name is joined on.
IntentRegistry sampleRegistry()
{
    return IntentRegistry(
        {
            {QStringLiteral("GetThingIntent"),
             QStringLiteral("Get Thing"),
             false,
             {},
             {{QStringLiteral("thing"), QStringLiteral("Thing"), QStringLiteral("text"), true,
               QStringLiteral("Which thing?")}},
             QStringLiteral("a thing")},
            {QStringLiteral("OpenPlaceIntent"),
             QStringLiteral("Open Place"),
             true,
             {},
             {{QStringLiteral("kind"), QStringLiteral("Kind"), QStringLiteral("text"), false, {}}},
             QStringLiteral("nothing")},
            {QStringLiteral("PlainIntent"), QStringLiteral("Plain"), false, {}, {}, QStringLiteral("nothing")},
        },
        {{QStringLiteral("PlainIntent"),
          QStringLiteral("Plain"),
          QStringLiteral("figure.walk"),
          {QStringLiteral("Do it in "), QStringLiteral("Run it with ")}}});
}

// Keeps the arguments it gets and answers before perform returns, so tests can look at the outcome
// straight away without an event loop.
class RecordingPerformer final : public IntentPerformer
{
public:
    void perform(const IntentArguments& arguments, IntentCompletion done) override
    {
        received.push_back(arguments);
        IntentOutcome outcome;
        outcome.dialog = QStringLiteral("done");
        done(outcome);
    }
    std::vector<IntentArguments> received;
};

} // namespace

TEST(IntentRegistry, ChecksEachRequestAgainstItsDeclaration)
{
    const IntentRegistry registry = sampleRegistry();
    struct Case
    {
        const char* what;
        IntentRequest request;
        // Empty when the request is well formed. The rows write {} for this, since a null QString
        // equals an empty one.
        QString problem;
    };
    // Names of intents match in any case, and a required value made only of spaces counts as
    // missing. A missing value is answered with the parameter's own question plus the option to
    // give, so "Which thing?" becomes "Which thing? (give --thing)". An intent without parameters
    // has its own message, which does not name the one that was sent.
    const Case cases[] = {
        {"well formed", {"GetThingIntent", {{"thing", "lamp"}}}, {}},
        {"name in another case", {"getthingintent", {{"thing", "lamp"}}}, {}},
        {"optional parameter left out", {"OpenPlaceIntent", {}}, {}},
        {"unknown intent", {"NoSuchIntent", {}}, QStringLiteral("There is no intent named \u201cNoSuchIntent\u201d.")},
        {"unknown parameter",
         {"GetThingIntent", {{"thing", "lamp"}, {"colour", "red"}}},
         QStringLiteral("GetThingIntent has no parameter \u201ccolour\u201d.")},
        {"parameter for an intent that takes none",
         {"PlainIntent", {{"x", "1"}}},
         QStringLiteral("PlainIntent takes no parameters.")},
        {"required parameter missing", {"GetThingIntent", {}}, QStringLiteral("Which thing? (give --thing)")},
        {"required parameter blank",
         {"GetThingIntent", {{"thing", "  "}}},
         QStringLiteral("Which thing? (give --thing)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(registry.check(c.request), c.problem);
    }
}

TEST(IntentRegistry, HandsAWellFormedRequestToItsPerformerAndAnswersOthersAtOnce)
{
    IntentRegistry registry = sampleRegistry();
    RecordingPerformer performer;
    // Registered in lower case and requested below as GetThingIntent, so the performer is found
    // whatever the case.
    registry.setPerformer(QStringLiteral("getthingintent"), &performer);

    std::vector<IntentOutcome> outcomes;
    // Takes the outcomes in the order they arrive. As each request here is answered during the
    // call, index 0, 1 and 2 below stand for the first, second and third request.
    const auto collect = [&](IntentOutcome outcome) { outcomes.push_back(std::move(outcome)); };
    registry.perform({QStringLiteral("GetThingIntent"), {{QStringLiteral("thing"), QStringLiteral("lamp")}}}, collect);
    registry.perform({QStringLiteral("GetThingIntent"), {}}, collect);
    registry.perform({QStringLiteral("PlainIntent"), {}}, collect);

    // Just one of the three requests got this far: the one without its parameter was stopped by
    // the check and never reached the performer.
    ASSERT_EQ(performer.received.size(), 1u);
    EXPECT_EQ(performer.received[0].value(QStringLiteral("thing")), QStringLiteral("lamp"));
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].dialog, QStringLiteral("done"));
    EXPECT_TRUE(outcomes[0].succeeded());
    EXPECT_EQ(outcomes[1].error, QStringLiteral("Which thing? (give --thing)"));
    // Declared, but nobody here performs it.
    EXPECT_EQ(outcomes[2].error, QStringLiteral("Vexlo cannot perform PlainIntent now."));
}

TEST(IntentRegistry, OutcomesAndRequestsTravelAsJsonUnchanged)
{
    IntentOutcome picture;
    picture.value = QJsonObject{{QStringLiteral("id"), QStringLiteral("workout-1")}};
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end after 8 of the 10 bytes. With a first byte outside ASCII as well, the picture survives
    // only if its bytes are coded for JSON and not passed as text.
    picture.transfer = IntentTransfer{QStringLiteral("public.png"), QByteArray("\x89PNG\r\n\x1a\n\0\1", 10),
                                      QStringLiteral("Run 5-1.png")};
    IntentOutcome count;
    // A bare number, to show that a value need not be an object and keeps its type.
    count.value = 12345;
    count.dialog = QStringLiteral("You have 12,345 steps today");
    // A picture without a dialog, a number with one, a failure, and an outcome with nothing set,
    // which must also come back as a valid outcome.
    const IntentOutcome outcomes[] = {picture, count, IntentOutcome::failure(QStringLiteral("Gone.")), IntentOutcome{}};
    for (const IntentOutcome& outcome : outcomes) {
        // Goes through the actual bytes, not just the JSON object, so that anything lost in
        // writing or parsing shows up.
        const QByteArray wire = QJsonDocument(outcome.toJson()).toJson(QJsonDocument::Compact);
        SCOPED_TRACE(wire.toStdString());
        const auto decoded = IntentOutcome::fromJson(QJsonDocument::fromJson(wire).object());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, outcome);
    }

    // The sample registry does not declare this intent: coding a request does not check it against
    // declarations. The accented letter covers text outside ASCII.
    const IntentRequest request{QStringLiteral("GetWorkoutIntent"),
                                {{QStringLiteral("workout"), QStringLiteral("morning run \u00e9")}}};
    // fromJson gives an optional, and an empty one is unequal to the request, so a failed decoding
    // fails here too.
    EXPECT_EQ(IntentRequest::fromJson(request.toJson()), request);
}

TEST(IntentRegistry, RejectsCodedFormsOfAnotherShape)
{
    // An error must be a text that is not empty, and an outcome without an error must have a
    // dialog, even an empty one. The last two rows do have a dialog, so it is the transfer, with
    // data that does not decode or is no text, that makes the whole outcome invalid.
    const char* outcomes[] = {
        R"({"error": ""})",
        R"({"error": 3})",
        R"({"value": 1})",
        R"({"dialog": "", "transfer": {"data": "***"}})",
        R"({"dialog": "", "transfer": {"data": 5}})",
    };
    for (const char* text : outcomes) {
        SCOPED_TRACE(text);
        // These texts must stay valid JSON. A slip in one would parse to an empty object, and the
        // row would no longer test the shape it was written for.
        EXPECT_FALSE(IntentOutcome::fromJson(QJsonDocument::fromJson(text).object()));
    }
    // A request needs a name, and its arguments must be an object whose values are texts: the
    // number 1 is refused, not converted.
    const char* requests[] = {
        R"({"arguments": {}})",
        R"({"name": "X", "arguments": {"a": 1}})",
        R"({"name": "X", "arguments": ["a"]})",
    };
    for (const char* text : requests) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IntentRequest::fromJson(QJsonDocument::fromJson(text).object()));
    }
}

TEST(IntentRegistry, ListsEveryShortcutPhraseWithTheApplicationNameLast)
{
    const IntentRegistry registry = sampleRegistry();
    // Each phrase is stored as its beginning only: "Do it in " and "Vexlo" give "Do it in Vexlo".
    EXPECT_EQ(registry.shortcuts().front().phrases(QStringLiteral("Vexlo")),
              (QStringList{QStringLiteral("Do it in Vexlo"), QStringLiteral("Run it with Vexlo")}));
    const QString text = registry.listText(QStringLiteral("Vexlo"));
    EXPECT_TRUE(text.contains(QStringLiteral("\u201cDo it in Vexlo\u201d")));
    EXPECT_TRUE(text.contains(QStringLiteral("\u201cRun it with Vexlo\u201d")));
    // The spaces are part of what is checked: two before an intent, four before its parameters.
    // The note about opening comes from the true in the declaration of OpenPlaceIntent.
    EXPECT_TRUE(text.contains(QStringLiteral("  OpenPlaceIntent  Open Place  (opens Vexlo)")));
    EXPECT_TRUE(text.contains(QStringLiteral("    --thing TEXT  Thing (required)")));
    EXPECT_TRUE(text.contains(QStringLiteral("    --kind TEXT  Kind (optional)")));

    const QJsonObject json = registry.listJson(QStringLiteral("Vexlo"));
    // Intents without a shortcut are listed as well; the shortcuts have an array of their own.
    EXPECT_EQ(json.value(QStringLiteral("intents")).toArray().size(), 3);
    EXPECT_EQ(json.value(QStringLiteral("shortcuts")).toArray().at(0).toObject().value(QStringLiteral("phrases")),
              QJsonArray({QStringLiteral("Do it in Vexlo"), QStringLiteral("Run it with Vexlo")}));
}

TEST(SafeFileName, KeepsNamesSafeToSaveUnder)
{
    // More than the limit of 120 UTF-16 units: 120 are kept and the extension is added after the
    // cut, which makes 124.
    const QString longName(300, u'a');
    // A character outside the basic plane (two UTF-16 units) at the cut.
    const QString astral = QString(119, u'b') + QStringLiteral("\U0001F3C3tail");
    struct Case
    {
        const char* what;
        QString name;
        QString expected;
    };
    // Separators turn into hyphens, while control characters and the invisible direction mark
    // U+200E vanish without one: only the escape character goes, and its "[31m" stays. The runner
    // in astral takes units 120 and 121, so a cut at 120 would keep half of it; the whole
    // character is dropped and 119 letters remain. In "../..hidden" the slash becomes a hyphen and
    // the dots before it go, while the later dots stay.
    const Case cases[] = {
        {"colons and slashes become hyphens", QStringLiteral("Run 5/1 10:00"), QStringLiteral("Run 5-1 10-00.png")},
        {"backslashes too", QStringLiteral("a\\b"), QStringLiteral("a-b.png")},
        {"control characters go", QStringLiteral("Run\n\t\x1b[31m 5\u200e/1"), QStringLiteral("Run[31m 5-1.png")},
        {"other characters stay", QStringLiteral("Läuft, 5. Jan. 2027"), QStringLiteral("Läuft, 5. Jan. 2027.png")},
        {"capped in length", longName, QString(120, u'a') + QStringLiteral(".png")},
        {"never cut inside a pair", astral, QString(119, u'b') + QStringLiteral(".png")},
        {"no hidden file", QStringLiteral("../..hidden"), QStringLiteral("-..hidden.png")},
        {"leading dots go", QStringLiteral("..x"), QStringLiteral("x.png")},
        {"never empty", QStringLiteral("\n\r"), QStringLiteral("card.png")},
        {"the extension once", QStringLiteral("card.PNG"), QStringLiteral("card.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The extension is passed with its dot. One already there is recognized in any case and
        // not doubled, so card.PNG gives card.png. When nothing of the name is left, safeFileName
        // supplies "card" itself.
        EXPECT_EQ(safeFileName(c.name, QStringLiteral(".png")), c.expected);
    }
}
