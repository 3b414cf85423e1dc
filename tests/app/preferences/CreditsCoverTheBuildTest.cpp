// The credits against the build itself: every library the app and the plugins it loads link, and every font it
// loads, belongs to a credited project; read from the built program, the Qt plugins and the installed packages.
#include "app/preferences/about/Credits.h"
#include "platform/ui/style/Fonts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vexlo::preferences;

namespace {

// Gives what the program wrote to its standard output, or an empty string when it could not start
// or ran longer than 30 seconds. The exit code is not looked at, so callers have to treat empty
// output as nothing found.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The shared libraries `file` names itself (its NEEDED entries), with where the loader finds each.
QMap<QString, QString> linkedLibraries(const QString& file)
{
    QMap<QString, QString> found;
    // Matches a line of objdump such as "  NEEDED   libz.so.1" and captures the name. The
    // multiline option lets the anchors work at each line rather than only at the ends of the
    // whole output.
    static const QRegularExpression needed(QStringLiteral("^\\s*NEEDED\\s+(\\S+)$"),
                                           QRegularExpression::MultilineOption);
    // Matches a line of ldd such as "libz.so.1 => /lib/libz.so.1" and captures name and path. A
    // line ending in "not found" has no slash after the arrow and is passed over.
    static const QRegularExpression resolved(QStringLiteral("^\\s*(\\S+) => (/\\S+)"),
                                             QRegularExpression::MultilineOption);
    QMap<QString, QString> paths;
    // ldd also lists what the linked libraries need in turn, so it serves only to look up paths;
    // objdump decides which names are kept.
    for (auto it = resolved.globalMatch(run(QStringLiteral("ldd"), {file})); it.hasNext();) {
        const auto match = it.next();
        paths.insert(match.captured(1), match.captured(2));
    }
    for (auto it = needed.globalMatch(run(QStringLiteral("objdump"), {QStringLiteral("-p"), file})); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A name that ldd could not resolve gets an empty path and stays in the map.
        found.insert(name, paths.value(name));
    }
    return found;
}

/// The Debian package that installed `path` (with or without the merged /usr).
QString packageOf(const QString& path)
{
    // Follows symbolic links to the real file, because a package may own only the versioned file
    // behind the link. The result is empty if the file does not exist.
    const QString real = QFileInfo(path).canonicalFilePath();
    QStringList candidates{path, real};
    // Loops over a copy, since appending to the list being walked could invalidate its iterators.
    // Cutting four characters turns "/usr/lib/x" into "/lib/x", the form some packages are
    // recorded under.
    for (const QString& candidate : QStringList(candidates)) {
        if (candidate.startsWith(QLatin1String("/usr/lib/")))
            candidates.append(candidate.mid(4));
    }
    for (const QString& candidate : candidates) {
        const QString owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), candidate}).trimmed();
        // An answer such as "libz1:amd64: /lib/libz.so.1" is cut at the first colon to "libz1".
        // When several packages own the path, the cut at the comma keeps the first.
        if (!owner.isEmpty())
            return owner.section(u':', 0, 0).section(u',', 0, 0).trimmed();
    }
    return {};
}

/// The C and C++ runtime and the sanitizers of test builds: the system's, credited by no app.
bool isToolchainRuntime(const QString& package)
{
    static const QSet<QString> runtime{"libc6", "libstdc++6", "libgcc-s1", "libasan8", "libubsan1"};
    return runtime.contains(package);
}

class CreditsCoverTheBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("objdump")).isEmpty())
            GTEST_SKIP() << "needs dpkg and objdump";
    }
    /// Each linked library of `file` outside the toolchain's runtime that no credit covers.
    static QStringList uncredited(const QString& file)
    {
        QStringList missing;
        const QMap<QString, QString> libraries = linkedLibraries(file);
        // An empty map would leave nothing to report and let the caller pass, so a tool that gave
        // no output has to fail here.
        EXPECT_FALSE(libraries.isEmpty()) << file.toStdString() << " links nothing?";
        for (auto it = libraries.cbegin(); it != libraries.cend(); ++it) {
            // The dynamic loader is part of the C library, and ldd prints it without an arrow, so
            // it would have no path to look up.
            if (it.key().startsWith(QLatin1String("ld-linux")))
                continue;
            const QString package = packageOf(it.value());
            if (package.isEmpty()) {
                // A library without an owner is reported rather than passed over, because no
                // credit can be matched to it.
                missing.append(it.key() + QStringLiteral(" (no package owns ") + it.value() + u')');
                continue;
            }
            if (!isToolchainRuntime(package) && !creditFor(package))
                missing.append(it.key() + QStringLiteral(" of ") + package);
        }
        return missing;
    }
};

