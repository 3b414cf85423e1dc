// The credits' licences as their installed packages give them, and the share sheet's QR code read back by a real
// decoder (zbarimg).
#include "app/preferences/about/Credits.h"
#include "app/preferences/about/QrShareCode.h"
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

// A logo of one plain colour, so that a pixel in the middle of a drawn code can be compared
// exactly.
QImage logo()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#ED772F"));
    return image;
}

TEST(LicenseNameTest, TheFirstLicenseFieldOfTheCopyrightFile)
{
    // Two fields are present and the first wins: "LGPL-2.1+", not "public-domain".
    EXPECT_EQ(licenseNameOf(QStringLiteral("Format: x\n\nFiles: *\nCopyright: me\nLicense: LGPL-2.1+\n\nLicense: "
                                           "public-domain\n")),
              QStringLiteral("LGPL-2.1+"));
    EXPECT_EQ(licenseNameOf(QStringLiteral("License:   Apache-2.0  \n")), QStringLiteral("Apache-2.0"));
    EXPECT_EQ(licenseNameOf(QStringLiteral("This is free software.\n")), QString());
    EXPECT_EQ(licenseNameOf(QStringLiteral("   License: indented is a continuation line\n")), QString());
}

TEST(LicenseTextTest, TheLicenceItselfNeverThePackagingFields)
{
    // Takes the place of the system's common licences directory, so the expected texts don't
    // depend on the machine.
    QTemporaryDir common;
    for (const char* name : {"LGPL-3", "GPL-2"}) {
        QFile file(QDir(common.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("The full ") + name + " text.\n");
    }
    // Files-Excluded runs on into an indented second line, so dropping a packaging field has to
    // drop its continuation lines too.
    const QString header = QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                                          "Upstream-Name: thing\nFiles-Excluded: src/3rdparty\n docs/rfc.txt\n\n");
    struct Case
    {
        const char* what;
        QString copyright;
        QString expected;
    };
    const QList<Case> cases{
        {"the body beside the licence, its dots blank lines",
         header + "Files: debian/*\nCopyright: 2023 Packager\nLicense: GPL-3+\n Packaging text.\n\n"
                  "Files: *\nCopyright: 2020 Jane Doe\n 2021 © Other Ltd.\nLicense: MIT\n Permission is granted.\n .\n "
                  "THE SOFTWARE IS PROVIDED AS IS.\n",
         "Copyright 2020 Jane Doe\n2021 © Other Ltd.\n\nPermission is granted.\n\nTHE SOFTWARE IS PROVIDED "
         "AS IS."},
        {"a stand-alone paragraph of the licence",
         header +
             "Files: *\nCopyright: 2019 Font Foundry\n Portions Copyright (c) 1994, The Regents\nLicense: OFL-1.1\n\n"
             "License: OFL-1.1\n SIL Open Font License.\n",
         "Copyright 2019 Font Foundry\nPortions Copyright (c) 1994, The Regents\n\nSIL Open Font License."},
        {"either of two licences, each pointing to the system's copy",
         header + "Files: *\nCopyright: 2016-2022 The Qt Company Ltd.\nLicense: LGPL-3 or GPL-2\n\n"
                  "License: LGPL-3\n On Debian systems it is in `/usr/share/common-licenses/LGPL-3'.\n\n"
                  "License: GPL-2\n See /usr/share/common-licenses/GPL-2.\n",
         "Copyright 2016-2022 The Qt Company Ltd.\n\nLGPL-3:\nOn Debian systems it is in "
         "`/usr/share/common-licenses/LGPL-3'.\n\nThe full LGPL-3 text.\n\nGPL-2:\nSee "
         "/usr/share/common-licenses/GPL-2.\n\nThe full GPL-2 text."},
        {"a free-form file without its packaging notes",
         "This package was debianized by Someone on\nMon, 1 Jan 2001.\n\nIt was downloaded from https://x.org\n\n"
         "Copyright 1985 The Open Group\n\nPermission to use, copy, modify.\n",
         "Copyright 1985 The Open Group\n\nPermission to use, copy, modify."},
        {"a free-form preface before the machine-readable part",
         "This package was debianized by Someone.\n\n" + header +
             "Files: *\nCopyright: 1999 Erik\nLicense: LGPL-2+\n This library is free software.\n",
         "Copyright 1999 Erik\n\nThis library is free software."},
        {"nothing", QString(), QString()},
    };
    for (const Case& c : cases) {
        // The second argument is the directory searched for the full text when a licence only
        // points to the system's copy.
        const QString text = licenseTextOf(c.copyright, common.path());
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_FALSE(text.contains(QStringLiteral("Files-Excluded")) || text.contains(QStringLiteral("Format:")))
            << c.what;
    }
}

