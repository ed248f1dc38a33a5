// How the cost of three runs grows with their size: the shapefile import
// into the active file (ShpImportBench), the police import of a single file
// with its points (PoliceImportBench) and the bulk update of internal
// databases (DbUpdateBench), each at 2 000, 20 000 and 200 000 records.
// Every size is a process of its own (the benchmark's "once" run,
// BenchGrowth.h), so that one size's memory never counts in another's.
// Prints each run's time, its time per record and its peak memory, then per
// path the largest time per record over the smallest (aim 1.5) and the peak
// at the largest size (aim below 500 MB). GROWTHBENCH_SIZES sets other sizes
// ("2000,20000"); the programs are looked for beside this one.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TPath
{
    const char* Name;
    QString Program;
    // The environment variable that sets the size, or none when the size
    // is the argument after "once".
    QString SizeVariable;
};

struct TOnce
{
    bool Ok = false;
    double Ms = 0;
    long long PeakKb = 0;
};

// Runs Path at Records; its "once" line read.
TOnce runOnce(const TPath& Path, int Records)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QStringList args{QStringLiteral("once")};
    if (Path.SizeVariable.isEmpty())
        args << QString::number(Records);
    else
        env.insert(Path.SizeVariable, QString::number(Records));
    p.setProcessEnvironment(env);
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(Path.Program), args);
    TOnce out;
    if (!p.waitForStarted(10000) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        std::fprintf(stderr, "%s at %d failed: %s\n", qPrintable(Path.Program), Records,
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
        return out;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() >= 4 && f[0] == "once" && f[1].toInt() == Records) {
            out.Ms = f[2].toDouble();
            out.PeakKb = f[3].toLongLong();
            out.Ok = true;
        }
    }
    if (!out.Ok)
        std::fprintf(stderr, "%s at %d printed no measurement\n", qPrintable(Path.Program), Records);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes{2000, 20000, 200000};
    if (qEnvironmentVariableIsSet("GROWTHBENCH_SIZES")) {
        sizes.clear();
        for (const QString& s : qEnvironmentVariable("GROWTHBENCH_SIZES").split(u','))
            if (s.toInt() > 0)
                sizes.push_back(s.toInt());
    }
    const TPath paths[] = {
        {"shapefile import", QStringLiteral("ShpImportBench"), QStringLiteral("GRFBENCH_OBJECTS")},
        {"police import, single file", QStringLiteral("PoliceImportBench"), QString()},
        {"bulk update", QStringLiteral("DbUpdateBench"), QStringLiteral("DBUPDATEBENCH_RECORDS")},
    };
    bool failed = false;
    for (const TPath& path : paths) {
        std::vector<double> perRecord;
        long long lastPeak = 0;
        for (int records : sizes) {
            const TOnce once = runOnce(path, records);
            if (!once.Ok) {
                failed = true;
                break;
            }
            perRecord.push_back(once.Ms * 1000 / records);
            lastPeak = once.PeakKb;
            std::printf("%-28s %7d records: %10.1f ms  %8.2f us/record  peak %7.1f MB\n", path.Name, records, once.Ms,
                        perRecord.back(), once.PeakKb / 1024.0);
        }
        if (perRecord.size() != sizes.size() || perRecord.empty())
            continue;
        const auto [least, most] = std::minmax_element(perRecord.begin(), perRecord.end());
        std::printf("%-28s time per record, largest over smallest %.2f (aim 1.5); peak at %d records %.1f MB "
                    "(aim below 500)\n",
                    path.Name, *most / *least, sizes.back(), lastPeak / 1024.0);
    }
    return failed ? 1 : 0;
}
