// vexlo-device: drives the simulated device behind the health store, as the phone's sensors and the Health
// app's settings would. It writes only to the platform's store; a running app sees the change through its
// observers.

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

const QString program = QStringLiteral("vexlo-device");

void printHelp()
{
    print(stdout, QStringLiteral("Usage: vexlo-device COMMAND\n"
                                 "Drives the simulated device behind the health store of $VEXLO_DATA_DIR (else\n"
                                 "$XDG_DATA_HOME/vexlo, else ~/.local/share/vexlo).\n"
                                 "\n"
                                 "  steps N                         add N steps ending now (N from 1 to 1000000)\n"
                                 "  authorization grant|deny|reset  answer every health access request\n"
                                 "  reseed DAYS                     rewrite the simulated history (1 to 3650 days)\n"
                                 "  -h, --help                      show this help"));
}

int usageError(const QString& problem)
{
    return vexlo::reportUsageError(program, problem);
}

int fail(const QString& message)
{
    print(stderr, QStringLiteral("vexlo-device: %1").arg(message));
    return 1;
}

bool parseNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usageError(QStringLiteral("give a command: steps, authorization or reseed"));
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    const QString path = vexlo::health::HealthStore::defaultPath();
    const QString& command = arguments.first();

    if (command == QLatin1String("steps")) {
        int steps = 0;
        if (arguments.size() != 2 || !parseNumber(arguments[1], steps) || steps < 1 || steps > 1'000'000)
            return usageError(QStringLiteral("steps needs a number from 1 to 1000000"));
        QString error;
        if (!vexlo::health::addSteps(path, steps, &error))
            return fail(error);
        print(stdout, QStringLiteral("added %1 steps ending now").arg(steps));
        return 0;
    }

    if (command == QLatin1String("authorization")) {
        if (arguments.size() != 2)
            return usageError(QStringLiteral("authorization needs grant, deny or reset"));
        QString error;
        auto db = vexlo::health::HealthDatabase::open(path, &error);
        if (!db)
            return fail(error);
        try {
            const QString& answer = arguments[1];
            if (answer == QLatin1String("grant") || answer == QLatin1String("deny")) {
                const auto status = answer == QLatin1String("grant")
                                        ? vexlo::health::AuthorizationStatus::sharingAuthorized
                                        : vexlo::health::AuthorizationStatus::sharingDenied;
                db->setEveryStatus(status);
                print(stdout, answer == QLatin1String("grant") ? QStringLiteral("health access granted for every type")
                                                               : QStringLiteral("health access denied for every type"));
            } else if (answer == QLatin1String("reset")) {
                db->resetAuthorization();
                print(stdout, QStringLiteral("health access not asked for yet, for every type"));
            } else {
                return usageError(QStringLiteral("authorization needs grant, deny or reset, not \"%1\"").arg(answer));
            }
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        return 0;
    }

    if (command == QLatin1String("reseed")) {
        int days = 0;
        if (arguments.size() != 2 || !parseNumber(arguments[1], days) || days < 1 || days > 3650)
            return usageError(QStringLiteral("reseed needs a number of days from 1 to 3650"));
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!vexlo::health::seedHistory(path, days, &error))
            return fail(error);
        print(stdout, QStringLiteral("wrote %1 days of simulated history in %2 ms").arg(days).arg(timer.elapsed()));
        return 0;
    }

    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}
