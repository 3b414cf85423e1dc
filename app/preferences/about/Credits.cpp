#include "app/preferences/about/Credits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace vexlo::preferences {

QList<CreditedProject> creditedProjects()
{
    // The descriptions are the projects' own, shown as they stand (never translated). Each library the app or a
    // plugin it loads links, and each font it loads, is here: a test reads the build and fails on one left out.
    return {
        {"Qt",
         "The cross-platform framework behind every screen, chart and network call.",
         "https://www.qt.io",
         "libqt6core6",
         {"libqt6*", "qt6-*"}},
        {"SQLite", "The self-contained SQL database engine that keeps step days and workouts.",
         "https://www.sqlite.org", "libsqlite3-0"},
        {"SQLiteCpp", "A smart and easy to use C++ SQLite3 wrapper: the typed query layer over SQLite.",
         "https://github.com/SRombauts/SQLiteCpp", "libsqlitecpp-dev"},
        {"ICU", "International Components for Unicode: dates, numbers and region names in every locale.",
         "https://icu.unicode.org", "libicu72"},
        {"libpq", "The PostgreSQL client library that the leaderboard's server speaks through.",
         "https://www.postgresql.org", "libpq5"},
        {"libjwt", "JSON Web Tokens in C: signs and checks the leaderboard's sign-in tokens.",
         "https://github.com/benmcollins/libjwt", "libjwt0"},
        {"QtKeychain", "Keeps tokens and model keys in the desktop's keyring.",
         "https://github.com/frankosterfeld/qtkeychain", "libqt6keychain1"},
        {"libqrencode", "Encodes the QR codes of the share sheet.", "https://fukuchi.org/works/qrencode/",
         "libqrencode4"},
        {"zlib", "A massively spiffy yet delicately unobtrusive compression library.", "https://zlib.net", "zlib1g"},
        {"CLD2", "Compact Language Detector 2: tells the language of a search.", "https://github.com/CLD2Owners/cld2",
         "libcld2-0"},
        {"GStreamer",
         "The multimedia framework behind Qt Multimedia that plays the app's videos.",
         "https://gstreamer.freedesktop.org",
         "libgstreamer1.0-0",
         {"libgstreamer-plugins-base1.0-0", "libgstreamer-gl1.0-0"}},
        {"FFmpeg",
         "Decodes audio and video for Qt Multimedia's FFmpeg back end and for GStreamer.",
         "https://ffmpeg.org",
         "libavcodec59",
         {"libavformat59", "libavutil57", "libswresample4", "libswscale6"}},
        {"GLib", "The low-level core library that GStreamer and the desktop integration build on.",
         "https://gitlab.gnome.org/GNOME/glib", "libglib2.0-0"},
        {"libxcb",
         "The X protocol C-language binding that the window is drawn and driven through on X11.",
         "https://xcb.freedesktop.org",
         "libxcb1",
         {"libxcb-*"},
         "MIT"},
        {"Xlib",
         "The X11 client libraries: the display connection, and session management.",
         "https://www.x.org",
         "libx11-6",
         {"libx11-xcb1", "libsm6", "libice6"},
         "MIT/X11"},
        {"xkbcommon",
         "Keyboard keymaps and layouts for the keys typed into the app.",
         "https://xkbcommon.org",
         "libxkbcommon0",
         {"libxkbcommon-x11-0"},
         "MIT"},
        {"libglvnd",
         "The vendor-neutral OpenGL dispatch that the screens are rendered through.",
         "https://gitlab.freedesktop.org/glvnd/libglvnd",
         "libglx0",
         {"libopengl0", "libegl1", "libgl1"}},
        {"Inter", "The typeface of the app's text.", "https://rsms.me/inter/", "fonts-inter"},
        {"JetBrains Mono", "The typeface of the monospaced figures and the share pictures' receipts.",
         "https://www.jetbrains.com/lp/mono/", "fonts-jetbrains-mono"},
        {"IPA Gothic", "The wide forms (the fullwidth signs) of the share pictures' monospaced lines.",
         "https://moji.or.jp/ipafont/", "fonts-ipafont-gothic"},
        {"Dancing Script", "The handwritten face of the year in review's sign-off.",
         "https://github.com/impallari/DancingScript", "fonts-dancingscript"},
        {"Noto Color Emoji", "Google's colour emoji font.", "https://github.com/googlefonts/noto-emoji",
         "fonts-noto-color-emoji"},
        {"Material Design Icons", "The icon font behind the app's symbols.",
         "https://github.com/google/material-design-icons", "fonts-material-design-icons-iconfont"},
    };
}

