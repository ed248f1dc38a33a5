#pragma once
// The test side of the engine peer: another process on the same store,
// driven one command at a time (see EnginePeer.cpp for the commands).
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

class TEnginePeer
{
public:
    TEnginePeer()
    {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Built beside the test executables.
        FProcess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/engine_peer"), {});
        FStarted = FProcess.waitForStarted(10000) && ReadLine() == QLatin1String("ready");
    }
    ~TEnginePeer()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.write("quit\n");
        if (!FProcess.waitForFinished(5000))
            Kill();
    }
    bool Started() const { return FStarted; }
    // One command (its words joined by tabs) and the peer's answer.
    QString Ask(const QStringList& words)
    {
        FProcess.write((words.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        FProcess.waitForBytesWritten(5000);
        return ReadLine();
    }
    // Ends the peer the hard way, as a crash would: nothing of it runs any more.
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

private:
    QString ReadLine()
    {
        while (!FProcess.canReadLine())
            if (!FProcess.waitForReadyRead(20000))
                return QStringLiteral("<no answer>");
        return QString::fromUtf8(FProcess.readLine()).trimmed();
    }
    QProcess FProcess;
    bool FStarted = false;
};