TEST_F(CreditsCoverTheBuildTest, EveryLibraryTheAppLinksIsCredited)
{
    const QString program = QStringLiteral(VEXLO_PROGRAM);
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    const QStringList missing = uncredited(program);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(CreditsCoverTheBuildTest, EveryLibraryOfThePluginsTheAppLoadsIsCredited)
{
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // The X11 window (the xcb platform plugin's own library) and each video back end of Qt Multimedia.
    QStringList files;
    // The app opens its plugins at run time, so they are missing from its own NEEDED entries. The
    // platform plugin is a thin file in front of libQt6XcbQpa, and as only direct entries are
    // read, that library has to be checked itself.
    const QMap<QString, QString> xcb = linkedLibraries(plugins + QStringLiteral("/platforms/libqxcb.so"));
    ASSERT_TRUE(xcb.contains(QStringLiteral("libQt6XcbQpa.so.6")));
    files.append(xcb.value(QStringLiteral("libQt6XcbQpa.so.6")));
    for (QDirIterator it(plugins + QStringLiteral("/multimedia"), {QStringLiteral("*.so")}, QDir::Files); it.hasNext();)
        files.append(it.next());
    // One entry is the xcb library, so two or more means that at least one multimedia plugin was
    // found.
    ASSERT_GE(files.size(), 2) << "a video back end is installed";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QStringList missing = uncredited(file);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(CreditsCoverTheBuildTest, EveryFontTheAppLoadsIsCredited)
{
    const QList<vexlo::ui::Fonts::FontSource> sources = vexlo::ui::Fonts::systemFontSources();
    ASSERT_FALSE(sources.isEmpty());
    for (const vexlo::ui::Fonts::FontSource& source : sources) {
        SCOPED_TRACE(source.family);
        QDirIterator files(QStringLiteral("/usr/share/fonts"),
                           {QString::fromLatin1(source.filePrefix) + QStringLiteral("*.ttf"),
                            QString::fromLatin1(source.filePrefix) + QStringLiteral("*.otf")},
                           QDir::Files, QDirIterator::Subdirectories);
        // next() needs a file to return, so a font that isn't installed ends the test here. The
        // first match is enough to name the package.
        ASSERT_TRUE(files.hasNext()) << "not installed";
        const QString package = packageOf(files.next());
        ASSERT_FALSE(package.isEmpty());
        EXPECT_TRUE(creditFor(package).has_value()) << source.family << " of " << package.toStdString();
    }
}

TEST_F(CreditsCoverTheBuildTest, EveryCreditShowsItsLicencesTextNotThePackaging)
{
    static const QRegularExpression packagingField(
        QStringLiteral("^(Format|Files|Files-Excluded|Upstream-Name|Upstream-Contact|Source|Comment):"),
        QRegularExpression::MultilineOption);
    // Reads the default documentation directory, so each credited project must have its package
    // installed on this machine.
    for (const OpenSourceLibrary& library : openSourceLibraries()) {
        SCOPED_TRACE(library.name.toStdString());
        ASSERT_FALSE(library.licenseText.isEmpty()) << "its package is not installed";
        EXPECT_FALSE(packagingField.match(library.licenseText).hasMatch())
            << library.licenseText.left(400).toStdString();
        // More than 100 characters tells a real licence text from a bare name such as "LGPL-2.1+".
        EXPECT_GT(library.licenseText.size(), 100) << library.licenseText.toStdString();
    }
}

} // namespace