TEST(LicenseTextTest, HardWrappedParagraphsFlowAndShortOrIndentedLinesKeepTheirBreaks)
{
    const QString wrapped = QStringLiteral("Permission is hereby granted, free of charge, to any person obtaining a");
    ASSERT_GE(wrapped.size(), 60);
    struct Case
    {
        QString text;
        QString expected;
    };
    // A long line and its successor are joined by one space, also over several lines: two long
    // ones and "end." become a single line. A blank line still parts paragraphs, and an indented
    // line after a long one stays on its own, as an address in a licence does.
    const QList<Case> cases{
        {wrapped + "\ncopy of this software.", wrapped + " copy of this software."},
        {wrapped + "\n\nTHE SOFTWARE IS PROVIDED", wrapped + "\n\nTHE SOFTWARE IS PROVIDED"},
        {wrapped + "\n    http://www.apache.org/licenses/", wrapped + "\n    http://www.apache.org/licenses/"},
        {"Copyright 1985 The Open Group\nCopyright 2008 Dan Nicholson",
         "Copyright 1985 The Open Group\nCopyright 2008 Dan Nicholson"},
        {wrapped + "\n" + wrapped + "\nend.", wrapped + " " + wrapped + " end."},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reflowedLicense(c.text), c.expected) << c.text.toStdString();
}

TEST(OpenSourceLibrariesTest, AnInstalledPackageNamesItsCredit)
{
    struct Case
    {
        const char* package;
        const char* credit;
    };
    // Several packages can lead to one project, as the two Qt packages do here. "libqt6keychain1"
    // starts like them but has a credit of its own, so it must not be taken for Qt.
    const Case cases[]{{"libqt6core6", "Qt"},
                       {"libqt6xcbqpa6", "Qt"},
                       {"libxcb1", "libxcb"},
                       {"libxcb-icccm4", "libxcb"},
                       {"libavformat59", "FFmpeg"},
                       {"fonts-ipafont-gothic", "IPA Gothic"},
                       {"libqt6keychain1", "QtKeychain"}};
    for (const Case& c : cases) {
        const auto credit = creditFor(QString::fromLatin1(c.package));
        // Stops the test here when there is no credit, since the next line dereferences it.
        ASSERT_TRUE(credit.has_value()) << c.package;
        EXPECT_STREQ(credit->name, c.credit) << c.package;
    }
    EXPECT_FALSE(creditFor(QStringLiteral("libfoo1")).has_value());
    EXPECT_FALSE(creditFor(QStringLiteral("libxcb")).has_value()) << "the prefix is libxcb-, not libxcb";
}

