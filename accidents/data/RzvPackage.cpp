/*
 * Unpacks, writes and lists ZIP archives through libzip. Unpacking goes over the directory twice:
 * the first pass judges the names, types and stated sizes of all entries, and the second one
 * writes them and counts the bytes that really come out. Packing builds a hidden neighbour of the
 * target and renames it over the target as the last step. The functions keep no state between
 * calls and report a failure as text in Error, except the listing, which just returns no names.
 */
#include "accidents/data/RzvPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The deflate level of a packed file (1, the fastest, to 9).
constexpr zip_uint32_t cRzvPackLevel = 1;

// Frees an archive handle without writing anything back, which is all that a handle opened for
// reading needs. RzvPack does not use it, because a successful zip_close has already freed its
// handle.
struct TZipCloser
{
    void operator()(zip_t* Z) const
    {
        if (Z)
            zip_discard(Z);
    }
};
using TZipPtr = std::unique_ptr<zip_t, TZipCloser>;

TZipPtr openForReading(const QString& Archive, QString& Error)
{
    // A failed zip_open leaves no handle to ask for the reason, so the code it stores here is
    // turned into text through a temporary zip_error_t.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(Archive).constData(), ZIP_RDONLY, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        Error = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return TZipPtr(z);
}

// Why the entry may not be unpacked; empty when it may.
QString refusal(zip_t* Z, zip_uint64_t Index, const QString& Name)
{
    if (Name.isEmpty())
        return QStringLiteral("prázdný název položky");
    // Catches "/etc/x", "\x" and "C:x": a second character ':' is taken for a drive letter.
    if (Name.startsWith(QLatin1Char('/')) || Name.startsWith(QLatin1Char('\\')) ||
        (Name.size() > 1 && Name.at(1) == QLatin1Char(':')))
        return QStringLiteral("absolutní cesta položky ") + Name;
    // Backslashes count as separators too, so "a\..\b" is split into a, .. and b and refused.
    // Whole parts are compared, so a name such as "a..b" passes.
    const QStringList parts = QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("položka mimo cílovou složku ") + Name;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(Z, Index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        // For entries made on Unix the upper 16 bits hold the file mode. 0x81A40000 gives mode
        // 0x81A4 (octal 100644), whose type is S_IFREG and passes; a symbolic link has type
        // S_IFLNK and is refused. Type 0 means that none was recorded and passes as well.
        const mode_t mode = mode_t(attributes >> 16);
        const mode_t type = mode & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return QStringLiteral("položka není soubor ") + Name;
    }
    return QString();
}

} // namespace

