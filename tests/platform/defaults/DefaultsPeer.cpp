// The other process of the defaults tests.
//   defaults_test_peer write SUITE PREFIX COUNT   writes PREFIX-i = i and "same" = "PREFIX-i", committing each
//   defaults_test_peer dump SUITE                 prints the stored values as hex CBOR (types kept exactly)
//   defaults_test_peer which                      prints the name of appGroupOrStandard() and whether it is a file
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/defaults/DefaultsValue.h"

#include <cstdio>

using namespace vexlo;

int main(int argc, char** argv)
{
    Log::setSinkForTesting([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("which")) {
        DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
        std::printf("%s %s\n", qPrintable(suite.name()), suite.isPersistent() ? "file" : "memory");
        return 0;
    }
    if (argc < 3)
        return 2;
    DefaultsSuite* suite = DefaultsSuite::named(QString::fromLocal8Bit(argv[2]));
    if (!suite)
        return 3;
    if (mode == QLatin1String("dump")) {
        const QByteArray bytes = DefaultsValue::encodeContainer(QVariant(suite->persistentValues())).toHex();
        std::printf("%s\n", bytes.constData());
        return 0;
    }
    if (mode == QLatin1String("write") && argc == 5) {
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int count = QString::fromLocal8Bit(argv[4]).toInt();
        for (int i = 0; i < count; ++i) {
            suite->setValue(prefix + u'-' + QString::number(i), qint64(i));
            suite->setValue(QStringLiteral("same"), prefix + u'-' + QString::number(i));
            if (!suite->synchronize())
                return 4;
        }
        return 0;
    }
    return 2;
}