TEST(OpenSourceLibrariesTest, EachProjectCarriesItsInstalledPackagesLicence)
{
    QTemporaryDir docs;
    QDir(docs.path()).mkpath(QStringLiteral("libqrencode4"));
    QFile file(docs.filePath(QStringLiteral("libqrencode4/copyright")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: qrencode\n\n"
               "Files: *\nCopyright: 2006 Kentaro Fukuchi\nLicense: LGPL-2.1+\n full text\n");
    // Closing writes out what QFile still holds in its buffer; the reader below opens the file by
    // its path and could otherwise find it empty.
    file.close();

    const QList<OpenSourceLibrary> libraries = openSourceLibraries(docs.path());
    // A project without an installed package stays in the list with an empty licence text, so the
    // size must equal that of the credited projects.
    ASSERT_EQ(libraries.size(), creditedProjects().size());
    QSet<QString> names;
    for (const OpenSourceLibrary& library : libraries) {
        names.insert(library.name);
        EXPECT_FALSE(CreditsModel::browsableUrl(library.url).isEmpty()) << library.url.toStdString();
        if (library.name == QLatin1String("libqrencode")) {
            EXPECT_EQ(library.license, QStringLiteral("LGPL-2.1+"));
            EXPECT_EQ(library.licenseText, QStringLiteral("Copyright 2006 Kentaro Fukuchi\n\nfull text"));
        } else {
            EXPECT_TRUE(library.licenseText.isEmpty()) << "not installed in this directory";
        }
    }
    // A set drops repeats, so equal sizes mean that no two libraries share a name.
    EXPECT_EQ(names.size(), libraries.size()) << "names identify the entries";
    for (const char* used : {"Qt", "SQLite", "ICU", "libpq", "libjwt", "QtKeychain", "libqrencode", "Inter",
                             "JetBrains Mono", "IPA Gothic", "Dancing Script", "GStreamer", "libxcb"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(used))) << used;
}

TEST(OpenSourceLibrariesTest, TheMachinesPackagesGiveEveryLicence)
{
    // One package's file decides whether the documentation is installed at all. The loop below
    // reads the default directory, so its result depends on this machine's packages.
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
    // The same link encoded separately at level Q gives a reference to compare the finished image
    // with, pixel for pixel.
    const auto symbol = vexlo::ui::QrSymbol::encode(link, vexlo::ui::QrErrorLevel::Quartile);
    ASSERT_TRUE(symbol);
    const QImage code = shareQrCode(link, logo(), 1024);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.size(), QSize(1024, 1024));
    EXPECT_EQ(code, vexlo::ui::renderQrCode(*symbol, shareQrDesign(logo()), 1024)) << "the link at level Q";
    // The image the copy button hands on, round eyes, logo and all, as a reader sees it, at every screen scale.
    EXPECT_EQ(vexlo::test::decodedQrCode(code), link);
    // The logo is made for the same side as the code, so it grows along with it. Decoding shows
    // that the modules it hides are recovered by the error correction, which at level Q can
    // restore about a quarter of the codewords.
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
    // The fraction is of the side, not of the area: 256 of 1024 pixels across covers about a
    // sixteenth of the image.
    EXPECT_DOUBLE_EQ(design.logoFraction, 0.25);
    EXPECT_EQ(design.foreground, QColor(Qt::black));
    EXPECT_EQ(design.background, QColor(Qt::white));
    const QImage code = shareQrCode(QStringLiteral("https://vexlo.app/download"), logo(), 1024);
    EXPECT_EQ(code.pixelColor(2, 2), QColor(Qt::white)) << "the quiet zone is the light ground";
    // The plain test logo makes an exact match possible here; an icon with shading would give
    // another colour.
    EXPECT_EQ(code.pixelColor(512, 512), QColor("#ED772F")) << "the logo sits in the centre";
}

TEST(ShareCodeTest, TheLogoIsTheChosenIcon)
{
    const QImage primary = shareQrLogo(QStringLiteral("Liquid Glass"), 1024);
    ASSERT_FALSE(primary.isNull());
    EXPECT_EQ(primary.size(), QSize(256, 256)) << "a quarter of the code's side";
    EXPECT_EQ(shareQrLogo(QString(), 1024), primary) << "no name is the primary icon";
    // An unknown name falls back to the primary icon, just as an empty one does, so the caller
    // gets an image either way.
    EXPECT_EQ(shareQrLogo(QStringLiteral("not an icon"), 1024), primary);
    EXPECT_EQ(shareQrLogo(QStringLiteral("Liquid Glass"), 3072).size(), QSize(768, 768));
    // Going through the full list means a newly added icon without an image fails here under its
    // own name. The default icon is passed over because it is the primary image, and the last
    // check requires a difference from that.
    for (const vexlo::presentation::AppIcon icon : vexlo::presentation::allAppIcons()) {
        if (icon == vexlo::presentation::AppIcon::defaultIcon)
            continue;
        const QString name = vexlo::presentation::displayName(icon);
        const QImage chosen = shareQrLogo(name, 1024);
        ASSERT_FALSE(chosen.isNull()) << name.toStdString() << " has no image";
        // 256 is a quarter of the 1024 asked for, the same size the primary icon has above.
        EXPECT_EQ(chosen, vexlo::presentation::appIconImage(icon, false, 256)) << name.toStdString();
        // A name that was not recognised would yield the primary icon; a different image rules
        // that fallback out.
        EXPECT_NE(chosen, primary) << name.toStdString();
    }
}

TEST(ShareCodeTest, TheCopiedSideFollowsTheWholeScale)
{
    EXPECT_EQ(shareQrCodeSide(1.0), 1024);
    EXPECT_EQ(shareQrCodeSide(2.0), 2048);
    EXPECT_EQ(shareQrCodeSide(3.0), 3072);
    // Only the whole part of the scale counts: 2.75 gives 2 times 1024, not 2816.
    EXPECT_EQ(shareQrCodeSide(2.75), 2048);
}

} // namespace
