#pragma once
// Running an outside tool that a benchmark measures itself against (GDAL's
// ogr2ogr, from gdal-bin) to its end.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace grfbench {

// True when Program started and ended with exit code 0; otherwise its
// error output goes to the error stream and the answer is false.
inline bool RunTool(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (gdal-bin): %s\n", qPrintable(Program),
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
        return false;
    }
    return true;
}

} // namespace grfbench
