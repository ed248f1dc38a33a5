/*
 * Finds the executable, builds the per-user temporary folder and the connection file's name from
 * it, and offers helpers for temporary names, shortened paths, name parts and folder walks. Folder
 * strings passed between these functions end with a separator, so names are simply appended; code
 * that asks the system about the folder itself chops it first. The temporary folder's path is
 * computed anew on each call, and creating and removing it share that computation.
 */
#include "kernel/base/Paths.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/StringRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString exeFilePath()
{
    // applicationFilePath needs an application object; before one exists, the Linux link to the
    // running executable is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// An empty dir becomes "/", the root.
QString withTrailingSlash(const QString& dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

// TMPDIR as the user set it, even when it does not exist yet (it is then
// created); the platform's default otherwise.
QString systemTempDir()
{
    // An empty TMPDIR counts as unset, and a relative one is resolved against the current folder.
    const QString env = qEnvironmentVariable("TMPDIR");
    return env.isEmpty() ? QDir::tempPath() : QDir::cleanPath(QDir(env).absolutePath());
}

// The user's number keeps users of a shared temporary folder apart. The result ends with "/",
// which callers chop where the name itself matters.
QString appTempDirPath()
{
    return withTrailingSlash(systemTempDir()) + GetExeFileName() + u'-' + QString::number(::getuid()) + u'/';
}

[[noreturn]] void tempDirError(const QString& path, const QString& reason)
{
    throw EInOutError(QStringLiteral("Chyba při zakládání dočasného adresáře") + u'\n' + path + u": " + reason);
}

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The separator a path is written with: "/" here, "\" in names that came
// from the original Windows data.
QChar separatorOf(const QString& path)
{
    // One "/" anywhere makes "/" the separator, even when the path also holds "\".
    return (!path.contains(u'/') && path.contains(u'\\')) ? QChar(u'\\') : QChar(u'/');
}

} // namespace

QString GetExeFileName()
{
    return QFileInfo(exeFilePath()).completeBaseName();
}

QString GetExeDir()
{
    return withTrailingSlash(QFileInfo(exeFilePath()).absolutePath());
}

QString GetAppTempDir()
{
    const QString path = appTempDirPath();
    // With the trailing slash kept, lstat would follow a symbolic link instead of describing the
    // link itself.
    const QByteArray native = QFile::encodeName(path.chopped(1));
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0) {
        // Only a missing name leads to creation; other failures, such as a parent that cannot be
        // searched, are raised.
        if (errno != ENOENT)
            tempDirError(path, errnoText(errno));
        // mkpath makes just the parents; the last folder is left to mkdir, which sets its mode at
        // creation.
        const QString parent = QFileInfo(path.chopped(1)).absolutePath();
        if (!QDir().mkpath(parent))
            tempDirError(path, QStringLiteral("cannot create %1").arg(parent));
        // EEXIST is let through because another process may have made the folder since the first
        // lstat; the second lstat fetches its state for the checks below.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            tempDirError(path, errnoText(errno));
        if (::lstat(native.constData(), &st) != 0)
            tempDirError(path, errnoText(errno));
    }
    // Someone else's folder or a link planted under our name is never used.
    if (!S_ISDIR(st.st_mode))
        tempDirError(path, QStringLiteral("the name is taken by something that is not a folder"));
    if (st.st_uid != ::getuid())
        tempDirError(path, QStringLiteral("the folder belongs to another user"));
    // Comes after the type and owner checks, because chmod follows links. A folder of this user
    // with other permissions is corrected rather than refused.
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        tempDirError(path, errnoText(errno));
    return path;
}

bool RemoveAppTempDir()
{
    const QString path = appTempDirPath();
    const QFileInfo info(path.chopped(1));
    // Tested before exists, which follows links: a link to a missing target would otherwise be
    // reported as gone while it still stood there. Only the link is removed, not its target.
    if (info.isSymLink())
        return QFile::remove(info.filePath());
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

QString GetUniqueTempFileName(const QString& Dir, const QString& Prefix, const QString& Ext)
{
    // An empty Dir stays empty, so the name is relative to the current folder and not to the root.
    const QString dir = (Dir.isEmpty() || Dir.endsWith(u'/') || Dir.endsWith(u'\\')) ? Dir : Dir + u'/';
    const QString ext = Ext.isEmpty() ? QStringLiteral(".tmp") : Ext;
    // Dir "/tmp", Prefix "ab", an empty Ext and n = 7 give "/tmp/ab0007.tmp".
    auto nameOf = [&](int n) -> QString { return dir + Prefix + IntToStrZeros(n, 4) + ext; };
    auto* rng = QRandomGenerator::global();
    // Random guesses find a free name at once in a folder that is kept small;
    // when they keep failing, every name is tried once before giving up.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const QString name = nameOf(int(rng->bounded(10000)));
        if (!QFileInfo::exists(name))
            return name;
    }
    for (int n = 0; n < 10000; ++n)
        if (!QFileInfo::exists(nameOf(n)))
            return nameOf(n);
    throw EInOutError(QStringLiteral("Nelze najít volné jméno dočasného souboru %1").arg(nameOf(0)));
}

