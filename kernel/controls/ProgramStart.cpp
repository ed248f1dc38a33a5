/*
 * Starts a program, watches the process table until it has settled, and can end it again.
 * StartProgramUntilIdle polls IsProcessIdle, which reads one stat file for the process and then
 * those of the others to look for children. The caller owns the process object it gets back and
 * passes it to EndStartedProgram.
 */
#include "kernel/controls/ProgramStart.h"

#include "kernel/base/DateTime.h"
#include "kernel/controls/SystemRoutines.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The state letter and the parent's number of a /proc/<pid>/stat line; the
// command name in parentheses may hold blanks and parentheses itself.
bool readStat(const QString& Path, char& State, uint32_t& Parent)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    // "12 (a) b) S 7 12" is cut at the last parenthesis, which leaves state S and parent 7.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return false;
    State = fields[0][0];
    bool ok = false;
    Parent = fields[1].toUInt(&ok);
    return ok;
}

} // namespace

bool IsProcessIdle(uint32_t ProcessId, const QString& Root)
{
    char state = 0;
    uint32_t parent = 0;
    // A process that cannot be read counts as busy; the caller's loop ends on the state of the
    // process object instead.
    if (!readStat(Root + QLatin1Char('/') + QString::number(ProcessId) + QStringLiteral("/stat"), state, parent) ||
        state != 'S')
        return false;
    const QStringList entries = QDir(Root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool numeric = false;
        e.toUInt(&numeric);
        if (!numeric)
            continue;
        char childState = 0;
        uint32_t childParent = 0;
        // A process that ended since the listing just fails to read and is passed over.
        if (readStat(Root + QLatin1Char('/') + e + QStringLiteral("/stat"), childState, childParent) &&
            childParent == ProcessId)
            return false;
    }
    return true;
}

std::unique_ptr<QProcess> StartProgramUntilIdle(const QString& Program, const QStringList& Arguments,
                                                QString& Error)
{
    auto process = std::make_unique<QProcess>();
    // The program talks to its user, not to us: its output goes where ours does.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setProgram(Program);
    process->setArguments(Arguments);
    process->start();
    if (!process->waitForStarted(-1)) {
        Error = process->errorString();
        return nullptr;
    }
    const auto pid = static_cast<uint32_t>(process->processId());
    // The state is tested first, so a program that ends early stops the wait and is returned as
    // ended.
    while (process->state() == QProcess::Running && !IsProcessIdle(pid)) {
        PauseMs(ProgramIdlePollMs);
        // Lets the process object notice an ending without an event loop.
        process->waitForFinished(0);
    }
    return process;
}

bool EndStartedProgram(QProcess& Process)
{
    // Needed because waitForFinished returns false for a process that is not running.
    if (Process.state() == QProcess::NotRunning)
        return true;
    Process.terminate();
    if (Process.waitForFinished(ProcessKillWaitMs))
        return true;
    Process.kill();
    // With both waits used up this blocks for twice ProcessKillWaitMs.
    return Process.waitForFinished(ProcessKillWaitMs);
}