// Makes two passes over the projects, the first with exact names and the second with prefixes as
// well. "libqt6keychain1" is found in the first pass as QtKeychain, though Qt's prefix would fit
// it too and Qt stands earlier in the list. Gives nullopt when no project covers the package.
std::optional<CreditedProject> creditFor(const QString& package)
{
    // A package named outright wins over one a prefix stands for (QtKeychain's over Qt's "libqt6*").
    for (const bool prefixes : {false, true}) {
        const auto covers = [&package, prefixes](const char* pattern) {
            const QString text = QString::fromLatin1(pattern);
            // A pattern with a star counts in the second pass alone: "libxcb-*" loses its star and
            // then covers a package that starts with "libxcb-".
            if (text.endsWith(u'*'))
                return prefixes && package.startsWith(text.chopped(1));
            return package == text;
        };
        for (const CreditedProject& project : creditedProjects()) {
            if (covers(project.package) || std::any_of(project.alsoCovers.cbegin(), project.alsoCovers.cend(), covers))
                return project;
        }
    }
    return std::nullopt;
}

namespace {

/// One field of a copyright file's paragraph: the text after its name, and its continuation lines (a lone "."
/// being an empty line).
struct Field
{
    // The text before the first colon, trimmed; fieldOf compares it without regard to case.
    QString name;
    // What stands on the field's own line after the colon; for a licence field this is the short
    // name.
    QString value;
    // The continuation lines, each without its first space or tab. Empty when the field is a
    // single line, which licenseTextOf takes as a sign to look for the text elsewhere.
    QStringList body;
};
using Paragraph = QList<Field>;

// Reads the text line by line into fields, and fields into paragraphs. "License: MIT" followed by
// " Some text", " ." and " More" becomes one field with the value "MIT" and the body "Some text",
// "", "More". Ordinary prose with a colon in it also yields fields, so a paragraph found here does
// not prove that the file is machine-readable.
QList<Paragraph> paragraphsOf(const QString& text)
{
    QList<Paragraph> paragraphs;
    Paragraph current;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Tested before the first character is looked at, since at(0) needs a line that is not
        // empty. Several blank lines in a row add no empty paragraphs.
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                paragraphs.append(current);
            current.clear();
        } else if (line.startsWith(u'#')) {
            // A comment line is passed over without ending the paragraph around it.
            continue;
        } else if (line.at(0) == u' ' || line.at(0) == u'\t') {
            // A continuation line before any field belongs to nothing.
            if (current.isEmpty())
                continue;
            // Just one character of indentation goes, so text indented more deeply keeps the rest
            // of its indent.
            QString continued = line.mid(1);
            if (continued.trimmed() == QLatin1String("."))
                continued.clear();
            current.last().body.append(continued);
        } else if (const qsizetype colon = line.indexOf(u':'); colon > 0) {
            // A line that starts with a colon or has none is dropped. Splitting at the first colon
            // keeps later ones, as in a web address, in the value.
            current.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed(), {}});
        }
    }
    // The last paragraph has no blank line after it when the text ends without one.
    if (!current.isEmpty())
        paragraphs.append(current);
    return paragraphs;
}

