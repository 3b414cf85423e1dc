#include "app/preferences/Credits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vexlo::preferences {

// Entries are filled by position: name, description, address, package. All four are plain C
// strings, so swapped values would still compile. The package must match the directory name under
// the documentation directory.
QList<CreditedProject> creditedProjects()
{
    // The descriptions are the projects' own, shown as they stand (never translated).
    return {
        {"Qt", "The cross-platform framework behind every screen, chart and network call.", "https://www.qt.io",
         "libqt6core6"},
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
        {"Inter", "The typeface of the app's text.", "https://rsms.me/inter/", "fonts-inter"},
        {"Noto Color Emoji", "Google's colour emoji font.", "https://github.com/googlefonts/noto-emoji",
         "fonts-noto-color-emoji"},
        {"Material Design Icons", "The icon font behind the app's symbols.",
         "https://github.com/google/material-design-icons", "fonts-material-design-icons-iconfont"},
    };
}

QString licenseNameOf(const QString& copyrightText)
{
    // Multiline mode lets ^ and $ match at each line, and the first hit wins. Only blanks and tabs
    // may follow the colon, so an empty field is passed over instead of taking its value from the
    // next line. Indented fields do not match.
    static const QRegularExpression field(QStringLiteral("^License:[ \\t]*(\\S[^\\n]*)$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = field.match(copyrightText);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QList<OpenSourceLibrary> openSourceLibraries(const QString& docDirectory)
{
    QList<OpenSourceLibrary> libraries;
    for (const CreditedProject& project : creditedProjects()) {
        QString text;
        QFile file(QDir(docDirectory).filePath(QString::fromLatin1(project.package) + QStringLiteral("/copyright")));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        // The order follows the fields of OpenSourceLibrary, which are all strings, so the
        // compiler would not notice a mix-up.
        libraries.append({QString::fromUtf8(project.name), QString::fromUtf8(project.description),
                          QString::fromLatin1(project.url), licenseNameOf(text), text});
    }
    return libraries;
}

CreditsModel::CreditsModel(QObject* parent) : CreditsModel(openSourceLibraries(), parent) {}

CreditsModel::CreditsModel(QList<OpenSourceLibrary> libraries, QObject* parent)
    : QAbstractListModel(parent), libraries_(std::move(libraries))
{
}

int CreditsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent must report zero.
    return parent.isValid() ? 0 : count();
}

QVariant CreditsModel::data(const QModelIndex& index, int role) const
{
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

// Delegates bind to these names, so changing one breaks them without a compile error. The
// description's role name differs from its enum name.
QHash<int, QByteArray> CreditsModel::roleNames() const
{
    return {{NameRole, "name"},
            {DescriptionRole, "libraryDescription"},
            {UrlRole, "url"},
            {LicenseRole, "license"},
            {LicenseTextRole, "licenseText"}};
}

QString CreditsModel::browsableUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? url.toString() : QString();
}

} // namespace vexlo::preferences
