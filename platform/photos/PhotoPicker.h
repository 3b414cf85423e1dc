#pragma once
// The photo picker's loading half: the file the person chose in the picker's dialog (PhotoPickerDialog.qml),
// decoded off the GUI thread.
#include "platform/photos/PhotoDecoding.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>

namespace vexlo::photos {

/// Holds the last photo that loaded. A pick that is no image, or is damaged or too large, leaves the photo as it
/// was; of picks that overlap, only the newest answers.
class PhotoPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The file dialog's filter: every image format this system decodes.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    /// Where the dialog opens: the user's pictures folder, or the home folder while there is none.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
    Q_PROPERTY(QImage photo READ photo NOTIFY photoChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    /// Why the last pick gave no photo, in the person's words; empty after a pick that loaded.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)

public:
    using QObject::QObject;

    /// Decodes the local file `file`; the answer comes on the GUI thread.
    Q_INVOKABLE void load(const QUrl& file);
    /// As `load`, from the bytes of an image file.
    void loadData(const QByteArray& data);

    static QStringList nameFilters();
    static QUrl picturesFolder();
    QImage photo() const { return photo_; }
    bool hasPhoto() const { return !photo_.isNull(); }
    bool isLoading() const { return loading_; }
    QString refusal() const { return refusal_; }

    /// What the person is told about a refused pick.
    static QString refusalText(const PhotoRefusal& refusal);

Q_SIGNALS:
    void photoChanged();
    void loadingChanged();
    void refusalChanged();

private:
    void start(std::function<QImage(PhotoRefusal*)> decode);
    void setLoading(bool loading);
    void setRefusal(const QString& text);

    QImage photo_;
    bool loading_ = false;
    QString refusal_;
    quint64 generation_ = 0;
};

} // namespace vexlo::photos