// Returns the first field of that name, or null. The pointer leads into the paragraph, so it must
// not outlive the paragraph or a change to it.
const Field* fieldOf(const Paragraph& paragraph, QStringView name)
{
    for (const Field& field : paragraph) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

/// The paragraph of the package's files as a whole: "Files: *", else the first that names a licence.
const Paragraph* mainParagraph(const QList<Paragraph>& paragraphs)
{
    for (const Paragraph& paragraph : paragraphs) {
        const Field* files = fieldOf(paragraph, u"Files");
        if (files && fieldOf(paragraph, u"License") &&
            (files->value.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("*"))))
            return &paragraph;
    }
    // Both passes demand a licence field, so callers may use that field of the result without a
    // null check.
    for (const Paragraph& paragraph : paragraphs) {
        if (fieldOf(paragraph, u"License"))
            return &paragraph;
    }
    return nullptr;
}

/// The text of the licence named `name`: the body beside the name, else a stand-alone paragraph's.
QString licenseBody(const QList<Paragraph>& paragraphs, const QString& name)
{
    for (const Paragraph& paragraph : paragraphs) {
        const Field* license = fieldOf(paragraph, u"License");
        // A paragraph with a "Files" field is passed over, since it states which licence applies
        // to files; the text wanted here stands in a paragraph of its own. The name has to match
        // exactly, including case.
        if (!license || fieldOf(paragraph, u"Files") || license->value != name || license->body.isEmpty())
            continue;
        return license->body.join(u'\n').trimmed();
    }
    return {};
}

/// The system's copies of the common licences the text points to, each read once.
QString commonLicensesNamedIn(const QString& text, const QString& commonLicenses)
{
    // The name cannot contain a slash, so it stays a plain file name within the directory. It may
    // contain full stops, as in "LGPL-2.1", and so also catches one that ends the sentence.
    static const QRegularExpression reference(
        QStringLiteral("/usr/share/common-licenses/([A-Za-z0-9][A-Za-z0-9.+_-]*)"));
    QStringList read;
    QString texts;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        QString name = it.next().captured(1);
        // "GPL-2." becomes "GPL-2". The loop cannot empty the name, as its first character is a
        // letter or digit.
        while (name.endsWith(u'.'))
            name.chop(1); // the sentence's full stop
        if (read.contains(name))
            continue;
        // Noted before the file is opened, so a missing one is not tried again in this call. Such
        // a file adds nothing to the result.
        read.append(name);
        QFile file(QDir(commonLicenses).filePath(name));
        // The blank line goes in front of each text, so the caller can append the result directly
        // to a licence body.
        if (file.open(QIODevice::ReadOnly))
            texts += QStringLiteral("\n\n") + QString::fromUtf8(file.readAll()).trimmed();
    }
    return texts;
}

/// The system's copy of the common licence a short name ("LGPL-2.1+", "Apache-2") stands for; empty for none.
QString commonLicenseNamed(QString name, const QString& commonLicenses)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.+_-]*$"));
    // The plus means "or any later version", while the file is named after the version alone:
    // "LGPL-2.1+" is looked up as "LGPL-2.1".
    if (name.endsWith(u'+'))
        name.chop(1);
    // Turns away names that are not a single plain word, such as "MIT/X11" or "GPL-2 or MIT",
    // before they become part of a path.
    if (!plain.match(name).hasMatch())
        return {};
    // "Apache-2" is tried as it stands and then as "Apache-2.0"; the first file that opens is
    // used.
    for (const QString& candidate : {name, name + QStringLiteral(".0")}) {
        QFile file(QDir(commonLicenses).filePath(candidate));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll()).trimmed();
    }
    return {};
}

