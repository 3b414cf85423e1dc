#pragma once
// The open-source projects Vexlo is built with, each with the licence its installed package carries
// (/usr/share/doc/<package>/copyright), as the credits screen lists them.
#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

struct OpenSourceLibrary
{
    QString name;
    QString description;
    QString url;
    /// The licence's name as the package's copyright file gives it first ("MIT", "LGPL-2.1+").
    QString license;
    /// The whole copyright file of the package; empty when it is not installed.
    QString licenseText;
};

/// The Debian package whose copyright file holds a project's licence, beside the project's own texts.
struct CreditedProject
{
    const char* name;
    const char* description;
    const char* url;
    const char* package;
};

/// Every credited project, in the order the screen shows them.
QList<CreditedProject> creditedProjects();

/// The first "License:" field of a machine-readable copyright file; empty when there is none.
QString licenseNameOf(const QString& copyrightText);

/// The credited projects with the licences of their installed packages under `docDirectory`.
QList<OpenSourceLibrary> openSourceLibraries(const QString& docDirectory = QStringLiteral("/usr/share/doc"));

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
