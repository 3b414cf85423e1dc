/*
 * Runs programs that play locked applications on a test X11 session and checks how the shields lie
 * over their windows. LockableEntries writes the desktop entries, and its environment() points a
 * process at them. LockableProgram starts the helper, and read() sorts its output into window ids
 * and reports. The free functions query the session afresh on each call, so a test can poll them
 * while shields come and go.
 */
#include "tests/support/LockedDesktop.h"

#include "tests/support/ProcessRun.h"

#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

#include <algorithm>

namespace vexlo::test {

const QString LockableEntries::calcEntry = QStringLiteral(
    "[Desktop Entry]\nType=Application\nName=Calc\nExec=calc\nStartupWMClass=CalcMain\nCategories=Utility;\n");

LockableEntries::LockableEntries()
{
    // The directories come first because opening a file for writing does not create its parents; a
    // failure anywhere in the chain skips the rest and leaves ok() false.
    ok_ = root_.isValid() && QDir().mkpath(root_.filePath(QStringLiteral("share/applications"))) &&
          QDir().mkpath(root_.filePath(QStringLiteral("home"))) && add(QStringLiteral("calc.desktop"), calcEntry);
}

bool LockableEntries::add(const QString& fileName, const QString& entry)
{
    QFile file(root_.filePath(QStringLiteral("share/applications/") + fileName));
    return file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) == entry.toUtf8().size();
}

QProcessEnvironment LockableEntries::environment(QProcessEnvironment base) const
{
    // Replaces the base's values instead of adding to them, so a lookup through these two
    // variables sees just this test's entries.
    base.insert(QStringLiteral("XDG_DATA_DIRS"), root_.filePath(QStringLiteral("share")));
    base.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("home")));
    return base;
}

QStringList LockableEntries::calc(const QStringList& more)
{
    return QStringList{QStringLiteral("--instance"), QStringLiteral("calc"), QStringLiteral("--class"),
                       QStringLiteral("CalcMain")} +
           more;
}

LockableProgram::LockableProgram(X11Session& session, const QStringList& arguments)
{
    const qsizetype windows = arguments.indexOf(QStringLiteral("--windows"));
    if (windows >= 0)
        expected_ = arguments.value(windows + 1).toInt();
    process_.setProcessEnvironment(session.environment());
    process_.start(builtProgram("/tests/platform/screentime/vexlo-test-lockable"), arguments);
    X11Session::waitFor(
        [this] {
            // Ids are collected while waiting: with "--windows 3" the wait ends at the third id,
            // or early if the program exits, and started() then tells which.
            read();
            return windows_.size() >= expected_ || process_.state() == QProcess::NotRunning;
        },
        10000);
}

LockableProgram::~LockableProgram()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

void LockableProgram::read()
{
    // Takes whole lines only; a half-written one stays in the process's buffer for the next call.
    while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (line.startsWith(QLatin1String("window ")))
            windows_.append(line.mid(7).toUInt(nullptr, 16));
        else if (!line.isEmpty())
            reports_.append(line);
    }
}

QStringList LockableProgram::reports()
{
    // A zero timeout picks up output already in the pipe without waiting for more, so a test that
    // runs no event loop still gets current lines.
    process_.waitForReadyRead(0);
    read();
    return reports_;
}

int LockableProgram::count(const QString& kind)
{
    const QStringList all = reports();
    return int(std::count_if(all.cbegin(), all.cend(),
                             [&](const QString& line) { return line.startsWith(kind + QLatin1Char(' ')); }));
}

bool LockableProgram::waitForFinished(int timeoutMs)
{
    return X11Session::waitFor([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
}

QList<quint32> shields(X11Session& session)
{
    QList<quint32> found;
    for (const quint32 client : session.clients()) {
        if (session.instanceName(client) == "vexlo-shield")
            found.append(client);
    }
    return found;
}

quint32 shieldOver(X11Session& session, quint32 window)
{
    for (const quint32 shield : shields(session)) {
        const QList<quint32> parent = session.x().listProperty(shield, XCB_ATOM_WM_TRANSIENT_FOR);
        if (!parent.isEmpty() && parent.first() == window && session.isViewable(shield))
            return shield;
    }
    return 0;
}

bool isCovered(X11Session& session, quint32 window)
{
    int over = 0;
    quint32 shield = 0;
    for (const quint32 candidate : shields(session)) {
        const QList<quint32> parent = session.x().listProperty(candidate, XCB_ATOM_WM_TRANSIENT_FOR);
        if (!parent.isEmpty() && parent.first() == window && session.isViewable(candidate)) {
            ++over;
            shield = candidate;
        }
    }
    // Two shields over one window count as a failure just as none does.
    if (over != 1)
        return false;
    if (session.frameGeometry(shield) != session.frameGeometry(window))
        return false;
    const QList<quint32> stack = session.stacking();
    // A higher index is taken as nearer the top; a shield frame absent from the list gives -1 and
    // so never counts as above.
    return stack.indexOf(session.x().frameOf(shield)) > stack.indexOf(session.x().frameOf(window));
}

int pixelsOf(X11Session& session, QRgb colour)
{
    const QImage picture = session.grab();
    int found = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The grabbed alpha byte is forced to ff before comparing, so 0x00cc3333 matches
            // 0xffcc3333; a colour passed without full alpha matches nothing.
            if ((line[x] | 0xff000000) == colour)
                ++found;
        }
    }
    return found;
}

} // namespace vexlo::test
