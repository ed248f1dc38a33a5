#include "kernel/base/Log.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"

#include <QFile>
#include <QMutex>

namespace {

QMutex& logNameLock()
{
    static QMutex m;
    return m;
}

QString& logName()
{
    static QString name;
    return name;
}

} // namespace

QString MsgTypeTag(TMsgType Kind)
{
    switch (Kind) {
    case mtSec: return QStringLiteral("SEC");
    case mtErr: return QStringLiteral("ERR");
    case mtWrn: return QStringLiteral("WRN");
    case mtInf: return QStringLiteral("INF");
    case mtDbg: return QStringLiteral("DBG");
    }
    return QString();
}

QString LogFileName()
{
    QMutexLocker lock(&logNameLock());
    return logName();
}

void SetLogFileName(const QString& FileName)
{
    QMutexLocker lock(&logNameLock());
    logName() = FileName;
}

void WriteLogLine(TMsgType Kind, const QString& Text)
{
    try {
        const QString fileName = LogFileName();
        if (fileName.isEmpty() || Kind == mtDbg)
            return;
        QByteArray line;
        if (!Text.isEmpty())
            line = AnsiEncode(QString(DateTimeToStr(Now()) + QLatin1Char(' ') + MsgTypeTag(Kind) + QStringLiteral(": ")
                              + Text));
        line += "\r\n";
        // Appending never truncates; a missing file is created. One write per
        // line keeps lines of several threads from interleaving.
        // A log made here is its owner's alone; one made elsewhere keeps its rights.
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner))
            return;
        f.write(line);
        f.close();
    } catch (...) {
    }
}

void WriteLogLineFmt(TMsgType Kind, const QString& Fmt, const TVarRecs& Args)
{
    WriteLogLine(Kind, Format(Fmt, Args));
}
