#pragma once
// The open-source projects Vexlo is built with: the libraries the app and the plugins it loads link, and the fonts
// it draws with, each with the licence its installed package carries (/usr/share/doc/<package>/copyright), as the
// credits screen lists them.
#include <QAbstractListModel>
#include <QString>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace vexlo::preferences {

struct OpenSourceLibrary
{
    QString name;
    QString description;
    QString url;
    /// The licence's name as the package's copyright file gives it first ("MIT", "LGPL-2.1+").
    QString license;
    /// The licence itself as the package's copyright file gives it: the copyright lines and the licence's text (the
    /// system's copy of a common licence where the file points to it), reflowed for the screen; empty when the
    /// package is not installed.
    QString licenseText;
};

/// The Debian package whose copyright file holds a project's licence, beside the project's own texts.
struct CreditedProject
{
    const char* name;
    const char* description;
    const char* url;
    const char* package;
    /// The project's other packages (its further libraries); one ending in "*" stands for every package it begins.
    QList<const char*> alsoCovers = {};
    /// The licence's name where the package's copyright file is free-form text that names none.
    const char* license = nullptr;
};

/// Every credited project, in the order the screen shows them.
QList<CreditedProject> creditedProjects();

/// The credited project a Debian package belongs to; none when nothing credits it.
std::optional<CreditedProject> creditFor(const QString& package);

/// The licence of the package's files as a whole ("Files: *", else the first "License:" field) of a copyright
/// file; empty when there is none.
QString licenseNameOf(const QString& copyrightText);

/// The licence's text from a copyright file: for a machine-readable one, the copyright lines and the text of the
/// licence of the package's files (a common licence it points to read from `commonLicenses`), never the packaging
/// fields; a free-form file is the licence text as it stands.
QString licenseTextOf(const QString& copyrightText,
                      const QString& commonLicenses = QStringLiteral("/usr/share/common-licenses"));

/// Hard-wrapped lines of running text joined into paragraphs that wrap to the screen: a line that runs near the
/// usual wrap column (60 characters and more) goes on in the next one unless that one is indented or empty.
/// Short lines (copyright lists, headings) and indented ones keep their breaks.
QString reflowedLicense(const QString& text);

/// The credited projects with the licences of their installed packages under `docDirectory`.
QList<OpenSourceLibrary>
openSourceLibraries(const QString& docDirectory = QStringLiteral("/usr/share/doc"),
                    const QString& commonLicenses = QStringLiteral("/usr/share/common-licenses"));

class CreditsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, DescriptionRole, UrlRole, LicenseRole, LicenseTextRole };

    explicit CreditsModel(QObject* parent = nullptr);
    CreditsModel(QList<OpenSourceLibrary> libraries, QObject* parent = nullptr);

    int count() const { return static_cast<int>(libraries_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The address of a card as a web address to open; "" when it is not a well-formed http or https address.
    Q_INVOKABLE static QString browsableUrl(const QString& text);

private:
    QList<OpenSourceLibrary> libraries_;
};

} // namespace vexlo::preferences
