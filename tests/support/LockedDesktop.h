#pragma once
// The app lock's tests on a desktop of their own: programs that play locked applications (vexlo-test-lockable)
// with what reached their windows, and the shields the screen-time service lays over them.
#include "tests/support/X11Session.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vexlo::test {

/// One run of vexlo-test-lockable on the session: its windows, and the lines it wrote about them ("key 0x…",
/// "button 0x…", "focus 0x…", "delete 0x…").
class LockableProgram
{
public:
    /// Starts it with `arguments` and waits until it has mapped its windows.
    LockableProgram(X11Session& session, const QStringList& arguments);
    ~LockableProgram();
    LockableProgram(const LockableProgram&) = delete;
    LockableProgram& operator=(const LockableProgram&) = delete;

    bool started() const { return windows_.size() == expected_; }
    QList<quint32> windows() const { return windows_; }
    /// What it reported so far, beyond its windows.
    QStringList reports();
    /// The reports of `kind` ("key", "button", "focus", "delete").
    int count(const QString& kind);
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    bool waitForFinished(int timeoutMs);

private:
    void read();

    QProcess process_;
    qsizetype expected_ = 1;
    QList<quint32> windows_;
    QStringList reports_;
};

/// XDG data directories of the test's own, holding the desktop entries of the applications a lock can choose.
class LockableEntries
{
public:
    /// Calc: the locked application of the tests, whose windows are of class CalcMain (`calc()` starts one).
    static const QString calcEntry;
    /// Creates the directories with `calc.desktop` in them.
    LockableEntries();
    bool ok() const { return ok_; }
    /// Writes `share/applications/<fileName>`.
    bool add(const QString& fileName, const QString& entry);
    /// `base` with the XDG data directories pointed here.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    /// vexlo-test-lockable's arguments for Calc's windows, with `more`.
    static QStringList calc(const QStringList& more = {});

private:
    QTemporaryDir root_;
    bool ok_ = false;
};

/// The shield over `window` (a viewable window of the shield program that is WM_TRANSIENT_FOR it), 0 for none.
quint32 shieldOver(X11Session& session, quint32 window);
/// Every shield on the screen, shown or not.
QList<quint32> shields(X11Session& session);
/// Whether `window` is covered: one shown shield over it, on its frame (title bar and borders too), above it.
bool isCovered(X11Session& session, quint32 window);
/// The pixels of `colour` in the screen's picture: a lockable program's own colour shows where it lies uncovered.
int pixelsOf(X11Session& session, QRgb colour);

/// The colour vexlo-test-lockable fills its windows with unless told otherwise.
inline constexpr QRgb lockableColour = 0xffcc3333;

} // namespace vexlo::test