bool RzvUnpack(const QString& Archive, const QString& Folder, QString& Error)
{
    Error.clear();
    const TZipPtr z = openForReading(Archive, Error);
    if (!z)
        return false;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // Every entry is checked before the first is written.
    struct TEntry
    {
        zip_uint64_t Index;
        QString Name;
        bool Dir;
    };
    QList<TEntry> entries;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            Error = QString::fromUtf8(zip_strerror(z.get()));
            return false;
        }
        const QString name = QString::fromUtf8(st.name);
        const QString why = refusal(z.get(), zip_uint64_t(i), name);
        if (!why.isEmpty()) {
            Error = why;
            return false;
        }
        // An entry that states no size is let through here and is held to the limit only by the
        // count kept while unpacking.
        if (st.valid & ZIP_STAT_SIZE) {
            total += st.size;
            // Testing st.size on its own also covers a sum that wrapped around: the total before
            // the addition was within the limit, so only a size above the limit could make it
            // wrap.
            if (total > cRzvUnpackLimit || st.size > cRzvUnpackLimit) {
                Error = QStringLiteral("archiv je po rozbalení větší než povolený limit");
                return false;
            }
        }
        entries.append({zip_uint64_t(i), name, name.endsWith(QLatin1Char('/'))});
    }

    const QDir dir(Folder);
    QStringList written;
    // Removes the files opened so far, the partly written one included, because a target joins the
    // list as soon as it is open. It returns false so that callers can return its result directly.
    const auto fail = [&](const QString& Why) {
        Error = Why;
        for (const QString& f : written)
            QFile::remove(f);
        return false;
    };
    uint64_t unpacked = 0;
    for (const TEntry& e : entries) {
        const QString target = QDir::cleanPath(dir.absoluteFilePath(e.Name));
        if (e.Dir) {
            if (!QDir().mkpath(target))
                return fail(QStringLiteral("nelze založit složku ") + e.Name);
            continue;
        }
        // An archive need not have entries for its folders, so the parent of each file is made
        // here.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("nelze založit složku pro ") + e.Name);
        zip_file_t* in = zip_fopen_index(z.get(), e.Index, 0);
        if (!in)
            return fail(QString::fromUtf8(zip_strerror(z.get())));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(in);
            return fail(out.errorString());
        }
        written << target;
        char buffer[64 * 1024];
        zip_int64_t n;
        bool ok = true;
        // The sizes the directory states are checked above; the bytes that
        // come out are counted too, so that a lying directory cannot pass.
        while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            unpacked += uint64_t(n);
            if (unpacked > cRzvUnpackLimit || out.write(buffer, n) != n) {
                ok = false;
                break;
            }
        }
        if (n < 0)
            ok = false;
        zip_fclose(in);
        out.close();
        if (!ok)
            return fail(unpacked > cRzvUnpackLimit ? QStringLiteral("archiv je po rozbalení větší než povolený limit")
                                                   : QStringLiteral("chyba rozbalení položky ") + e.Name);
    }
    return true;
}

QString RzvPartFile(const QString& Archive)
{
    // "/data/x.rzv" gives "/data/.x.rzv.part". Staying in the folder of the target keeps the final
    // rename within one file system, where it can replace the file at once.
    const QFileInfo target(Archive);
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
}

bool RzvPack(const QString& Archive, const QStringList& Files, QString& Error)
{
    Error.clear();
    const QFileInfo target(Archive);
    const QString temp = RzvPartFile(Archive);
    // One left by a killed run is written anew, never added to.
    QFile::remove(temp);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        Error = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    for (const QString& f : Files) {
        zip_error_t e;
        zip_error_init(&e);
        zip_source_t* s = zip_source_file_create(QFile::encodeName(f).constData(), 0, -1, &e);
        zip_error_fini(&e);
        // Only the bare file name is stored, so with ZIP_FL_OVERWRITE a later file of the same
        // name replaces an earlier one: "a/x.dat" and "b/x.dat" end up as the single entry
        // "x.dat".
        const QByteArray name = QFileInfo(f).fileName().toUtf8();
        zip_int64_t index = -1;
        if (s)
            index = zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds; after a failed add it is
        // still ours to free.
        if (index < 0) {
            if (s)
                zip_source_free(s);
            Error = QString::fromUtf8(zip_strerror(z)) + QStringLiteral(" (") + f + QLatin1Char(')');
            zip_discard(z);
            QFile::remove(temp);
            return false;
        }
        // The fastest level: libzip's default (the best) takes some forty
        // times as long over a store file's indexes and packs them only a few
        // per cent smaller.
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, cRzvPackLevel);
    }
    // The listed files are read and compressed here, not when they were added, so they must stay
    // in place until this call. On failure the handle remains valid and has to be discarded.
    if (zip_close(z) != 0) {
        Error = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        QFile::remove(temp);
        return false;
    }
    // The rename replaces the previous archive in one step.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        // errno is read before the temporary file is removed, since that call may change it.
        Error = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(temp);
        return false;
    }
    return true;
}

// Gives the names as the archive states them, without the checks of RzvUnpack; folder entries keep
// their trailing slash and an entry whose name cannot be read is left out.
QStringList RzvEntries(const QString& Archive)
{
    QStringList names;
    QString error;
    const TZipPtr z = openForReading(Archive, error);
    if (!z)
        return names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* n = zip_get_name(z.get(), zip_uint64_t(i), 0))
            names << QString::fromUtf8(n);
    return names;
}
