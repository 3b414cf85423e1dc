// Pictures of the toolkit to look at: symbols, text styles, colours, materials and glass, in light and dark.
#include "platform/ui/Platform.h"
#include "tests/support/QmlHarness.h"

#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The closing slash matters: resolving a file name against a URL replaces whatever follows the
// last slash, so without it "qml" would be dropped from the path.
const QUrl galleryDir = QUrl::fromLocalFile(QStringLiteral(VEXLO_SOURCE_DIR "/tests/platform/ui/qml/"));

} // namespace

TEST(Gallery, SymbolsTextStylesAndColours)
{
    struct Page
    {
        const char* file;
        const char* name;
        QSize size;
    };
    // Each page is drawn in both schemes, six pictures in all. The checks only prove that a page
    // loads and gives a picture; how it looks is left to the eye.
    const Page pages[] = {
        {"SymbolsGallery.qml", "gallery-symbols", {800, 1340}},
        {"TextStylesGallery.qml", "gallery-text-styles", {420, 760}},
        {"ColorsGallery.qml", "gallery-colours", {410, 660}},
    };
    for (const auto& page : pages) {
        for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            QmlHarness harness(page.size, scheme);
            harness.allowWarnings(); // the unknown symbol on the symbols page is logged on purpose
            ASSERT_TRUE(harness.load(galleryDir.resolved(QUrl(QString::fromLatin1(page.file)))));
            EXPECT_FALSE(harness.grabPng(QString::fromLatin1(page.name)).isEmpty());
        }
    }
}

TEST(Gallery, Materials)
{
    for (int version : {26, 18}) {
        // Set before the harness exists, so the page is loaded under this version from the start.
        vexlo::SystemVersion::setMajorVersion(version);
        for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            QmlHarness harness({393, 600}, scheme);
            ASSERT_TRUE(harness.load(galleryDir.resolved(QUrl(QStringLiteral("MaterialsGallery.qml")))));
            harness.settle(400);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("gallery-materials-v%1").arg(version)).isEmpty());
        }
    }
    // The version is static and outlives the harnesses. The loop ends on 18, which later tests in
    // the same process would otherwise inherit.
    vexlo::SystemVersion::setMajorVersion(vexlo::ui::Platform::defaultSystemVersion);
}
