#pragma once
// Small routines around the machine the program runs on: the temporary
// folder, the program's own file and version, the user's name, the running
// processes, and key presses sent to the program's own focused widget.
//
// The process routines read the system's process table afresh at every call
// (/proc, through a reader that tests can replace) and can end only other
// instances of this program: processes of the same user whose executable is
// the same file as ours. They run on any thread; ending a process blocks the
// caller for up to ProcessKillWaitMs twice.
#include "kernel/base/Records.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <sys/types.h>

// The system's temporary folder with a trailing "/".
QString GetTempDir();
// The full file name of the running executable.
QString GetAppModuleName();
// The same with its extension (the part from the last dot of the file name
// on, if any) replaced by Ext, which brings its own dot (".log").
QString GetAppFileWithExt(const QString& Ext);
// The four-part version of a program file: the build version for our own
// executable (under any path that leads to it), zeros for every other file.
TFileVersion ReadFileVersion(const QString& FileName);
// The account name of the user the program runs as.
QString GetLoginUserName();

// One running process as the process table shows it.
struct TProcessEntry
{
    uint32_t ProcessId = 0;
    // The executable's file name without folder; when the executable cannot
    // be read (another user's process), the name the process was started by.
    QString ExeName;
    // The real user the process runs as.
    uid_t Uid = static_cast<uid_t>(-1);
    // The executable file's identity; ExeKnown is false when it cannot be read.
    bool ExeKnown = false;
    dev_t ExeDevice = 0;
    ino_t ExeInode = 0;
};

// Reads the process table laid out as /proc is under Root, in the order of
// its folder listing.
QList<TProcessEntry> ReadProcTable(const QString& Root = QStringLiteral("/proc"));
// Where the routines take the process table from; ReadProcTable by default.
// Returns the reader it replaces; an empty reader restores the default.
using TProcessReader = std::function<QList<TProcessEntry>()>;
TProcessReader SetProcessReader(TProcessReader Reader);

// An item of ListProcesses: the executable's file name and the process number.
struct TProcessItem
{
    QString ExeName;
    uint32_t ProcessId = 0;
};

// Replaces List with one item per running process (once per process number);
// with ExeName given, only processes whose executable's file name equals it
// without regard to case.
void ListProcesses(QList<TProcessItem>& List, const QString& ExeName = QString());
// True when a process runs whose executable's file name equals Name without
// regard to case; a Name without extension is compared with the executable
// names without theirs.
bool IsProcessRunning(const QString& Name);
// The number of the first such process; 0 when none.
uint32_t FindProcessId(const QString& Name);

// How long a process may take to end after SIGTERM before it gets SIGKILL,
// and after SIGKILL before it counts as not ended.
constexpr int ProcessKillWaitMs = 3000;

// Ends another instance of this program: SIGTERM, then SIGKILL when it is
// still there after ProcessKillWaitMs. True when it is gone. Any other process
// (another user's, another executable, process 0, 1 or our own) is left
// alone: false and one log line.
bool TerminateProcessById(uint32_t ProcessId);
// Ends the process FindProcessId finds, under the same rule; false when none runs.
bool TerminateProcessByName(const QString& Name);
// The numbers of the processes of our user whose executable is the file
// ProgramFile (any path leading to it); empty when the file does not exist.
QList<uint32_t> GetProgramProcessIds(const QString& ProgramFile);
// Ends a process of our user whose executable is ProgramFile, as
// TerminateProcessById does for our own instances; any other is left alone.
bool TerminateProgramProcess(uint32_t ProcessId, const QString& ProgramFile);
// The numbers of the other processes of our user that run our executable.
QList<uint32_t> GetOtherInstanceIds();
// Ends each of them; true when every one ended (also when there are none).
bool TerminateOtherInstances();

// Windows virtual-key codes the program sends.
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
// A key code that is not given.
constexpr int KeyCodeMissing = 0xFFFF;

// Posts one press (Down) or release of a key to the program's focused widget;
// nothing is sent to other programs. The key is given by its Windows virtual
// key, by its scan code (keyboard set 1, US layout), or by both, the virtual
// key then deciding; a missing code is KeyCodeMissing (or -1). Sends nothing
// without a focused widget or for a code that names no key.
void SendKeyEvent(int VirtualKey, int ScanCode, bool Down);
// Would type Text into the Start menu of another desktop to start a program;
// this desktop has no Start menu, so nothing happens.
void StartProgramFromStartMenu(const QString& Text, int DelayMs);