QString ShortenPath(const QString& Path, int MaxLength)
{
    if (Path.isEmpty())
        return QString();
    const QChar sep = separatorOf(Path);
    // Without a separator lastIndexOf gives -1, so the folder is empty.
    const QString folder = Path.left(Path.lastIndexOf(sep) + 1);
    if (folder.isEmpty() || folder.size() <= MaxLength)
        return folder;

    QString head;
    if (folder.startsWith(sep))
        head = sep;
    else if (folder.size() >= 3 && folder[1] == u':' && folder[2] == sep)
        head = folder.left(3);  // a drive
    else
        head = folder.left(folder.indexOf(sep) + 1);  // the first folder of a relative path
    QString rest = folder.mid(head.size());
    const QString dots = QStringLiteral("..") + sep;
    QString form;
    // At least one folder is dropped, then more until the form fits. For
    // "C:\Data\Projects\2019\Maps\" and 20, "C:\..\Projects\2019\Maps\" has 25 characters, then
    // "C:\..\2019\Maps\" has 16 and is returned. Once no folder is left, head and dots are
    // returned whatever their length.
    do {
        const qsizetype cut = rest.indexOf(sep);
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
        form = head + dots + rest;
    } while (form.size() > MaxLength && !rest.isEmpty());
    return form;
}

QString ShortenFileName(const QString& FileName, int MaxLength)
{
    const QChar sep = separatorOf(FileName);
    const QString name = FileName.mid(FileName.lastIndexOf(sep) + 1);
    QString folder = ShortenPath(FileName, MaxLength - int(name.size()) - 1);
    // A name without a folder is returned whole, even when longer than MaxLength.
    if (folder.isEmpty())
        return name;
    if (!folder.endsWith(sep))
        folder += sep;
    return folder + name;
}

namespace {

// folder must be empty or end with "/", since names are appended to it directly. stop is one
// variable shared by all levels, so setting it at any depth ends the enclosing loops too.
bool walk(const QString& folder, const QString& nameMask, bool recursive, const TForEachFileProc& callback,
          bool includeDirs, bool& stop)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Qt would take "*.*" as requiring a dot, which leaves out names such as "README".
    const QStringList filters{nameMask == QStringLiteral("*.*") ? QStringLiteral("*") : nameMask};
    // The name filter applies to folders too: with "*.txt" a recursive walk enters "old.txt/" but
    // not "old/". The list is complete before the first callback, so files the callback adds or
    // deletes do not change it.
    const QFileInfoList entries = dir.entryInfoList(
        filters, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    bool matched = false;
    for (const QFileInfo& entry : entries) {
        if (stop)
            break;
        // Set before the folder test, so a matching folder counts even when it is not entered and
        // Callback never runs.
        matched = true;
        // A link to a folder goes to Callback like a file and is not entered, so links cannot lead
        // the walk in circles.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!recursive)
                continue;
            const QString sub = folder + entry.fileName() + u'/';
            if (includeDirs)
                callback(folder, entry, stop);
            if (!stop && walk(sub, nameMask, recursive, callback, includeDirs, stop))
                matched = true;
        } else {
            callback(folder, entry, stop);
        }
    }
    return matched;
}

} // namespace

bool ForEachFile(const QString& Mask, bool Recursive, const TForEachFileProc& Callback, bool IncludeDirs)
{
    if (!Callback)
        return false;
    const qsizetype cut = Mask.lastIndexOf(u'/');
    const QString folder = Mask.left(cut + 1);
    const QString nameMask = Mask.mid(cut + 1);
    bool stop = false;
    return walk(folder, nameMask.isEmpty() ? QStringLiteral("*") : nameMask, Recursive, Callback, IncludeDirs,
                stop);
}

QString NamePartBeforeUnderscore(const QString& Name)
{
    const qsizetype at = Name.indexOf(u'_');
    if (at < 0)
        return Name;
    QString part = Name.left(at);
    // "<abc_def>" is cut to "<abc" and closed again as "<abc>".
    if (Name.startsWith(u'<') && Name.endsWith(u'>'))
        part += u'>';
    return part;
}

QString NamePartFromUnderscore(const QString& Name)
{
    const qsizetype at = Name.indexOf(u'_');
    return at < 0 ? QString() : Name.mid(at);
}

// Read at each call of ConnectionFileName, so a change takes effect from the next call.
QString ConnectionFileOverride;

QString ConnectionFileName()
{
    if (!ConnectionFileOverride.isEmpty())
        return ConnectionFileOverride;
    const QString name = GetExeFileName() + QStringLiteral(".asc");
    const QString beside = GetExeDir() + name;
    // An existing file beside the executable is chosen even when its folder cannot be written to.
    if (QFileInfo::exists(beside) || QFileInfo(GetExeDir()).isWritable())
        return beside;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                        GetExeFileName();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}