/// A free-form copyright file without its packaging notes ("This package was debianized by…", "It was
/// downloaded from…", "Source: …") before the licence.
QString freeFormLicense(const QString& text)
{
    // Without the multiline option the caret fits just the start of a block, so a "Source:"
    // further down in a block does not count.
    static const QRegularExpression packagingNote(
        QStringLiteral("^(This package was|It was (downloaded|obtained)|Upstream Authors?:|Source:|Debian)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blankLine(QStringLiteral("\\n[ \\t]*\\n"));
    QStringList blocks = text.split(blankLine, Qt::SkipEmptyParts);
    // Stops at the first block that is not a packaging note, so a later block that looks like one
    // stays in the text. The block is trimmed for the test because a run of blank lines can leave
    // a line break at its start.
    while (!blocks.isEmpty() && packagingNote.match(blocks.first().trimmed()).hasMatch())
        blocks.removeFirst();
    return blocks.join(QStringLiteral("\n\n")).trimmed();
}

} // namespace

// Needs no "Format" header, unlike licenseTextOf: a free-form text with a "License:" line gives a
// name as well. Empty when no paragraph has such a field.
QString licenseNameOf(const QString& copyrightText)
{
    const QList<Paragraph> paragraphs = paragraphsOf(copyrightText);
    const Paragraph* main = mainParagraph(paragraphs);
    return main ? fieldOf(*main, u"License")->value : QString();
}

QString licenseTextOf(const QString& copyrightText, const QString& commonLicenses)
{
    QList<Paragraph> paragraphs = paragraphsOf(copyrightText);
    // A machine-readable part may follow a free-form preface: it starts at its "Format:" header.
    const auto header = std::find_if(paragraphs.cbegin(), paragraphs.cend(),
                                     [](const Paragraph& paragraph) { return fieldOf(paragraph, u"Format"); });
    if (header == paragraphs.cend())
        return freeFormLicense(copyrightText);
    // The preface goes before the main paragraph is chosen, as it could hold a stray licence
    // field. The order matters too: erasing afterwards would leave the pointer dangling.
    paragraphs.erase(paragraphs.cbegin(), header);
    const Paragraph* main = mainParagraph(paragraphs);
    if (!main)
        return {};

    QStringList notices;
    if (const Field* copyright = fieldOf(*main, u"Copyright")) {
        for (const QString& line : QStringList{copyright->value} + copyright->body) {
            const QString holder = line.trimmed();
            if (holder.isEmpty())
                continue;
            // "Portions Copyright (c) 1996" says it already.
            const bool marked = holder.contains(QLatin1String("Copyright"), Qt::CaseInsensitive) ||
                                holder.contains(u'\u00A9') ||
                                holder.contains(QLatin1String("(c)"), Qt::CaseInsensitive);
            notices.append(marked ? holder : QStringLiteral("Copyright ") + holder);
        }
    }

    const Field* license = fieldOf(*main, u"License");
    QStringList bodies;
    if (!license->body.isEmpty()) {
        bodies.append(license->body.join(u'\n').trimmed());
    } else {
        // "LGPL-3 or GPL-2": each licence has its own paragraph, unless the whole expression has one.
        static const QRegularExpression joins(QStringLiteral("\\s+(?:or|and)\\s+"));
        // For "GPL-2 or MIT" a paragraph named just so is looked for first. Failing that, the
        // value is split into "GPL-2" and "MIT" and each is looked up on its own.
        const QString whole = licenseBody(paragraphs, license->value);
        const QStringList names = whole.isEmpty() ? license->value.split(joins, Qt::SkipEmptyParts) : QStringList{};
        if (!whole.isEmpty())
            bodies.append(whole);
        for (const QString& name : names) {
            const QString body = licenseBody(paragraphs, name);
            // With several names each text is headed by its own, as in "MIT:", so the reader can
            // tell them apart. A name without a paragraph is left out.
            if (!body.isEmpty())
                bodies.append(names.size() > 1 ? name + QStringLiteral(":\n") + body : body);
        }
    }
    QString text = notices.join(u'\n');
    if (bodies.isEmpty()) {
        // Only the licence's short name: the system's copy of that common licence ("LGPL-2+" is LGPL-2's).
        const QString common = commonLicenseNamed(license->value, commonLicenses);
        // Without a copy on the system the short name stands alone under the notices. The trim
        // removes the leading blank line when there are no notices.
        return (text + QStringLiteral("\n\n") + license->value + (common.isEmpty() ? QString() : u'\n' + common))
            .trimmed();
    }
    // A body often just points to a common licence on disk, so the licences it names are added in
    // full right after it.
    for (const QString& body : bodies)
        text += QStringLiteral("\n\n") + body + commonLicensesNamedIn(body, commonLicenses);
    return text.trimmed();
}

// Undoes hard wrapping so that the text can wrap to the width of the screen. A 72-character line
// followed by "and conditions" is joined to it with a space, while a 20-character heading keeps
// its line break.
QString reflowedLicense(const QString& text)
{
    // A line at least this long counts as broken by wrapping, a shorter one as ended on purpose.
    constexpr int wrapColumn = 60;
    const QStringList lines = text.split(u'\n');
    QString flowed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        flowed += line;
        // The last line gets no separator, so the text does not grow by a line break.
        if (i + 1 == lines.size())
            break;
        const QString& next = lines.at(i + 1);
        // A blank or indented next line keeps the break, which preserves paragraphs and indented
        // lists. Testing for blank first also makes at(0) valid.
        const bool continues =
            line.trimmed().size() >= wrapColumn && !next.trimmed().isEmpty() && !next.at(0).isSpace();
        flowed += continues ? QStringLiteral(" ") : QStringLiteral("\n");
    }
    return flowed;
}

