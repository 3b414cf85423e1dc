#pragma once
// What a real decoder (zbarimg) reads from a QR code image: tests read back the codes we draw.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace vexlo::test {

/// The text zbarimg reads from `image`, or an empty text when it reads nothing. zbar finds dark modules on a light
/// ground: invert a light-on-dark code first.
inline QString decodedQrCode(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("code.png");
    if (!image.save(path))
        return {};
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable("zbarimg"), {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", path});
    if (!zbar.waitForFinished(10000) || zbar.exitCode() != 0)
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace vexlo::test
