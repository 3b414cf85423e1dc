#pragma once
// The avatar store on disk: object paths checked segment by segment, images told by their bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::server {

/// The object path's segments when every one is a plain file name (letters, digits, '.', '_', '-', not
/// starting with '.', at most 255 bytes; at most 8 of them): no "..", no absolute path, no backslash, no NUL.
std::optional<QStringList> checkedObjectPath(const QStringList& segments);

/// The image type of the bytes ("image/jpeg", "image/png", "image/heic", "image/webp"), or empty.
QByteArray imageTypeOf(const QByteArray& bytes);

/// Writes the object whole (a file of its own, then renamed into place), 0600 in directories 0700; false with
/// `error` when it could not. `replace` false refuses an existing object.
enum class StoreResult { Stored, Exists, Failed };
StoreResult storeObject(const QString& root, const QStringList& segments, const QByteArray& bytes, bool replace,
                        QString* error);

/// Removes one stored file; false when there was none.
bool removeObject(const QString& root, const QStringList& segments);

/// Removes the temporaries of uploads that never finished (a gateway killed while writing one) older than
/// `olderThanSeconds`: a live upload writes its temporary in one go and renames it at once. How many went.
int removeLeftoverUploads(const QString& root, qint64 olderThanSeconds);

/// Keeps the `count` newest objects of one user's folder (a lower-case UUID), `stored` (its segments) always
/// among them, and removes the others.
void keepNewestObjects(const QString& root, const QString& userId, const QStringList& stored, int count);

/// Removes the folder of one user (a lower-case UUID) and everything in it.
void removeUserFolder(const QString& root, const QString& userId);

} // namespace vexlo::server