// Gives one entry per credited project, in the same order. A project whose file cannot be opened
// is still listed, with an empty licence name and text.
QList<OpenSourceLibrary> openSourceLibraries(const QString& docDirectory, const QString& commonLicenses)
{
    QList<OpenSourceLibrary> libraries;
    for (const CreditedProject& project : creditedProjects()) {
        QString text;
        QFile file(QDir(docDirectory).filePath(QString::fromLatin1(project.package) + QStringLiteral("/copyright")));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        // A fixed licence name replaces the one from the file, but just when the file had text;
        // otherwise a name would appear with no licence below it.
        libraries.append(
            {QString::fromUtf8(project.name), QString::fromUtf8(project.description), QString::fromLatin1(project.url),
             text.isEmpty() || !project.license ? licenseNameOf(text) : QString::fromLatin1(project.license),
             reflowedLicense(licenseTextOf(text, commonLicenses))});
    }
    return libraries;
}

CreditsModel::CreditsModel(QObject* parent) : CreditsModel(openSourceLibraries(), parent) {}

// Takes a ready list, so the model can be built without reading files.
CreditsModel::CreditsModel(QList<OpenSourceLibrary> libraries, QObject* parent)
    : QAbstractListModel(parent), libraries_(std::move(libraries))
{
}

int CreditsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has to report 0 rows.
    return parent.isValid() ? 0 : count();
}

QVariant CreditsModel::data(const QModelIndex& index, int role) const
{
    // Checked before at(), which requires a row within the list.
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const OpenSourceLibrary& library = libraries_.at(index.row());
    switch (role) {
    case NameRole:
        return library.name;
    case DescriptionRole:
        return library.description;
    case UrlRole:
        return library.url;
    case LicenseRole:
        return library.license;
    case LicenseTextRole:
        return library.licenseText;
    default:
        return {};
    }
}

QHash<int, QByteArray> CreditsModel::roleNames() const
{
    // QML delegates bind to these names, so a changed name has to be changed there too.
    return {{NameRole, "name"},
            {DescriptionRole, "libraryDescription"},
            {UrlRole, "url"},
            {LicenseRole, "license"},
            {LicenseTextRole, "licenseText"}};
}

// Gives back an address a browser can open, or an empty string. A "mailto" address fails for want
// of a host and an "ftp" one because of its scheme.
QString CreditsModel::browsableUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? url.toString() : QString();
}

} // namespace vexlo::preferences
