#pragma once
// The presenters of the Activity screen's empty and search state views: the empty list of a filter, and the
// "Thinking" label whose dots count up while a search is parsed.
#include "platform/core/Timer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace vexlo::activity {

/// What `EmptyStateView` shows for `selectedFilter` (a filter's stored name; anything else reads as all).
class EmptyStatePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedFilter READ selectedFilter WRITE setSelectedFilter NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    using QObject::QObject;

    const QString& selectedFilter() const { return selectedFilter_; }
    void setSelectedFilter(const QString& filter);
    QString icon() const;
    QString title() const;
    QString message() const;

Q_SIGNALS:
    void changed();

private:
    QString selectedFilter_;
};

/// The label under the parsing spinner: "Thinking" and zero to three dots, one more every 0.4 seconds while
/// `active`; with reduce motion three dots that never change.
class SearchParsingPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    /// True while the indicator is on screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    /// The longest label, which reserves the width so the text does not move as dots come.
    Q_PROPERTY(QString widestLabel READ widestLabel CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)

public:
    static constexpr std::chrono::milliseconds dotStep{400};

    explicit SearchParsingPresenter(QObject* parent = nullptr);

    /// "Thinking", localized once a process.
    static const QString& thinkingLabel();

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    bool active() const { return active_; }
    void setActive(bool active);
    int dotCount() const { return dotCount_; }
    QString label() const;
    QString widestLabel() const;
    QString accessibleName() const { return thinkingLabel(); }

Q_SIGNALS:
    void changed();

private:
    void restart();

    bool reduceMotion_ = false;
    bool active_ = false;
    int dotCount_ = 0;
    Timer timer_;
};

} // namespace vexlo::activity
