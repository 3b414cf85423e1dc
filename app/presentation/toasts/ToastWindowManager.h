#pragma once
// Short confirmations floating at the top of the active window, above sheets and covers, that let touches
// outside the capsule through to what lies below.
#include "platform/ui/QmlInstance.h"
#include "platform/ui/Services.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

namespace vexlo::presentation {

/// One process-wide presenter with one transient and one persistent slot. Each toast is an overlay layer of
/// its own laid over the active window's content above every popup (the desktop has no transparent,
/// click-through windows without a compositor); the layer takes no touches, only its capsule does.
class ToastWindowManager : public QObject
{
    Q_OBJECT
    /// Room the app keeps at the top of its window for a banner of its own (a running workout's live
    /// activity); toasts come in below it.
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)

public:
    /// `haptics` plays the light tap of each toast.
    explicit ToastWindowManager(ui::Haptics& haptics, QObject* parent = nullptr);

    /// Replaces any toast on screen at once (no animation) with a new one on the first active window;
    /// nothing happens when no window is active. Durations are seconds.
    Q_INVOKABLE void show(const QString& title, const QString& systemImage, const QColor& tintColor, double duration);
    /// Removes the transient toast at once.
    Q_INVOKABLE void hide();
    /// Removes the persistent toast at once.
    Q_INVOKABLE void hidePersistent();
    /// Turns a persistent toast on screen into its green check mark and removes it 2 seconds later; without one,
    /// nothing happens.
    Q_INVOKABLE void showPersistentSuccess(const QString& title);
    /// Called by a toast's view when it has animated out.
    Q_INVOKABLE void dismiss(QQuickItem* layer);
    /// Puts the spinner toast on screen (the slot `showPersistentSuccess` completes).
    Q_INVOKABLE void showPersistent(const QString& title, const QColor& tintColor);

    qreal topInset() const { return topInset_; }
    void setTopInset(qreal inset);

    /// The current toast layers (for tests), or null.
    QQuickItem* toastLayer() const { return window_; }
    QQuickItem* persistentLayer() const { return persistentWindow_; }
    /// The window toasts go to now: the first active Qt Quick window, in the application's window order.
    static QQuickWindow* activeWindow();

Q_SIGNALS:
    void topInsetChanged();

private:
    QQuickItem* createLayer(QQuickWindow* window, const QString& file, const QVariantMap& properties);

    ui::Haptics& haptics_;
    QPointer<QQuickItem> window_;
    QPointer<QQuickItem> persistentWindow_;
    qreal topInset_ = 0;
};

/// The presenter the composition root built, as the QML singleton `ToastWindowManager`. Qt 6.4 builds a
/// default-constructible singleton type itself, ignoring its factory; a separate factory keeps QML on the one
/// presenter.
struct ToastWindowManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::presentation::ToastWindowManager)
    QML_NAMED_ELEMENT(ToastWindowManager)
    QML_SINGLETON

public:
    static ToastWindowManager* create(QQmlEngine*, QJSEngine*) { return ui::QmlInstance<ToastWindowManager>::create(); }
};

/// Shows a toast each time `isPresented`, a counter, changes to a new value (never for its first value).
class ToastModifier : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// Where the toast shows: the singleton `ToastWindowManager`.
    Q_PROPERTY(vexlo::presentation::ToastWindowManager* toasts MEMBER toasts_ NOTIFY toastsChanged REQUIRED)
    Q_PROPERTY(int isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY contentChanged)
    Q_PROPERTY(QString systemImage MEMBER systemImage_ NOTIFY contentChanged)
    Q_PROPERTY(QColor tintColor MEMBER tint_ NOTIFY contentChanged)
    Q_PROPERTY(double duration MEMBER duration_ NOTIFY contentChanged)

public:
    explicit ToastModifier(QObject* parent = nullptr) : QObject(parent) {}
    int isPresented() const { return count_; }
    void setIsPresented(int count);
    void classBegin() override {}
    void componentComplete() override { complete_ = true; }

Q_SIGNALS:
    void toastsChanged();
    void isPresentedChanged();
    void contentChanged();

private:
    ToastWindowManager* toasts_ = nullptr;
    int count_ = 0;
    bool complete_ = false;
    QString title_;
    QString systemImage_;
    QColor tint_;
    double duration_ = 2.0;
};

} // namespace vexlo::presentation
