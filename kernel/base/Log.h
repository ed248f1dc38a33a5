#pragma once
// The program's log file: one line per error, warning or information, each
// with the date and time under the Czech regional settings and a level tag.
#include "kernel/base/Format.h"

#include <QString>

// Log levels, most severe first. Debugging lines are never written.
enum TMsgType { mtSec, mtErr, mtWrn, mtInf, mtDbg };

// "SEC", "ERR", "WRN", "INF", "DBG".
QString MsgTypeTag(TMsgType Kind);

// The full path of the log file, one for the whole process; empty means that
// nothing is logged. The start-up sets it, the end of the program clears it.
QString LogFileName();
void SetLogFileName(const QString& FileName);

// Appends one line to the log: "<date> <time> TAG: Text" with CR LF, in the
// system's ANSI code page. An empty Text writes an empty line. A line break or
// another control character in Text is written as an escape ("\r", "\n",
// "\x1b"), so that one call is always one line of the log. The file is
// opened and closed for every line; whatever goes wrong is swallowed, so that
// logging never disturbs the caller.
void WriteLogLine(TMsgType Kind, const QString& Text);
// Formats (a bad format raises, as Format does) and writes the line.
void WriteLogLineFmt(TMsgType Kind, const QString& Fmt, const TVarRecs& Args);
inline void WriteLogLineFmt(TMsgType Kind, const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    WriteLogLineFmt(Kind, Fmt, TVarRecs(Args));
}
