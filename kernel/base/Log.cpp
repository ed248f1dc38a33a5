#include "kernel/base/Log.h"

#include <QFile>
#include <QMutex>
#include <QStringEncoder>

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

// The log is read with the tools of the system's ANSI code page.
QByteArray toAnsi(const QString& Text)
{
    QStringEncoder enc("windows-1250", QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return Text.toLatin1();
    return enc.encode(Text);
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

QString LogDateTimeToStr(const QDateTime& When)
{
    const TFormatSettings& fs = FormatSettings();
    const QDate d = When.date();
    const QTime t = When.time();
    QString s = QString::number(d.day()) + fs.DateSeparator + QString::number(d.month())
        + fs.DateSeparator + QString::number(d.year());
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0 || t.msec() != 0)
        s += QLatin1Char(' ') + QString::number(t.hour()) + fs.TimeSeparator
            + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) + fs.TimeSeparator
            + QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
    return s;
}

void WriteLogLine(TMsgType Kind, const QString& Text)
{
    try {
        const QString fileName = LogFileName();
        if (fileName.isEmpty() || Kind == mtDbg)
            return;
        QByteArray line;
        if (!Text.isEmpty())
            line = toAnsi(LogDateTimeToStr(QDateTime::currentDateTime()) + QLatin1Char(' ')
                          + MsgTypeTag(Kind) + QStringLiteral(": ") + Text);
        line += "\r\n";
        // Appending never truncates; a missing file is created. One write per
        // line keeps lines of several threads from interleaving.
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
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
