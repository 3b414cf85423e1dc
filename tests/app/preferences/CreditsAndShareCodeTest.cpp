// The credits' licences as their installed packages give them, and the share sheet's QR code read back by a real
// decoder (zbarimg).
#include "app/preferences/Credits.h"
#include "app/preferences/QrShareCode.h"
#include "app/presentation/AppIcon.h"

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

TEST(ShareCodeTest, TheCodeHoldsTheLinkAtLevelQAndAReaderTakesItAsDrawn)
{
    const QString link = QStringLiteral("https://vexlo.app/download");
    const auto symbol = vexlo::ui::QrSymbol::encode(link, vexlo::ui::QrErrorLevel::Quartile);
    ASSERT_TRUE(symbol);
    const QImage code = shareQrCode(link, logo(), 1024);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.size(), QSize(1024, 1024));
    EXPECT_EQ(code, vexlo::ui::renderQrCode(*symbol, shareQrDesign(logo()), 1024)) << "the link at level Q";
    // The image the copy button hands on, round eyes, logo and all, as a reader sees it, at every screen scale.
    EXPECT_EQ(vexlo::test::decodedQrCode(code), link);
    for (const int side : {2048, 3072})
        EXPECT_EQ(vexlo::test::decodedQrCode(shareQrCode(link, shareQrLogo(QStringLiteral("Crocs"), side), side)), link)
            << side;
    EXPECT_TRUE(shareQrCode(QString(), logo(), 1024).isNull()) << "nothing to encode, no code";
}

TEST(ShareCodeTest, TheDesignIsDarkOnLightWithRoundModulesAndAQuarterForTheLogo)
{
    const vexlo::ui::QrDesign design = shareQrDesign(logo());
    EXPECT_EQ(design.quietModules, 3);
    EXPECT_EQ(design.modules, vexlo::ui::QrShape::Circle);
    EXPECT_EQ(design.eyes, vexlo::ui::QrShape::Circle);
    EXPECT_EQ(design.eyeCentres, vexlo::ui::QrShape::Circle) << "a round eye's own pupil";
    EXPECT_DOUBLE_EQ(design.logoFraction, 0.25);
    EXPECT_EQ(design.foreground, QColor(Qt::black));
    EXPECT_EQ(design.background, QColor(Qt::white));
    const QImage code = shareQrCode(QStringLiteral("https://vexlo.app/download"), logo(), 1024);
    EXPECT_EQ(code.pixelColor(2, 2), QColor(Qt::white)) << "the quiet zone is the light ground";
    EXPECT_EQ(code.pixelColor(512, 512), QColor("#ED772F")) << "the logo sits in the centre";
}

TEST(ShareCodeTest, TheLogoIsTheChosenIcon)
{
    const QImage primary = shareQrLogo(QStringLiteral("Liquid Glass"), 1024);
    ASSERT_FALSE(primary.isNull());
    EXPECT_EQ(primary.size(), QSize(256, 256)) << "a quarter of the code's side";
    EXPECT_EQ(shareQrLogo(QString(), 1024), primary) << "no name is the primary icon";
    EXPECT_EQ(shareQrLogo(QStringLiteral("not an icon"), 1024), primary);
    EXPECT_EQ(shareQrLogo(QStringLiteral("Liquid Glass"), 3072).size(), QSize(768, 768));
    for (const vexlo::presentation::AppIcon icon : vexlo::presentation::allAppIcons()) {
        if (icon == vexlo::presentation::AppIcon::defaultIcon)
            continue;
        const QString name = vexlo::presentation::displayName(icon);
        const QImage chosen = shareQrLogo(name, 1024);
        ASSERT_FALSE(chosen.isNull()) << name.toStdString() << " has no image";
        EXPECT_EQ(chosen, vexlo::presentation::appIconImage(icon, false, 256)) << name.toStdString();
        EXPECT_NE(chosen, primary) << name.toStdString();
    }
}

TEST(ShareCodeTest, TheCopiedSideFollowsTheWholeScale)
{
    EXPECT_EQ(shareQrCodeSide(1.0), 1024);
    EXPECT_EQ(shareQrCodeSide(2.0), 2048);
    EXPECT_EQ(shareQrCodeSide(3.0), 3072);
    EXPECT_EQ(shareQrCodeSide(2.75), 2048);
}

} // namespace
