#pragma once
// What the home tab needs of the leaderboard to open a board that a link or a shortcut names.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vexlo {

/// Makes a board the selected one and loads its standings for a day; `done` runs once that has finished (or
/// failed), on the GUI thread. The composition root gives the leaderboard's; without one a board opens as it is.
class TrodboardBoardSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root gives the leaderboard's board selector.")

public:
    using QObject::QObject;
    /// `boardKey` is "world" or "group:" and a group's UUID.
    virtual void selectBoard(const QString& boardKey, const QDateTime& date, std::function<void()> done) = 0;
};

} // namespace vexlo
