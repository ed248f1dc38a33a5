#include "kernel/forms/ExecuteProcess.h"

#include <QProcess>
#include <QStringList>

bool ExecuteAndWaitIdle(const QString& CommandLine, uint16_t ShowWindow)
{
    (void)ShowWindow;
    QStringList arguments = QProcess::splitCommand(CommandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    if (program.isEmpty())
        return false;
    // A detached start returns once the program has been executed (or its
    // execution failed), which is the readiness the callers can rely on.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    return process.startDetached(&pid) && pid > 0;
}
