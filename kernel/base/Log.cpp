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

// A text's line breaks and other control characters, written as they are,
// would end the entry early and let what follows pass for an entry of its
// own (a file name, a server's reply or a user's input that carries a date
// and a tag); an administrator reading the log, or a tool that counts its
// ERR lines, would be misled. They are written as visible escapes instead.
QString asOneLine(const QString& Text)
{
    QString line;
    line.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            line += QStringLiteral("\\r");
        else if (u == u'\n')
            line += QStringLiteral("\\n");
        else if ((u < 0x20 && u != u'\t') || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029)
            line += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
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
                              + asOneLine(Text)));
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
