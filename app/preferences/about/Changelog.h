#pragma once
// The releases the What's New sheet and the changelog show: a fixed list, newest first, whose notes are looked up
// by key ("changelog." and the version) when the list is first used.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

struct ReleaseEntry
{
    QString version;
    QString notes;
};

/// The notes kept under `key` in the user's language; a key with no notes reads as itself.
QString releaseNotesFor(const QString& key);

/// Every release, newest first; built once, on first use, from any thread.
const QList<ReleaseEntry>& releases();

/// The notes as the screens show them: without the blank lines and spaces around them.
QString displayedNotes(const ReleaseEntry& entry);

/// The releases for the screens: the newest one and the whole list of {version, notes} maps.
class ChangelogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString latestVersion READ latestVersion CONSTANT)
    Q_PROPERTY(QString latestNotes READ latestNotes CONSTANT)
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
    explicit ChangelogModel(QObject* parent = nullptr);

    QString latestVersion() const;
    QString latestNotes() const;
    QVariantList entries() const;
};

} // namespace vexlo::preferences
