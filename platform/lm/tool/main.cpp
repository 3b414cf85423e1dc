// vexlo-lm: shows the language-model settings and keeps the model servers' keys in the desktop keyring.
#include "platform/core/CommandLine.h"
#include "platform/core/Keyring.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/lm/LanguageModel.h"
#include "platform/lm/ModelKeyStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexlo;
using namespace vexlo::lm;

namespace {

const QString program = QStringLiteral("vexlo-lm");

const char usageText[] = "Usage:\n"
                         "  vexlo-lm status               print each model's address, model name and availability\n"
                         "  vexlo-lm key set MODEL        read a key from standard input into the desktop keyring\n"
                         "  vexlo-lm key remove MODEL     remove MODEL's key from the keyring\n"
                         "  vexlo-lm --help\n"
                         "\n"
                         "MODEL is on-device or private-cloud. The addresses and model names are settings of the\n"
                         "app's standard suite (com.korvanel.Vexlo), set with vexlo-defaults:\n"
                         "  languageModelOnDeviceAddress, languageModelOnDeviceModel, languageModelOnDeviceReasoning\n"
                         "  languageModelPrivateCloudAddress, languageModelPrivateCloudModel,\n"
                         "  languageModelPrivateCloudReasoning\n"
                         "An address is the base of an OpenAI-compatible server, such as http://127.0.0.1:8080;\n"
                         "only http and https are used. A key is needed only by servers that ask for one; it is sent\n"
                         "as the bearer token and is never written to a suite or a log.\n";

// Matches exactly and case-sensitively; another word gives nothing, which main turns into a usage
// error. The two words are the ones printStatus prints, so a name copied from its output is
// accepted here.
std::optional<LanguageModel::Kind> kindNamed(const QString& name)
{
    if (name == QLatin1String("on-device"))
        return LanguageModel::Kind::onDevice;
    if (name == QLatin1String("private-cloud"))
        return LanguageModel::Kind::privateCloud;
    return std::nullopt;
}

// Writes one line per model in tab-separated columns. An empty address or model name becomes "-",
// so a script that splits on tabs still finds a value in those columns.
void printStatus(const DefaultsSuite& settings)
{
    QTextStream out(stdout);
    for (const LanguageModel& model : {LanguageModel::systemDefault(settings), LanguageModel::privateCloud(settings)}) {
        out << (model.kind == LanguageModel::Kind::onDevice ? "on-device" : "private-cloud") << '\t'
            << (model.address.isEmpty() ? QStringLiteral("-") : Log::address(model.address)) << '\t'
            << (model.modelName.isEmpty() ? QStringLiteral("-") : model.modelName) << '\t'
            << model.availability().text() << '\n';
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The whole argument list is compared, so "--help" followed by another word is not help and
    // ends in a usage error further down.
    if (args == QStringList{QStringLiteral("--help")}) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (args == QStringList{QStringLiteral("status")}) {
        // The tool is a program of its own: it reads the app's standard suite, as the app does.
        printStatus(DefaultsSuite::standard());
        return 0;
    }
    // The size is tested first, so at() does not run past the end of a shorter list. After this
    // check there are exactly three arguments and the second is "set" or "remove".
    if (args.size() != 3 || args.at(0) != QLatin1String("key") ||
        (args.at(1) != QLatin1String("set") && args.at(1) != QLatin1String("remove")))
        return reportUsageError(program, args.isEmpty() ? QStringLiteral("a command is missing")
                                                        : QStringLiteral("unknown command line"));
    const auto kind = kindNamed(args.at(2));
    if (!kind)
        return reportUsageError(program, QStringLiteral("MODEL must be on-device or private-cloud"));
    // Stays empty for "remove", because writeKey takes an empty key as the order to delete the
    // entry.
    QString key;
    if (args.at(1) == QLatin1String("set")) {
        // Read from standard input because command-line arguments can show up in process lists and
        // shell history. Only the first line counts, and trimming also drops a trailing carriage
        // return.
        std::string line;
        std::getline(std::cin, line);
        key = QString::fromStdString(line).trimmed();
        // Without this check, "set" with empty input would hand writeKey an empty key and so
        // remove the stored one.
        if (key.isEmpty())
            return reportUsageError(program, QStringLiteral("no key on standard input"));
    }
    // The callback holds this by reference, so it must stay in main's frame, which lives until
    // exec() returns.
    int status = 0;
    ModelKeyStore keys(std::make_shared<SystemKeyring>(ModelKeyStore::keyringService()));
    keys.writeKey(*kind, key, [&status](std::optional<QString> failure) {
        if (failure) {
            QTextStream(stderr) << program << ": the keyring refused: " << *failure << '\n';
            status = 1;
        }
        // Makes exec() return 0 or 1 as the program's exit status. It ends only a loop that is
        // already running, so the answer has to arrive during exec().
        QCoreApplication::exit(status);
    });
    return app.exec();
}
