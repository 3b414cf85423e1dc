// The credits' licences as their installed packages give them, and the share sheet's QR code read back by a real
// decoder (zbarimg).
#include "app/preferences/Credits.h"
#include "app/preferences/QrShareCode.h"

#include "tests/support/TestPrinting.h"

#include "tests/support/QrDecode.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexlo::preferences;

namespace {

QImage logo()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#ED772F"));
    return image;
}

TEST(LicenseNameTest, TheFirstLicenseFieldOfTheCopyrightFile)
{
    EXPECT_EQ(licenseNameOf(QStringLiteral("Format: x\n\nFiles: *\nCopyright: me\nLicense: LGPL-2.1+\n\nLicense: "
                                           "public-domain\n")),
              QStringLiteral("LGPL-2.1+"));
    EXPECT_EQ(licenseNameOf(QStringLiteral("License:   Apache-2.0  \n")), QStringLiteral("Apache-2.0"));
    EXPECT_EQ(licenseNameOf(QStringLiteral("This is free software.\n")), QString());
    EXPECT_EQ(licenseNameOf(QStringLiteral("   License: indented is a continuation line\n")), QString());
}

TEST(OpenSourceLibrariesTest, EachProjectCarriesItsInstalledPackagesLicence)
{
    QTemporaryDir docs;
    QDir(docs.path()).mkpath(QStringLiteral("libqrencode4"));
    QFile file(docs.filePath(QStringLiteral("libqrencode4/copyright")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Upstream-Name: qrencode\n\nFiles: *\nLicense: LGPL-2.1+\n full text\n");
    file.close();

    const QList<OpenSourceLibrary> libraries = openSourceLibraries(docs.path());
    ASSERT_EQ(libraries.size(), creditedProjects().size());
    QSet<QString> names;
    for (const OpenSourceLibrary& library : libraries) {
        names.insert(library.name);
        EXPECT_FALSE(CreditsModel::browsableUrl(library.url).isEmpty()) << library.url.toStdString();
        if (library.name == QLatin1String("libqrencode")) {
            EXPECT_EQ(library.license, QStringLiteral("LGPL-2.1+"));
            EXPECT_TRUE(library.licenseText.contains(QStringLiteral("full text")));
        } else {
            EXPECT_TRUE(library.licenseText.isEmpty()) << "not installed in this directory";
        }
    }
    EXPECT_EQ(names.size(), libraries.size()) << "names identify the entries";
    for (const char* used : {"Qt", "SQLite", "ICU", "libpq", "libjwt", "QtKeychain", "libqrencode", "Inter"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(used))) << used;
}

TEST(OpenSourceLibrariesTest, TheMachinesPackagesGiveEveryLicence)
{
    if (!QFile::exists(QStringLiteral("/usr/share/doc/libqrencode4/copyright")))
        GTEST_SKIP() << "the packages' documentation is not installed";
    for (const OpenSourceLibrary& library : openSourceLibraries())
        EXPECT_FALSE(library.license.isEmpty()) << library.name.toStdString();
}

TEST(CreditsModelTest, OnlyWellFormedWebAddressesOpen)
{
    EXPECT_EQ(CreditsModel::browsableUrl(QStringLiteral("https://www.qt.io")), QStringLiteral("https://www.qt.io"));
    EXPECT_EQ(CreditsModel::browsableUrl(QStringLiteral("http://zlib.net")), QStringLiteral("http://zlib.net"));
    for (const char* bad : {"", "not a url", "file:///etc/passwd", "javascript:alert(1)", "https://"})
        EXPECT_TRUE(CreditsModel::browsableUrl(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(ShareCodeTest, TheCodeHoldsTheLinkAtLevelQ)
{
    const QString link = QStringLiteral("https://vexlo.app/download");
    const auto symbol = vexlo::ui::QrSymbol::encode(link, vexlo::ui::QrErrorLevel::Quartile);
    ASSERT_TRUE(symbol);
    for (const bool dark : {false, true}) {
        const QImage code = shareQrCode(link, dark, logo(), 1024);
        ASSERT_FALSE(code.isNull());
        EXPECT_EQ(code.size(), QSize(1024, 1024));
        EXPECT_EQ(code, vexlo::ui::renderQrCode(*symbol, shareQrDesign(dark, logo()), 1024))
            << "the link at level Q in the share design";
        // zbar finds square finder patterns only: with the eyes drawn square, the round modules, the quiet zone
        // and the logo over the centre must still read back (the dark scheme inverted, as zbar wants dark on light).
        vexlo::ui::QrDesign squareEyes = shareQrDesign(dark, logo());
        squareEyes.eyes = vexlo::ui::QrShape::Square;
        QImage readable = vexlo::ui::renderQrCode(*symbol, squareEyes, 1024);
        if (dark)
            readable.invertPixels();
        EXPECT_EQ(vexlo::test::decodedQrCode(readable), link) << (dark ? "dark" : "light");
    }
}

TEST(ShareCodeTest, TheDesignIsTheSheets)
{
    const vexlo::ui::QrDesign light = shareQrDesign(false, logo());
    EXPECT_EQ(light.quietModules, 3);
    EXPECT_EQ(light.modules, vexlo::ui::QrShape::Circle);
    EXPECT_EQ(light.eyes, vexlo::ui::QrShape::Circle);
    EXPECT_DOUBLE_EQ(light.logoFraction, 0.25);
    EXPECT_EQ(light.foreground, QColor(Qt::black));
    const vexlo::ui::QrDesign dark = shareQrDesign(true, logo());
    EXPECT_EQ(dark.foreground, QColor(Qt::white));
    EXPECT_EQ(dark.background, QColor(Qt::black));
}

TEST(ShareCodeTest, TheSchemeSwapsTheColoursAndTheQuietZoneIsBackground)
{
    const QImage light = shareQrCode(QStringLiteral("https://vexlo.app/download"), false, logo(), 1024);
    const QImage dark = shareQrCode(QStringLiteral("https://vexlo.app/download"), true, logo(), 1024);
    EXPECT_EQ(light.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(dark.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(light.pixelColor(512, 512), QColor("#ED772F")) << "the logo sits in the centre";
}

TEST(ShareCodeTest, TheCopiedSideFollowsTheWholeScale)
{
    EXPECT_EQ(shareQrCodeSide(1.0), 1024);
    EXPECT_EQ(shareQrCodeSide(2.0), 2048);
    EXPECT_EQ(shareQrCodeSide(3.0), 3072);
    EXPECT_EQ(shareQrCodeSide(2.75), 2048);
}

} // namespace
