/*
 * Writes files with a readable failure reason, and records the state of output files so that a
 * failed run can be taken back. The write helpers clear errno, run the Qt calls and save errno at
 * once, before later calls can change it. In TOutputFiles, Claim must come before the first change
 * to a file, and Replacing before a file is written anew. Undo works from those records, while
 * Clear accepts the new files and deletes the earlier ones set aside.
 */
#include "kernel/base/OutputFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// What an append may rewrite at a file's start (a shapefile's header, a
// table's header with its record count) and at its end (a table's end mark).
constexpr qint64 cHeadKept = 4096;
constexpr qint64 cTailKept = 512;

} // namespace

QString WriteFailureText(int Errno)
{
    switch (Errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("disk je plný");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("do složky nelze zapisovat");
    case 0: return QStringLiteral("zápis se nezdařil");
    default: return QString::fromLocal8Bit(std::strerror(Errno));
    }
}

QString WriteFailureText(const QFileDevice& File, int Errno)
{
    // The system's error number is more exact than Qt's error class, so the class decides only
    // when errno stayed 0.
    if (Errno != 0)
        return WriteFailureText(Errno);
    switch (File.error()) {
    case QFileDevice::ResourceError: return WriteFailureText(ENOSPC);
    case QFileDevice::PermissionsError: return WriteFailureText(EACCES);
    case QFileDevice::NoError: return WriteFailureText(0);
    default: return File.errorString().isEmpty() ? WriteFailureText(0) : File.errorString();
    }
}

bool WriteWhole(QFileDevice& File, const QByteArray& Data, QString* Why)
{
    errno = 0;
    if (File.write(Data) == Data.size() && File.flush())
        return true;
    const int error = errno;
    if (Why)
        *Why = WriteFailureText(File, error);
    return false;
}

bool CloseWritten(QFileDevice& File, QString* Why)
{
    errno = 0;
    // close() returns no result, so the flush is tested on its own first; a file that is not open
    // has nothing to flush.
    const bool flushed = !File.isOpen() || File.flush();
    const int error = errno;
    File.close();
    if (flushed && File.error() == QFileDevice::NoError)
        return true;
    if (Why)
        *Why = WriteFailureText(File, error);
    return false;
}

bool CommitWritten(QSaveFile& File, QString* Why)
{
    errno = 0;
    if (File.flush() && File.commit())
        return true;
    const int error = errno;
    if (Why)
        *Why = WriteFailureText(File, error);
    File.cancelWriting();
    return false;
}

bool SaveWholeFile(const QString& Path, const QByteArray& Data, QString* Why)
{
    // Data goes to a temporary file until the commit. On an early failure the QSaveFile is
    // destroyed uncommitted, which discards that file and leaves an earlier one at Path as it was.
    QSaveFile f(Path);
    errno = 0;
    if (Path.isEmpty() || !f.open(QIODevice::WriteOnly)) {
        const int error = errno;
        if (Why)
            *Why = WriteFailureText(f, error);
        return false;
    }
    return WriteWhole(f, Data, Why) && CommitWritten(f, Why);
}

bool WriteWholeFile(const QString& Path, const QByteArray& Data, QString* Why)
{
    QFile f(Path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int error = errno;
        if (Why)
            *Why = WriteFailureText(f, error);
        return false;
    }
    return WriteWhole(f, Data, Why) && CloseWritten(f, Why);
}

void TOutputFiles::Claim(const QString& Path)
{
    // The first claim wins: a later one would record the size and ends of a file already changed.
    for (const TFile& f : FFiles)
        if (f.Path == Path)
            return;
    TFile r;
    r.Path = Path;
    const QFileInfo info(Path);
    r.Existed = info.isFile();
    if (r.Existed) {
        QFile f(Path);
        r.Size = info.size();
        if (f.open(QIODevice::ReadOnly)) {
            r.Head = f.read(std::min(r.Size, cHeadKept));
            // The tail never overlaps the head. A file of 5000 bytes keeps bytes 0 to 4095 and
            // 4488 to 4999; one of 4200 bytes keeps a tail of only 104, from 4096; one of 100
            // bytes fits in Head and has no Tail.
            const qint64 tailAt = std::max(r.Size - cTailKept, qint64(r.Head.size()));
            if (tailAt < r.Size && f.seek(tailAt))
                r.Tail = f.read(r.Size - tailAt);
        }
    }
    FFiles.append(r);
}

void TOutputFiles::Emptied(const QString& Path)
{
    for (TFile& f : FFiles)
        if (f.Path == Path) {
            f.Emptied = true;
            f.Head.clear();
            f.Tail.clear();
        }
}

QString TOutputFiles::AsideName(const QString& Path)
{
    const QFileInfo info(Path);
    // Staying in the same folder keeps the rename within one file system: /out/map.shp becomes
    // /out/.map.shp.earlier.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".earlier");
}

void TOutputFiles::Replacing(const QString& Path)
{
    Claim(Path);
    for (TFile& f : FFiles) {
        if (f.Path != Path)
            continue;
        // Aside is tested so that a second call does not put the new output in place of the kept
        // earlier file.
        if (f.Existed && !f.Emptied && f.Aside.isEmpty() && QFileInfo(Path).isFile()) {
            // A rename takes no room: the earlier file is kept whole however
            // full the disk is.
            const QString aside = AsideName(Path);
            // QFile::rename does not overwrite, so a leftover under the aside name must go first.
            QFile::remove(aside);
            if (QFile::rename(Path, aside))
                f.Aside = aside;
        }
        Emptied(Path);
        return;
    }
}

void TOutputFiles::Clear()
{
    for (const TFile& f : FFiles)
        if (!f.Aside.isEmpty())
            QFile::remove(f.Aside);
    FFiles.clear();
}

void TOutputFiles::Forget(const QString& Path)
{
    for (const TFile& f : FFiles)
        if (f.Path == Path && !f.Aside.isEmpty() && !QFileInfo::exists(Path))
            QFile::rename(f.Aside, Path);
    FFiles.removeIf([&](const TFile& f) { return f.Path == Path; });
}

QStringList TOutputFiles::Paths() const
{
    QStringList out;
    for (const TFile& f : FFiles)
        out << f.Path;
    return out;
}

bool TOutputFiles::Undo()
{
    bool whole = true;
    // The files are taken back last first: cutting one frees the room that
    // writing back the headers of another may need.
    for (qsizetype i = FFiles.size() - 1; i >= 0; --i) {
        const TFile& r = FFiles[i];
        if (!r.Existed || r.Emptied) {
            if (QFileInfo::exists(r.Path) && !QFile::remove(r.Path))
                whole = false;
            else if (!r.Aside.isEmpty() && !QFile::rename(r.Aside, r.Path))
                whole = false;
            continue;
        }
        QFile f(r.Path);
        // Cutting to r.Size drops what was appended, then the saved ends are written back. Bytes
        // between Head and Tail are not restored, so this relies on writers changing only the
        // first 4096 and last 512 bytes of the earlier contents.
        const bool restored = f.open(QIODevice::ReadWrite) && f.resize(r.Size) && f.seek(0)
                              && f.write(r.Head) == r.Head.size()
                              && (r.Tail.isEmpty()
                                  || (f.seek(r.Size - r.Tail.size()) && f.write(r.Tail) == r.Tail.size()))
                              && CloseWritten(f);
        if (!restored) {
            f.close();
            QFile::remove(r.Path);
            whole = false;
        }
    }
    // The records go even after a failure, so a second Undo finds nothing to do and returns true.
    FFiles.clear();
    return whole;
}
