#pragma once
// Points the log at a fresh file for the life of the object, so that a test
// can read back the lines that the code under test wrote.
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringList>

namespace karbo::test {

class LogCapture
{
public:
    LogCapture() : FPath(FDir.file(QStringLiteral("capture.log"))) { SetLogFileName(FPath); }
    ~LogCapture() { SetLogFileName(QString()); }

    // The texts of the lines of one level, without time stamp and tag.
    QStringList Lines(TMsgType Kind = mtErr) const
    {
        QFile file(FPath);
        QStringList result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QString tag = QLatin1Char(' ') + MsgTypeTag(Kind) + QStringLiteral(": ");
        const QStringList lines = AnsiDecode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const qsizetype at = line.indexOf(tag);
            if (at >= 0)
                result << line.mid(at + tag.size());
        }
        return result;
    }

    // Everything written to the log, as text.
    QString Raw() const
    {
        QFile file(FPath);
        return file.open(QIODevice::ReadOnly) ? AnsiDecode(file.readAll()) : QString();
    }

private:
    TempDir FDir;
    QString FPath;
};

} // namespace karbo::test
