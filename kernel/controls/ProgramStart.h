#pragma once
// Starting an outside program the user named in the configuration, waiting
// until it is ready for its user, and ending it again. The program is run
// as a file with an argument list, never through a shell, so a setting can
// name only the program to run. Main thread only.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QProcess;

// How often the wait for an idle program looks at it, through the sleep seam.
constexpr int ProgramIdlePollMs = 50;

// True when the process waits for something rather than working: it sleeps
// and has no child process (a script still running a command, or one whose
// command has ended and not been collected, is busy). The process table is
// read under Root as /proc is laid out.
bool IsProcessIdle(uint32_t ProcessId, const QString& Root = QStringLiteral("/proc"));

// Starts Program with Arguments and waits, without a time limit, until it
// is idle or has ended. Null with Error (the system's reason) when it cannot
// be started.
std::unique_ptr<QProcess> StartProgramUntilIdle(const QString& Program, const QStringList& Arguments,
                                                QString& Error);

// Ends a program StartProgramUntilIdle started: SIGTERM, then SIGKILL when
// it is still there after ProcessKillWaitMs. True when it has ended.
bool EndStartedProgram(QProcess& Process);
