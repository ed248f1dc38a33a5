/*
 * Implements the table engine over a store, which is an SQLite file or a schema of a PostgreSQL
 * server. TEngine holds the aliases, openings and locks of the whole process under one mutex.
 * TEngineDatabase reads a table's definition from the nx$ dictionary tables and changes definition
 * and rows together in transactions. Database objects of one thread that open the same store in
 * the same mode share a TStoreConnection, and with it the transaction level, watches and write
 * guards. A table operation usually loads the entry, checks password and openings, then works in a
 * transaction.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/EngineGuard.h"
#include "platform/engine/EngineTablesMade.h"

#include "kernel/base/PasswordHash.h"

#include <QCryptographicHash>
#include <utility>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QUrl>
#include <atomic>
#include <cmath>
#include <limits>

const QString EngineStoreFileName = QStringLiteral("karbolinex.sqlite");
// The row key column that CreateDataTable puts before the fields; ValidateDictionary refuses a
// field of this name.
const QString EngineRidColumn = QStringLiteral("nx$rid");
// Schemas for tables held in memory: nx$mem for the client's own, nx$shm for those that the
// clients of a server share. An empty schema name stands for the store itself.
const QString EngineMemorySchema = QStringLiteral("nx$mem");
const QString EngineSharedMemorySchema = QStringLiteral("nx$shm");

namespace {
// Where the lock numbers of the shared memory tables begin.
constexpr qint64 cSharedMemoryTableIds = qint64(1) << 19;
} // namespace

namespace {

// One text per thread, so a failure in one thread leaves alone the message that another is about
// to read.
thread_local QString GLastMessage;

const QString& RidColumn = EngineRidColumn;

// Runs F and gives the outcome as a result code. A body can therefore raise from deep inside, from
// a helper such as LoadTable for example, and its method still returns a TnxResult.
template <typename F>
TnxResult Guarded(F&& f)
{
    return EngineGuarded(std::forward<F>(f));
}

// The form table passwords were first kept in: "<salt hex>:<SHA-256 hex of
// salt + password>". One round of a fast hash, so it is only read, once per
// table, and then replaced by the slow form (TEngineDatabase::CheckPassword).
bool IsLegacyPasswordForm(const QString& stored)
{
    return !stored.startsWith(QLatin1String("pbkdf2-")) && stored.contains(QLatin1Char(':'));
}

// Splits the stored text at its first colon, decodes both halves from hex and hashes the salt
// followed by the UTF-8 password. The comparison takes the same time however many bytes agree, and
// a stored form with an empty salt matches no password.
bool LegacyPasswordMatches(const QString& stored, const QString& password)
{
    const qsizetype colon = stored.indexOf(QLatin1Char(':'));
    const QByteArray salt = QByteArray::fromHex(stored.left(colon).toLatin1());
    const QByteArray want = QByteArray::fromHex(stored.mid(colon + 1).toLatin1());
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(password.toUtf8());
    return !salt.isEmpty() && ConstantTimeEqual(h.result(), want);
}

// The stored form of a table password; a table without one stores nothing.
QString NewPasswordHash(const QString& password)
{
    // OpeningPassword takes an empty stored form as unprotected. The empty password must therefore
    // not be hashed, or a table meant to be open would ask for a password.
    return password.isEmpty() ? QString() : PasswordHashMake(password);
}

// Integer range of an engine type; false for types that are no integers.
bool IntRange(TnxFieldType t, qint64& lo, qint64& hi)
{
    // Both ends belong to the range. A date is kept as a 64-bit integer and a counter field as a
    // signed 32-bit one; types that end in default go on to the float, text and byte branches of
    // ConvertForRestructure.
    switch (t) {
    case nxtBoolean: lo = 0; hi = 1; return true;
    case nxtByte: lo = 0; hi = 255; return true;
    case nxtWord16: lo = 0; hi = 65535; return true;
    case nxtWord32: lo = 0; hi = 4294967295LL; return true;
    case nxtInt8: lo = -128; hi = 127; return true;
    case nxtInt16: lo = -32768; hi = 32767; return true;
    case nxtInt32: case nxtAutoInc: lo = std::numeric_limits<qint32>::min(); hi = std::numeric_limits<qint32>::max(); return true;
    case nxtInt64: case nxtDate: lo = std::numeric_limits<qint64>::min(); hi = std::numeric_limits<qint64>::max(); return true;
    default: return false;
    }
}

bool IsMemo(TnxFieldType t) { return t == nxtBlobMemo || t == nxtBlobWideMemo; }

// Converts a stored value of one field type into another; false when the
// value cannot be kept whole.
bool ConvertForRestructure(const TnxValue& v, const TnxFieldDesc& to, TnxValue& out)
{
    // A null stays null whatever the new type is, even for a required field: that flag is not
    // looked at here.
    out = TnxValue();
    if (v.IsNull())
        return true;
    qint64 lo, hi;
    if (IntRange(to.Type, lo, hi)) {
        qint64 n;
        if (v.IsInt())
            n = v.AsInt();
        else if (v.IsFloat()) {
            // A float passes only without a fraction: 3.0 becomes 3, while 3.5 is refused and not
            // rounded. NaN is refused by the first comparison, since it equals nothing, itself
            // included.
            double d = v.AsFloat();
            if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
                return false;
            n = static_cast<qint64>(d);
        } else if (v.IsText()) {
            bool ok = false;
            // The whole trimmed text has to be a number: " 42 " gives 42, while "42 kg" and the
            // empty text are refused.
            n = v.TextRef().trimmed().toLongLong(&ok);
            if (!ok)
                return false;
        } else
            return false;
        // Folded before the range test: the integer 7 or the text "7" becomes 1, where the range 0
        // to 1 would otherwise refuse it.
        if (to.Type == nxtBoolean)
            n = n != 0 ? 1 : 0;
        if (n < lo || n > hi)
            return false;
        out = TnxValue::Int(n);
        return true;
    }
    // Times and date-times are kept as floats and convert like numbers, whereas a date has already
    // gone through the integer branch above.
    if (IsFloatFieldType(to.Type) || to.Type == nxtTime || to.Type == nxtDateTime) {
        if (v.IsInt() || v.IsFloat()) {
            out = TnxValue::Float(v.AsFloat());
            return true;
        }
        if (v.IsText()) {
            bool ok = false;
            double d = v.TextRef().trimmed().toDouble(&ok);
            if (!ok)
                return false;
            out = TnxValue::Float(d);
            return true;
        }
        return false;
    }
    if (IsTextFieldType(to.Type) || IsMemo(to.Type)) {
        if (v.IsBytes())
            return false;
        QString s = v.AsText();
        // A single-character type holds one character, a memo has no limit and the other text
        // types hold Units characters, with Units 0 again meaning no limit. For Units 10 a text of
        // 11 characters is refused, not cut.
        int max = (to.Type == nxtChar || to.Type == nxtWideChar) ? 1 : (IsMemo(to.Type) ? 0 : to.Units);
        if (max > 0 && s.size() > max)
            return false;
        out = TnxValue::Text(s);
        return true;
    }
    if (to.Type == nxtByteArray || to.Type == nxtBlob || to.Type == nxtBlobGraphic) {
        // Bytes go into each of the three types, text only into the two blob types. The value is
        // handed on as it is, so a text stays a text in its new blob field.
        if (!v.IsBytes() && !(v.IsText() && to.Type != nxtByteArray))
            return false;
        if (to.Type == nxtByteArray && to.Units > 0 && v.BytesRef().size() > to.Units)
            return false;
        out = v;
        return true;
    }
    // Types that no branch above covers can take over nothing but nulls.
    return false;
}

// Alias names are folded to upper case, so names that differ only in case meet in one entry.
QString UpperKey(const QString& s) { return s.toUpper(); }

// Reports a refusal without an exception: the text goes to the thread's last message and the code
// back to the caller. The lock and alias methods use it, as they do not run inside Guarded.
TnxResult Refuse(TnxResult code)
{
    GLastMessage = EngineResultText(code);
    return code;
}

// Drops the entries of one owner from a registry list; the list goes when empty.
template <typename Hash, typename Pred>
void RemoveEntries(Hash& hash, const QString& key, Pred pred)
{
    // The emptied list has to go, since IsOpen takes the mere presence of a key as an open table.
    // Pred may do work besides choosing: the unlocking methods give back the lock file's bytes in
    // it.
    auto it = hash.find(key);
    if (it == hash.end())
        return;
    it->removeIf(pred);
    if (it->isEmpty())
        hash.erase(it);
}

} // namespace

QString LastEngineMessage() { return GLastMessage; }
void SetLastEngineMessage(const QString& text) { GLastMessage = text; }

// ---------------------------------------------------------------- TEngine

TEngine& TEngine::Instance()
{
    // Made at first use, and the language makes sure that threads arriving together get the same
    // object. One object for the process is what lets the registries settle locks between the
    // cursors of different databases.
    static TEngine e;
    return e;
}

// Keeps the path under the folded name and the name as typed in a second map. Both maps must
// change together, because AliasGetList shows the typed form. Adding Data after DATA replaces the
// path and leaves one alias.
TnxResult TEngine::AliasAdd(const QString& name, const QString& path)
{
    QMutexLocker l(&FLock);
    if (name.trimmed().isEmpty() || path.trimmed().isEmpty())
        return Refuse(nxeInvalidParameter);
    FAliases.insert(UpperKey(name), QDir::cleanPath(path));
    FAliasNames.insert(UpperKey(name), name);
    return nxOK;
}

TnxResult TEngine::AliasDelete(const QString& name)
{
    QMutexLocker l(&FLock);
    if (!FAliases.remove(UpperKey(name)))
        return Refuse(nxeUnknownAlias);
    FAliasNames.remove(UpperKey(name));
    return nxOK;
}

// For an unknown name path keeps its value and the refusal is left in the last message.
TnxResult TEngine::AliasGetPath(const QString& name, QString& path) const
{
    QMutexLocker l(&FLock);
    auto it = FAliases.constFind(UpperKey(name));
    if (it == FAliases.cend())
        return Refuse(nxeUnknownAlias);
    path = *it;
    return nxOK;
}

TnxResult TEngine::AliasGetList(QStringList& list) const
{
    QMutexLocker l(&FLock);
    list = FAliasNames.values();
    list.sort(Qt::CaseInsensitive);
    return nxOK;
}

// Decides on names for tables of the store itself. The prefix nx$ is kept for the dictionary and
// for working tables such as nx$new7, so a user's table cannot collide with them. The angle
// brackets that mark a memory table are among the refused characters, so no name passes both this
// test and IsMemoryTableName.
bool TEngine::IsValidTableName(const QString& name) const
{
    if (name.trimmed().isEmpty() || name.size() > 128 || name != name.trimmed())
        return false;
    if (name.startsWith(QStringLiteral("nx$"), Qt::CaseInsensitive) || IsStoreReservedName(name))
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

// Wants the closing bracket once, at the very end, with something before it: <a> passes, while <>,
// <a and <a>b> fail. SchemaOf uses this rule to send a name to the store or to memory.
bool TEngine::IsMemoryTableName(const QString& name)
{
    if (name.size() < 3 || !name.startsWith(QLatin1Char('<')) || name.indexOf(QLatin1Char('>')) != name.size() - 1)
        return false;
    for (QChar c : name)
        if (c.unicode() < 32)
            return false;
    return true;
}

// Each registry below first settles the cursors of this process and then,
// for a table that other processes can see, the lock file: a lock of the
// file is taken only after the process's own check passed, and given back
// when a later step refuses.

TnxResult TEngine::RegisterOpen(const TTableLockKey& key, quint64 cursor, TnxShareMode share)
{
    QMutexLocker l(&FLock);
    const QVector<TOpen> opens = FOpen.value(key.Key);
    // Shared openings go together in any number. One exclusive side, the newcomer or one already
    // there, is enough to refuse.
    for (const TOpen& o : opens)
        if (o.Share == smExclusive || share == smExclusive)
            return Refuse(nxeTableNotExclusive);
    // Carries the same rule to other processes: a shared opening holds the byte for reading, an
    // exclusive one for writing. The entry is added afterwards, so a refusal leaves nothing behind
    // in either place.
    if (key.Shared && !key.Shared->Hold(TStoreLockFile::OpenByte(key.TableId),
                                        share == smExclusive ? nxltWriteLock : nxltReadLock))
        return Refuse(nxeTableNotExclusive);
    FOpen[key.Key].append({cursor, share});
    return nxOK;
}

// Expects FLock to be held already, as the other methods ending in Locked do. The lock type given
// back is worked out from the Share that the entry was registered with, so that it matches what
// RegisterOpen took.
void TEngine::UnregisterOpenLocked(const TTableLockKey& key, quint64 cursor)
{
    RemoveEntries(FOpen, key.Key, [&](const TOpen& o) {
        if (o.Cursor != cursor)
            return false;
        if (key.Shared)
            key.Shared->Drop(TStoreLockFile::OpenByte(key.TableId), o.Share == smExclusive ? nxltWriteLock : nxltReadLock);
        return true;
    });
}

void TEngine::UnregisterOpen(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    UnregisterOpenLocked(key, cursor);
}

// Answers for this process and for others. An opening by the caller's own database counts too, so
// a table must be closed by its own cursors as well before its definition is changed.
bool TEngine::IsOpen(const TTableLockKey& key)
{
    QMutexLocker l(&FLock);
    return FOpen.contains(key.Key) ||
           (key.Shared && key.Shared->Other(TStoreLockFile::OpenByte(key.TableId)) != TStoreLockFile::olNone);
}

// Within the process, read locks of several cursors stand together and a write lock tolerates no
// other cursor. If cursor 1 holds a read lock, cursor 2 may add a read lock but no write lock;
// cursor 1 is not hindered by its own lock.
TnxResult TEngine::TableLock(const TTableLockKey& key, quint64 cursor, TnxLockType type)
{
    QMutexLocker l(&FLock);
    for (const TTableLock& t : FTableLocks.value(key.Key))
        if (t.Cursor != cursor && (t.Type == nxltWriteLock || type == nxltWriteLock))
            return Refuse(nxeTableLocked);
    // A write lock covers every row, so a record that another cursor has locked refuses it. The
    // cursor's own record locks do not stand in the way.
    if (type == nxltWriteLock) {
        for (quint64 owner : FRecordLocks.value(key.Key))
            if (owner != cursor)
                return Refuse(nxeRecordLocked);
    }
    if (key.Shared) {
        const qint64 table = TStoreLockFile::TableByte(key.TableId);
        if (!key.Shared->Hold(table, type))
            return Refuse(nxeTableLocked);
        // A table write lock keeps other processes' record locks out.
        if (type == nxltWriteLock && !key.Shared->Hold(TStoreLockFile::RecordsByte(key.TableId), nxltWriteLock)) {
            // The byte taken just above must go back here: no entry records it yet, so
            // TableUnlockAll would not find it.
            key.Shared->Drop(table, type);
            return Refuse(nxeRecordLocked);
        }
    }
    FTableLocks[key.Key].append({cursor, type});
    return nxOK;
}

// Undoes entry by entry what TableLock took. A cursor that took a read and a write lock has two
// entries, and a write entry stands for two bytes, the table's and the one for its records.
void TEngine::TableUnlockAllLocked(const TTableLockKey& key, quint64 cursor)
{
    RemoveEntries(FTableLocks, key.Key, [&](const TTableLock& t) {
        if (t.Cursor != cursor)
            return false;
        if (key.Shared) {
            key.Shared->Drop(TStoreLockFile::TableByte(key.TableId), t.Type);
            if (t.Type == nxltWriteLock)
                key.Shared->Drop(TStoreLockFile::RecordsByte(key.TableId), nxltWriteLock);
        }
        return true;
    });
}

void TEngine::TableUnlockAll(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    TableUnlockAllLocked(key, cursor);
}

// A lock held by another outranks the cursor's own: the loop leaves at the first foreign lock of
// this type, and the lock file is asked even when the cursor holds one itself. The answer
// lpYesByUs thus means that no other holder of that type was found.
TnxLockPresent TEngine::TableLockPresent(const TTableLockKey& key, quint64 cursor, TnxLockType type)
{
    QMutexLocker l(&FLock);
    TnxLockPresent r = lpNotAtAll;
    for (const TTableLock& t : FTableLocks.value(key.Key))
        if (t.Type == type) {
            if (t.Cursor != cursor)
                return lpYesByAnother;
            r = lpYesByUs;
        }
    if (key.Shared) {
        const TStoreLockFile::TOther o = key.Shared->Other(TStoreLockFile::TableByte(key.TableId));
        if (o == (type == nxltWriteLock ? TStoreLockFile::olWrite : TStoreLockFile::olRead))
            return lpYesByAnother;
    }
    return r;
}

// A table lock of another cursor forbids writing, a read lock as much as a write lock. When this
// process already keeps others out of the table byte, the lock file need not be asked about them.
// Record locks are left to MayWriteAny.
bool TEngine::MayWrite(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    for (const TTableLock& t : FTableLocks.value(key.Key))
        if (t.Cursor != cursor)
            return false;
    const qint64 table = TStoreLockFile::TableByte(key.TableId);
    return !key.Shared || key.Shared->KeepsOthersOut(table) ||
           key.Shared->Other(table) == TStoreLockFile::olNone;
}

// Asks what MayWrite asks and also wants no record locked by another cursor. A single foreign
// record lock is enough to refuse, whichever row it is.
bool TEngine::MayWriteAny(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    for (const TTableLock& t : FTableLocks.value(key.Key))
        if (t.Cursor != cursor)
            return false;
    const auto records = FRecordLocks.constFind(key.Key);
    if (records != FRecordLocks.cend())
        for (quint64 owner : *records)
            if (owner != cursor)
                return false;
    // Another process holding a record lock holds the records byte, which
    // lies next to the table byte: one question covers both.
    const qint64 table = TStoreLockFile::TableByte(key.TableId);
    return !key.Shared || key.Shared->KeepsOthersOut(table) ||
           key.Shared->Other(table, 2) == TStoreLockFile::olNone;
}

// Works in three steps on the lock file: it holds the records byte for reading, looks at the table
// byte and then holds the record's own byte for writing. A record that the cursor holds already is
// granted without a second entry, so a single unlock frees it.
TnxResult TEngine::RecordLock(const TTableLockKey& key, qint64 rid, quint64 cursor)
{
    QMutexLocker l(&FLock);
    for (const TTableLock& t : FTableLocks.value(key.Key))
        if (t.Cursor != cursor)
            return Refuse(nxeTableLocked);
    // For a table without record locks operator[] makes an empty entry. The refusals below remove
    // it again, so that a key in FRecordLocks stands for at least one lock.
    QHash<qint64, quint64>& m = FRecordLocks[key.Key];
    auto it = m.constFind(rid);
    if (it != m.cend()) {
        if (*it != cursor)
            return Refuse(nxeRecordLocked);
        return nxOK; // held already
    }
    if (key.Shared) {
        const qint64 records = TStoreLockFile::RecordsByte(key.TableId);
        if (!key.Shared->Hold(records, nxltReadLock)) {
            if (m.isEmpty())
                FRecordLocks.remove(key.Key);
            return Refuse(nxeTableLocked);
        }
        // Any table lock of another process keeps record locks out; asked
        // after the records byte is held, so that two processes racing for
        // a table lock and a record lock cannot both win.
        TnxResult refusal = nxOK;
        if (key.Shared->Other(TStoreLockFile::TableByte(key.TableId)) != TStoreLockFile::olNone)
            refusal = nxeTableLocked;
        else if (!key.Shared->Hold(TStoreLockFile::RecordByte(key.TableId, rid), nxltWriteLock))
            refusal = nxeRecordLocked;
        if (refusal != nxOK) {
            // Gives back the hold on the records byte that was taken for this record. The cursor's
            // other records have holds of their own there, which stay.
            key.Shared->Drop(records, nxltReadLock);
            if (m.isEmpty())
                FRecordLocks.remove(key.Key);
            return Refuse(refusal);
        }
    }
    m.insert(rid, cursor);
    return nxOK;
}

// Two holds go for each record of the cursor, the one on its own byte and one on the records byte,
// matching what RecordLock took.
void TEngine::RecordUnlockAllLocked(const TTableLockKey& key, quint64 cursor)
{
    RemoveEntries(FRecordLocks, key.Key, [&](const QHash<qint64, quint64>::iterator& i) {
        if (i.value() != cursor)
            return false;
        if (key.Shared) {
            key.Shared->Drop(TStoreLockFile::RecordByte(key.TableId, i.key()), nxltWriteLock);
            key.Shared->Drop(TStoreLockFile::RecordsByte(key.TableId), nxltReadLock);
        }
        return true;
    });
}

void TEngine::RecordUnlockAll(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    RecordUnlockAllLocked(key, cursor);
}

// The registry of this process is asked first, because it knows which cursor holds the record. The
// lock file can tell only that some other process does.
TnxLockPresent TEngine::RecordLockPresent(const TTableLockKey& key, qint64 rid, quint64 cursor)
{
    QMutexLocker l(&FLock);
    auto it = FRecordLocks.constFind(key.Key);
    if (it != FRecordLocks.cend()) {
        auto r = it->constFind(rid);
        if (r != it->cend())
            return *r == cursor ? lpYesByUs : lpYesByAnother;
    }
    if (key.Shared && key.Shared->Other(TStoreLockFile::RecordByte(key.TableId, rid)) != TStoreLockFile::olNone)
        return lpYesByAnother;
    return lpNotAtAll;
}

// Ends a cursor under one hold of FLock, so that no other thread sees it half gone, its opening
// removed but its locks still there. For a cursor without entries nothing changes.
void TEngine::ForgetCursor(const TTableLockKey& key, quint64 cursor)
{
    QMutexLocker l(&FLock);
    UnregisterOpenLocked(key, cursor);
    TableUnlockAllLocked(key, cursor);
    RecordUnlockAllLocked(key, cursor);
}

// The number identifies an owner in the registries, so it must not repeat within the process;
// counting happens under FLock because cursors are opened from several threads.
quint64 TEngine::NewCursorId()
{
    QMutexLocker l(&FLock);
    return FNextCursor++;
}

TnxResult TEngine::ServerCheckLogin(const TPgConnectInfo& info)
{
    return Guarded([&] { PgCheckLogin(info); });
}

// ---------------------------------------------------------------- TEngineSession

void TEngineSession::PasswordAdd(const QString& password)
{
    // Repeated and empty passwords are left out: OpeningPassword tries the list one by one, and a
    // single check may cost a slow hash.
    if (!password.isEmpty() && !FPasswords.contains(password))
        FPasswords.append(password);
}

// ---------------------------------------------------------------- TEngineDatabase

TnxResult TEngineDatabase::Open(const std::shared_ptr<TEngineSession>& session, TnxAliasKind kind, const QString& name,
                                TnxOpenMode mode, int timeoutMs, std::shared_ptr<TEngineDatabase>& out,
                                TnxFolderMode folderMode)
{
    // Emptied first and set at the end, so a refused opening does not leave the caller with an
    // earlier or a half-made database.
    out.reset();
    return Guarded([&] {
        // With a server the opening goes another way altogether: the alias kind is not looked at,
        // and name is a schema instead of a folder.
        if (session && session->Server()) {
            out = OpenOnServer(session, name, mode, timeoutMs, folderMode);
            return;
        }
        QString folder;
        if (kind == akName) {
            // The session's own aliases come first. A session that keeps aliases of its own stops
            // there, and an unknown name is an error; otherwise, or without a session, the aliases
            // of the process are tried.
            if (!session || !session->OwnAliasPath(name, folder)) {
                if (session && session->OwnAliases())
                    RaiseEngine(nxeUnknownAlias, name);
                if (TnxResult r = TEngine::Instance().AliasGetPath(name, folder))
                    RaiseEngine(r, name);
            }
        } else
            folder = QDir::cleanPath(name);
        if (folder.isEmpty())
            RaiseEngine(nxeUnknownDatabase, name);
        std::shared_ptr<TEngineDatabase> db(new TEngineDatabase);
        // Without a session the database gets a new one of its own, so the code after this can use
        // FSession without asking.
        db->FSession = session ? session : std::make_shared<TEngineSession>();
        db->FFolder = QFileInfo(folder).absoluteFilePath();
        QString file = db->FFolder + QLatin1Char('/') + db->FSession->StoreFileName();
        bool exists = QFileInfo::exists(file);
        TBackendOptions o;
        o.BusyTimeoutMs = timeoutMs;
        o.ReadOnly = mode == omReadOnly;
        // A missing store is made only by an opening for writing; a reader has nothing to read and
        // must leave the disk as it is.
        if (!exists) {
            if (o.ReadOnly)
                RaiseEngine(nxeUnknownDatabase, file);
            // A mistyped alias or path must not become a new empty database:
            // only a caller that creates the database makes its folder.
            if (!QFileInfo(db->FFolder).isDir()) {
                if (folderMode != nxfCreateFolder)
                    RaiseEngine(nxeUnknownDatabase, QStringLiteral("složka databáze neexistuje: ") + db->FFolder);
                if (!QDir().mkpath(db->FFolder))
                    RaiseEngine(nxeIoError, QStringLiteral("nelze založit složku ") + db->FFolder);
                QFile::setPermissions(db->FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            // The folder has to be writable because SQLite creates the store and its journal
            // there. For a store that exists, the branch below asks about file and folder both.
            if (!QFileInfo(db->FFolder).isWritable())
                RaiseEngine(nxeReadOnly, db->FFolder);
        } else if (!o.ReadOnly && (!QFileInfo(file).isWritable() || !QFileInfo(db->FFolder).isWritable()))
            RaiseEngine(nxeReadOnly, file);
        db->FStore = TStoreConnection::Of(file, o);
        db->FConn = db->FStore->Conn.get();
        db->FConn->SetBusyTimeout(timeoutMs);
        db->FReadOnly = o.ReadOnly;
        // Making a missing dictionary means writing, so a read-only opening takes the store as it
        // finds it. LoadTable, HasTable and TableGetList therefore ask whether the dictionary is
        // there before they read it.
        if (!db->FReadOnly) {
            db->EnsureDictionary(QString());
            db->EnsureDictionary(EngineMemorySchema);
            db->EnsureChangeTimes();
        }
        db->FLocks = TStoreLockFile::For(file);
        out = db;
    });
}

std::shared_ptr<TEngineDatabase> TEngineDatabase::OpenOnServer(const std::shared_ptr<TEngineSession>& session,
                                                               const QString& name, TnxOpenMode mode, int timeoutMs,
                                                               TnxFolderMode folderMode)
{
    // A database of a server is the schema of its name; the name is all it
    // has of a folder.
    const QString schema = name.trimmed().toLower();
    // Refuses names kept for the server's own schemas or for schemas with the prefix nx_, and
    // names longer than the 63 that PostgreSQL keeps of an identifier. The name is already in
    // lower case here, so Data and DATA lead to the same schema.
    if (schema.isEmpty() || schema.size() > 63 || schema.startsWith(QLatin1String("pg_")) ||
        schema.startsWith(QLatin1String("nx_")) || schema == QLatin1String("public") ||
        schema == QLatin1String("information_schema"))
        RaiseEngine(nxeUnknownDatabase, name);
    std::shared_ptr<TEngineDatabase> db(new TEngineDatabase);
    db->FSession = session;
    db->FFolder = schema;
    TBackendOptions o;
    o.BusyTimeoutMs = timeoutMs;
    o.ReadOnly = mode == omReadOnly;
    // Creating a schema takes the same consent from the caller as creating a folder does for a
    // file store.
    o.Create = folderMode == nxfCreateFolder;
    db->FStore = TStoreConnection::Of(*session->Server(), schema, o);
    db->FConn = db->FStore->Conn.get();
    db->FConn->SetBusyTimeout(timeoutMs);
    db->FReadOnly = o.ReadOnly;
    if (!db->FReadOnly) {
        db->EnsureDictionary(QString());
        db->EnsureDictionary(EngineMemorySchema);
        db->EnsureDictionary(EngineSharedMemorySchema);
        db->EnsureChangeTimes();
    }
    db->FLocks = TStoreLockFile::ForServer(*session->Server(), schema);
    return db;
}

namespace {
// The calling thread's store connections by store file and mode. Weak: a
// connection goes with the last database object that uses it.
thread_local std::unordered_map<QString, std::weak_ptr<TStoreConnection>> GThreadConnections;
// The stop flag that the thread's connections watch (TEngineStopScope).
thread_local const std::atomic<bool>* GThreadStopFlag = nullptr;

// Connections that are gone are passed over. One that is opened later picks the flag up from
// GThreadStopFlag in TStoreConnection::Of.
void WatchStopFlag(const std::atomic<bool>* flag)
{
    GThreadStopFlag = flag;
    for (auto& entry : GThreadConnections)
        if (std::shared_ptr<TStoreConnection> store = entry.second.lock())
            store->Conn->SetStopFlag(flag);
}
} // namespace

// Scopes nest: FOuter keeps the flag watched before, and the destructor puts it back. Both ends
// must run in the same thread, since the flag and the list of connections belong to the thread.
TEngineStopScope::TEngineStopScope(const std::atomic<bool>* Flag) : FOuter(GThreadStopFlag)
{
    WatchStopFlag(Flag);
}

TEngineStopScope::~TEngineStopScope()
{
    WatchStopFlag(FOuter);
}

// Gives the thread's connection for this file and mode, or opens one. Because it is shared,
// several database objects of a thread take part in the same transaction. The key ends in r or w,
// so reading and writing have separate connections.
std::shared_ptr<TStoreConnection> TStoreConnection::Of(const QString& file, const TBackendOptions& options)
{
    auto& connections = GThreadConnections;
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QString key = (canonical.isEmpty() ? file : canonical) + (options.ReadOnly ? u'r' : u'w');
    if (std::shared_ptr<TStoreConnection> known = connections[key].lock())
        return known;
    const bool exists = QFileInfo::exists(file);
    auto store = std::make_shared<TStoreConnection>();
    store->Conn = OpenSqliteBackend(file, options);
    // A store just made is given to its owner alone; the permissions of a store that was there
    // before are left as they are.
    if (!exists)
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Every connection of the store reaches the same memory store, under
    // one key per store file.
    const QString made = QFileInfo(file).canonicalFilePath();
    store->Conn->AttachMemoryStore(EngineMemorySchema, made.isEmpty() ? file : made);
    store->Conn->SetStopFlag(GThreadStopFlag);
    // Connections of stores gone since are forgotten on the way.
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    connections[key] = store;
    return store;
}

std::shared_ptr<TStoreConnection> TStoreConnection::Of(const TPgConnectInfo& server, const QString& schema,
                                                       const TBackendOptions& options)
{
    auto& connections = GThreadConnections;
    // The login is part of the key: two sessions of one thread with other
    // users must not share what the server lets each of them do.
    const QString key = QStringLiteral("postgresql://%1@%2:%3/%4#%5")
                            .arg(server.User, server.Host)
                            .arg(server.Port)
                            .arg(server.Database, schema) +
                        (options.ReadOnly ? u'r' : u'w');
    if (std::shared_ptr<TStoreConnection> known = connections[key].lock())
        return known;
    auto store = std::make_shared<TStoreConnection>();
    store->Conn = OpenPgBackend(server, schema, options);
    // The memory stores go by the whole key here, login and mode included, whereas a file store
    // goes by its path alone.
    store->Conn->AttachMemoryStore(EngineMemorySchema, key);
    store->Conn->AttachSharedMemoryStore(EngineSharedMemorySchema, key);
    store->Conn->SetStopFlag(GThreadStopFlag);
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    connections[key] = store;
    return store;
}

TEngineDatabase::~TEngineDatabase()
{
    // Transaction levels this object began and left open end with it, as
    // they would with a connection of its own.
    try {
        // FOwnLevels counts what this object began, while the level belongs to the shared
        // connection: with two levels open and one begun here, one is rolled back. A destructor
        // must not let an exception out, so a failure ends the loop without a word.
        for (; FOwnLevels > 0 && FConn && FConn->TransactionLevel() > 0; --FOwnLevels) {
            const int level = FConn->TransactionLevel();
            FConn->Rollback();
            TransactionEnded(level, false);
        }
    } catch (...) {
    }
}

void TEngineDatabase::EnsureDictionary(const QString& schema)
{
    // In the frequent case the dictionary is there and no transaction is begun. IF NOT EXISTS
    // below covers another process that makes the tables between this question and the
    // transaction.
    if (FConn->TableExists(schema, QStringLiteral("nx$tables")))
        return;
    InTransaction([&] {
        FConn->Exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (id %2, name TEXT NOT NULL UNIQUE%3,"
            " password TEXT, default_index INTEGER, block_size INTEGER, init_size INTEGER, grow_size INTEGER,"
            " record_engine TEXT, encryption TEXT, description TEXT, autoinc INTEGER NOT NULL DEFAULT 0)")
                        .arg(DictTable(schema, "nx$tables"), FConn->KeyColumnType(), FConn->NameCollation()));
        FConn->Exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (table_id INTEGER NOT NULL, no INTEGER NOT NULL, name TEXT NOT NULL,"
            " description TEXT, type INTEGER NOT NULL, units INTEGER, decimals INTEGER, required INTEGER,"
            " PRIMARY KEY (table_id, no))")
                        .arg(DictTable(schema, "nx$fields")));
        FConn->Exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (table_id INTEGER NOT NULL, no INTEGER NOT NULL, name TEXT NOT NULL,"
            " description TEXT, allow_dups INTEGER, PRIMARY KEY (table_id, no))")
                        .arg(DictTable(schema, "nx$indexes")));
        FConn->Exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (table_id INTEGER NOT NULL, index_no INTEGER NOT NULL,"
            " no INTEGER NOT NULL, field TEXT NOT NULL, ignore_case INTEGER, descending INTEGER, locale INTEGER,"
            " PRIMARY KEY (table_id, index_no, no))")
                        .arg(DictTable(schema, "nx$keyfields")));
        FConn->Exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (table_id INTEGER NOT NULL, name TEXT NOT NULL%2,"
            " data %3, PRIMARY KEY (table_id, name))")
                        .arg(DictTable(schema, "nx$streams"), FConn->NameCollation(), FConn->ColumnType(nxtBlob)));
    });
}

namespace {

// The change times of the tables of a store file: one row per table, and
// row 0 with the latest time given and the table it was given to. A write
// of a table takes the clock's time, but at least the latest time, and one
// millisecond more when the latest went to another table: times of
// different tables never tie, and never run back with the clock.
const QString cChangeTimes = QStringLiteral("nx$changes");

} // namespace

namespace {

// The names of the triggers that stamp the change time of the table Id.
QString ChangeTimePrefix(qint64 Id)
{
    // Table 7 gives nx$c7_. The prefix is built from the number and not from the name, so it still
    // fits after the table is renamed.
    return QStringLiteral("nx$c%1_").arg(Id);
}

} // namespace

void TEngineDatabase::EnsureChangeTimes()
{
    if (FConn->TableExists(QString(), cChangeTimes))
        return;
    InTransaction([&] {
        FConn->EnsureChangeTimes(cChangeTimes);
        // A store from before the times: its tables start now.
        std::vector<std::pair<qint64, QString>> tables;
        {
            auto s = FConn->PrepareOnce(QStringLiteral("SELECT id, name FROM nx$tables"));
            while (s->Step())
                tables.emplace_back(s->ColumnInt(0), s->Column(1).AsText());
        }
        // A dictionary entry without its data table is passed over, because there is nothing to
        // stamp.
        for (const auto& [id, name] : tables)
            if (FConn->TableExists(QString(), name))
                StartChangeTime(name, id);
    });
}

void TEngineDatabase::StartChangeTime(const QString& table, qint64 id)
{
    FConn->TrackChangeTimes(cChangeTimes, table, ChangeTimePrefix(id), id);
}

TnxResult TEngineDatabase::TableChangeTime(const QString& name, qint64& msecs)
{
    msecs = 0;
    return Guarded([&] {
        const TTableEntry t = LoadTable(name);
        // Tables in memory have no change time, and a store opened for reading may lack the
        // nx$changes table. Both cases are reported as not found, with msecs left at 0.
        if (!t.Schema.isEmpty() || !FConn->TableExists(QString(), cChangeTimes))
            RaiseEngine(nxeNoSuchTable, QStringLiteral("čas změny tabulky ") + name);
        // Inside the transaction that holds a stamping the time answered is
        // that of its writes so far.
        FConn->SettleChangeTimes();
        IBackendStatement& s = FConn->Prepare(QStringLiteral("SELECT changed FROM nx$changes WHERE table_id = ?1"));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        if (!s.Step())
            RaiseEngine(nxeNoSuchTable, QStringLiteral("čas změny tabulky ") + name);
        msecs = s.ColumnInt(0);
    });
}

TnxResult TEngineDatabase::TableBlobBytes(const QString& name, qint64& bytes)
{
    bytes = 0;
    return Guarded([&] {
        const TTableEntry t = LoadTable(name);
        // length() counts the bytes of a blob (bytea) in both stores.
        QStringList sums;
        // Memo fields are not counted. In SQL a sum over no rows, or over nulls alone, is null,
        // and one null would make the whole addition null; coalesce turns it into 0.
        for (const TnxFieldDesc& f : t.Dict.Fields)
            if (f.Type == nxtBlob || f.Type == nxtBlobGraphic)
                sums << QStringLiteral("coalesce(sum(length(%1)), 0)").arg(Quote(f.Name));
        // A table without blob fields answers 0 without a query, as there would be no column to
        // select.
        if (sums.isEmpty())
            return;
        const std::unique_ptr<IBackendStatement> s =
            FConn->PrepareOnce(QStringLiteral("SELECT ") + sums.join(QStringLiteral(" + ")) + QStringLiteral(" FROM ") + Physical(t));
        if (s->Step())
            bytes = s->ColumnInt(0);
    });
}

void TEngineDatabase::CheckWritable() const
{
    if (FReadOnly)
        RaiseEngine(nxeReadOnly);
}

QString TEngineDatabase::SchemaOf(const QString& name) const
{
    if (!TEngine::IsMemoryTableName(name))
        return QString();
    if (!FSession->Server())
        return EngineMemorySchema;
    // A table that the session marks as shared goes to the shared schema even before it exists, so
    // TableBuild makes it there.
    if (FSession->SharesMemoryTable(name))
        return EngineSharedMemorySchema;
    // A table that another client shared is found there by everyone; the
    // client's own comes first.
    auto holds = [&](const QString& schema) {
        if (!FConn->TableExists(schema, QStringLiteral("nx$tables")))
            return false;
        IBackendStatement& s = FConn->Prepare(QStringLiteral("SELECT 1 FROM %1 WHERE name = ?1").arg(DictTable(schema, "nx$tables")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(name));
        return s.Step();
    };
    // The client's own table wins, then the shared one; when neither schema has the name, the
    // answer is the client's own. A new memory table is therefore private unless the session
    // shares it.
    return !holds(EngineMemorySchema) && holds(EngineSharedMemorySchema) ? EngineSharedMemorySchema : EngineMemorySchema;
}

// Schema and name are quoted one by one. Quoted together they would name a single table with a dot
// in its name.
QString TEngineDatabase::Qualified(const QString& schema, const QString& name) const
{
    return schema.isEmpty() ? Quote(name) : Quote(schema) + QLatin1Char('.') + Quote(name);
}

QString TEngineDatabase::DictTable(const QString& schema, const char* table) const
{
    return Qualified(schema, QLatin1String(table));
}

// Key is what the registries of this process go by, TableId what the bytes of the lock file go by.
// The key joins the store's path and the folded table name, so database objects on the same store
// meet in it however the name was typed.
TTableLockKey TEngineDatabase::LockKey(const TTableEntry& t) const
{
    TTableLockKey k;
    k.Key = FConn->FilePath() + QLatin1Char('|') + t.Name.toUpper();
    // Tables in memory belong to this process alone, but for those that
    // every client of a server shares: their numbers are counted apart from
    // the schema's own tables, so they lock bytes of their own.
    if (t.Schema.isEmpty())
        k.Shared = FLocks;
    k.TableId = t.Id;
    if (t.Schema == EngineSharedMemorySchema) {
        k.Shared = FLocks;
        // With the offset of 524288 the shared table 3 locks as 524291 and keeps clear of the
        // store's own table 3. This holds as long as the store's own numbers stay below the
        // offset.
        k.TableId = t.Id + cSharedMemoryTableIds;
    }
    return k;
}

void TEngineDatabase::CheckNotOpen(const TTableEntry& t)
{
    if (TEngine::Instance().IsOpen(LockKey(t)))
        RaiseEngine(nxeTableOpen, t.Name);
}

TEngineDatabase::TTableEntry TEngineDatabase::LoadTable(const QString& name)
{
    return LoadTable(SchemaOf(name), name);
}

// Reads the definition in four queries and checks it as it is put together, so callers can use its
// indexes and key fields without tests of their own. A missing dictionary or entry raises
// nxeNoSuchTable, which ForEachReachedTable tells apart from other errors; parts that do not fit
// together raise nxeCorruptFile.
TEngineDatabase::TTableEntry TEngineDatabase::LoadTable(const QString& schema, const QString& name)
{
    TTableEntry t;
    t.Schema = schema;
    if (!FConn->TableExists(t.Schema, QStringLiteral("nx$tables")))
        RaiseEngine(nxeNoSuchTable, name);
    {
        IBackendStatement& s = FConn->Prepare(QStringLiteral(
            "SELECT id, name, %2, default_index, block_size, init_size, grow_size, record_engine, encryption,"
            " description FROM %1 WHERE name = ?1").arg(DictTable(t.Schema, "nx$tables"), FConn->PasswordTerm(t.Schema)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(name));
        if (!s.Step())
            RaiseEngine(nxeNoSuchTable, name);
        t.Id = s.ColumnInt(0);
        t.Name = s.Column(1).AsText();
        t.PasswordHash = s.Column(2).AsText();
        t.Dict.DefaultIndex = static_cast<int>(s.ColumnInt(3));
        t.Dict.BlockSize = static_cast<int>(s.ColumnInt(4));
        t.Dict.InitSize = static_cast<int>(s.ColumnInt(5));
        t.Dict.GrowSize = static_cast<int>(s.ColumnInt(6));
        t.Dict.RecordEngine = s.Column(7).AsText();
        t.Dict.EncryptionEngine = s.Column(8).AsText();
        t.Dict.Description = s.Column(9).AsText();
    }
    {
        IBackendStatement& s = FConn->Prepare(QStringLiteral(
            "SELECT name, description, type, units, decimals, required FROM %1 WHERE table_id = ?1 ORDER BY no")
                                                  .arg(DictTable(t.Schema, "nx$fields")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        while (s.Step()) {
            TnxFieldDesc f;
            f.Name = s.Column(0).AsText();
            f.Description = s.Column(1).AsText();
            const qint64 type = s.ColumnInt(2);
            // Tested as a number before the cast, so no value outside the enumeration reaches the
            // code that chooses by field type.
            if (type < nxtBoolean || type > nxtFmtBCD)
                RaiseEngine(nxeCorruptFile, QStringLiteral("slovník tabulky %1: pole %2 je neznámého typu %3")
                                                .arg(name, f.Name)
                                                .arg(type));
            f.Type = static_cast<TnxFieldType>(type);
            f.Units = static_cast<int>(s.ColumnInt(3));
            f.Decimals = static_cast<int>(s.ColumnInt(4));
            f.Required = s.ColumnInt(5) != 0;
            t.Dict.Fields.append(f);
        }
    }
    {
        IBackendStatement& s = FConn->Prepare(QStringLiteral(
            "SELECT no, name, description, allow_dups FROM %1 WHERE table_id = ?1 ORDER BY no")
                                                  .arg(DictTable(t.Schema, "nx$indexes")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        while (s.Step()) {
            TnxIndexDesc i;
            i.Name = s.Column(1).AsText();
            i.Description = s.Column(2).AsText();
            i.AllowDups = s.ColumnInt(3) != 0;
            t.Dict.Indexes.append(i);
        }
    }
    {
        IBackendStatement& s = FConn->Prepare(QStringLiteral(
            "SELECT index_no, field, ignore_case, descending, locale FROM %1 WHERE table_id = ?1"
            " ORDER BY index_no, no").arg(DictTable(t.Schema, "nx$keyfields")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        while (s.Step()) {
            int no = static_cast<int>(s.ColumnInt(0));
            // Key fields name their index by its number from 1: index_no 2 belongs to Indexes[1].
            // A number outside the list would reach past its end in the lines below.
            if (no < 1 || no > t.Dict.Indexes.size())
                RaiseEngine(nxeCorruptFile, QStringLiteral("slovník tabulky ") + name);
            TnxKeyField k;
            k.Field = s.Column(1).AsText();
            k.IgnoreCase = s.ColumnInt(2) != 0;
            k.Descending = s.ColumnInt(3) != 0;
            k.LocaleId = static_cast<int>(s.ColumnInt(4));
            // CreateIndexes takes the position of a key field without asking whether it was found,
            // so an unknown name has to stop here.
            if (t.Dict.FieldIndex(k.Field) < 0)
                RaiseEngine(nxeCorruptFile, QStringLiteral("slovník tabulky %1: klíč indexu %2 je pole %3, které tabulka nemá")
                                                .arg(name, t.Dict.Indexes[no - 1].Name, k.Field));
            t.Dict.Indexes[no - 1].Fields.append(k);
        }
    }
    if (t.Dict.DefaultIndex < 0 || t.Dict.DefaultIndex > t.Dict.Indexes.size())
        RaiseEngine(nxeCorruptFile, QStringLiteral("slovník tabulky %1: výchozí index %2 neexistuje")
                                        .arg(name)
                                        .arg(t.Dict.DefaultIndex));
    return t;
}

void TEngineDatabase::CheckPassword(const TTableEntry& t, const QString& password)
{
    // Does the full opening, the server's part included, for callers that have no further use for
    // the password.
    OpeningPassword(t, password);
}

// Finds the password that opens the table: the given one first, then those of the session. It is
// returned because a server wants it again for definitions such as drop and rename, and the caller
// may have given none. An empty answer means an unprotected table; when nothing fits, the method
// raises.
QString TEngineDatabase::OpeningPassword(const TTableEntry& t, const QString& password)
{
    if (t.PasswordHash.isEmpty())
        return QString();
    const auto opened = [&](const QString& p) {
        // A server holds a protected table's rows to its password itself:
        // the caller gets them once the server has checked it.
        if (FConn->ServerDefines(t.Schema)) {
            const QString key = t.Schema + u'\x1f' + QString::number(t.Id);
            // Sent once for a table in the life of this database object. The set is filled after
            // Define, so an opening that the server refuses is not remembered as done.
            if (!FServerOpened.contains(key)) {
                FConn->Define(QStringLiteral("open"), t.Schema,
                              QJsonDocument(QJsonObject{{QStringLiteral("id"), QString::number(t.Id)},
                                                        {QStringLiteral("password"), p}})
                                  .toJson(QJsonDocument::Compact));
                FServerOpened.insert(key);
            }
        }
        return p;
    };
    if (!password.isEmpty() && PasswordOpens(t, password))
        return opened(password);
    for (const QString& p : FSession->Passwords())
        if (PasswordOpens(t, p))
            return opened(p);
    RaiseEngine(nxeInvalidPassword, t.Name);
}

// Checks in one of three ways: the server answers where it keeps the stored forms, a stored form
// of the old kind is compared and then replaced, and the current form is hashed here. The first
// and the last keep their answers, a no as well as a yes, because asking again costs a round trip
// or a slow hash.
bool TEngineDatabase::PasswordOpens(const TTableEntry& t, const QString& password)
{
    // A server that keeps the stored forms to itself checks the password
    // (every form it knows): the entry says only that there is one.
    if (FConn->ServerChecksPasswords(t.Schema)) {
        // This key names the table but no hash, so it does not change when the password does;
        // SetTablePassword has to clear the kept answers. The separators hold number and password
        // apart: table 1 with password 23 and table 12 with password 3 give different keys.
        QString key = t.Schema;
        key += QChar(0x1f);
        key += QString::number(t.Id);
        key += QChar(0);
        key += password;
        if (const auto known = FPasswordChecks.constFind(key); known != FPasswordChecks.constEnd())
            return *known;
        const bool opens = FConn->ServerPasswordOpens(t.Schema, t.Id, password);
        // When full, the answers are thrown away together. This costs no more than checking some
        // passwords again and keeps the memory bounded.
        if (FPasswordChecks.size() >= cPasswordChecksKept)
            FPasswordChecks.clear();
        FPasswordChecks.insert(key, opens);
        return opens;
    }
    if (IsLegacyPasswordForm(t.PasswordHash)) {
        if (!LegacyPasswordMatches(t.PasswordHash, password))
            return false;
        // The answer is not kept here. The caller's entry t still carries the old form after the
        // upgrade; the new one comes with the next LoadTable.
        UpgradeLegacyPassword(t, password);
        return true;
    }
    // The stored form names the salt, so one key holds for one password of
    // one table until the password changes.
    QString key = t.PasswordHash;
    key += QChar(0);
    key += password;
    if (const auto known = FPasswordChecks.constFind(key); known != FPasswordChecks.constEnd())
        return *known;
    const bool opens = PasswordHashCheck(password, t.PasswordHash);
    if (FPasswordChecks.size() >= cPasswordChecksKept)
        FPasswordChecks.clear();
    FPasswordChecks.insert(key, opens);
    return opens;
}

void TEngineDatabase::UpgradeLegacyPassword(const TTableEntry& t, const QString& password)
{
    // A store opened for reading keeps the old form until it is opened for
    // writing. A failed write (the store busy in another process) leaves
    // the old form, which the next check upgrades: the table opens anyway.
    if (FReadOnly)
        return;
    try {
        if (FConn->ServerDefines(t.Schema)) {
            // A failed step would end the caller's transaction on the server:
            // only outside one.
            if (FConn->TransactionLevel() == 0)
                SetTablePassword(t, password, password);
            return;
        }
        // The condition on the old form matters when another process has changed the password
        // meanwhile: its new hash then stays, and this statement changes no row.
        IBackendStatement& s = FConn->Prepare(QStringLiteral("UPDATE %1 SET password = ?2 WHERE id = ?1 AND password = ?3")
                                                  .arg(DictTable(t.Schema, "nx$tables")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        s.Bind(2, TnxValue::Text(NewPasswordHash(password)));
        s.Bind(3, TnxValue::Text(t.PasswordHash));
        s.Step();
    } catch (const EEngineError&) {
    }
}

namespace {

// Every table of a store's dictionary that Reach names, Opened excepted; a
// name the store gave without its schema stands for that name in every store.
template <class F>
void ForEachReachedTable(TEngineDatabase& db, const QStringList& stores,
                         const IBackendConnection::TUserSqlReach& reach, const TEngineDatabase::TTableEntry* opened,
                         F&& f)
{
    for (const IBackendConnection::TUserSqlReach::TName& use : reach.Tables) {
        // A name without a schema is looked up in each of the given stores, so one use can lead to
        // several tables. SQLite calls the store itself main, which is the empty schema here.
        QStringList schemas;
        if (use.Schema.isEmpty())
            schemas = stores;
        else
            schemas << (use.Schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ? QString() : use.Schema);
        for (const QString& schema : std::as_const(schemas)) {
            if (opened && opened->Schema.compare(schema, Qt::CaseInsensitive) == 0 &&
                opened->Name.compare(use.Name, Qt::CaseInsensitive) == 0)
                continue;
            TEngineDatabase::TTableEntry t;
            try {
                t = db.LoadTable(schema, use.Name);
            } catch (const EEngineError& e) {
                // Not a table of that store's dictionary.
                if (e.Code() != nxeNoSuchTable)
                    throw;
                continue;
            }
            f(t);
        }
    }
}

} // namespace

// Lists the protected tables that neither the given passwords nor those of the session open, so a
// caller can ask for what is lacking. A wrong password is no error here. The given text is split
// at commas, and empty parts are left out.
QStringList TEngineDatabase::LockedTablesOf(const IBackendConnection::TUserSqlReach& reach, const QString& passwords)
{
    QStringList locked;
    if (reach.Tables.isEmpty())
        return locked;
    // Held over the dictionary reads that follow, which are the engine's own and no part of the
    // user's statement.
    const TUserSqlPause own(*FConn);
    const QStringList given = passwords.split(u',', Qt::SkipEmptyParts);
    ForEachReachedTable(*this, FConn->StoreSchemas(), reach, nullptr, [&](const TTableEntry& t) {
        // A table that the statement reaches twice is listed once, and so are tables of the same
        // name in several stores.
        if (t.PasswordHash.isEmpty() || locked.contains(t.Name, Qt::CaseInsensitive))
            return;
        for (const QString& p : given)
            if (PasswordOpens(t, p))
                return;
        for (const QString& p : FSession->Passwords())
            if (PasswordOpens(t, p))
                return;
        locked << t.Name;
    });
    return locked;
}

// Raises at the first protected table that no password of the session opens. The empty text handed
// to CheckPassword means that no further password is tried.
void TEngineDatabase::CheckUserSqlReach(const IBackendConnection::TUserSqlReach& reach, const TTableEntry* opened)
{
    if (reach.Tables.isEmpty())
        return;
    const TUserSqlPause own(*FConn);
    ForEachReachedTable(*this, FConn->StoreSchemas(), reach, opened,
                        [this](const TTableEntry& t) { CheckPassword(t, QString()); });
}

std::unique_ptr<IBackendStatement> TEngineDatabase::PrepareUserSqlChecked(const QString& sql,
                                                                         IBackendConnection::TUserSqlReach& reach,
                                                                         const TTableEntry* opened)
{
    // What an earlier statement left behind is taken and thrown away, so that reach tells of this
    // SQL alone.
    reach = {};
    FConn->TakeUserSqlReach();
    std::unique_ptr<IBackendStatement> st;
    {
        // The guard fills reach even when preparing fails, so the caller also learns which tables
        // a refused statement named.
        const auto take = qScopeGuard([&] { reach = FConn->TakeUserSqlReach(); });
        st = FConn->PrepareUserSql(sql);
    }
    // The statement is prepared but has not been stepped. If a table stays locked, the check
    // raises here and st is destroyed before a row is read.
    CheckUserSqlReach(reach, opened);
    return st;
}

namespace {

// Run before a definition is stored. Field and index names must be unique without regard to case,
// the name of the row key column is taken, and an index needs at least one key field, which must
// be a field of this table and no blob. LoadTable and CreateIndexes count on the key fields being
// there.
void ValidateDictionary(const TnxDictionary& d)
{
    if (d.Fields.isEmpty())
        RaiseEngine(nxeInvalidDictionary, QStringLiteral("žádná pole"));
    QSet<QString> names;
    for (const TnxFieldDesc& f : d.Fields) {
        QString u = f.Name.toUpper();
        if (f.Name.trimmed().isEmpty() || names.contains(u) || u == RidColumn.toUpper())
            RaiseEngine(nxeInvalidDictionary, QStringLiteral("pole ") + f.Name);
        if (f.Type > nxtFmtBCD)
            RaiseEngine(nxeInvalidDictionary, QStringLiteral("typ pole ") + f.Name);
        names.insert(u);
    }
    QSet<QString> indexes;
    for (const TnxIndexDesc& i : d.Indexes) {
        QString u = i.Name.toUpper();
        if (i.Name.trimmed().isEmpty() || indexes.contains(u) || i.Fields.isEmpty())
            RaiseEngine(nxeInvalidDictionary, QStringLiteral("index ") + i.Name);
        indexes.insert(u);
        for (const TnxKeyField& k : i.Fields) {
            int f = d.FieldIndex(k.Field);
            if (f < 0 || IsBlobFieldType(d.Fields[f].Type))
                RaiseEngine(nxeInvalidDictionary, QStringLiteral("index ") + i.Name);
        }
    }
    // With two indexes 0, 1 and 2 are allowed; 0 chooses neither of them, since the numbers of
    // indexes start at 1.
    if (d.DefaultIndex < 0 || d.DefaultIndex > d.Indexes.size())
        RaiseEngine(nxeInvalidDictionary, QStringLiteral("výchozí index"));
}

} // namespace

namespace {

// The dictionary as the server's definitions take it: the columns of the
// dictionary tables by their names.
QJsonObject DictionaryJson(const TnxDictionary& dict)
{
    // The order of the arrays carries the numbering, as no numbers are sent along. Flags go as 1
    // and 0, the way the integer columns of the dictionary hold them.
    QJsonArray fields, indexes;
    for (const TnxFieldDesc& f : dict.Fields)
        fields.append(QJsonObject{{QStringLiteral("name"), f.Name},
                                  {QStringLiteral("description"), f.Description},
                                  {QStringLiteral("type"), int(f.Type)},
                                  {QStringLiteral("units"), f.Units},
                                  {QStringLiteral("decimals"), f.Decimals},
                                  {QStringLiteral("required"), f.Required ? 1 : 0}});
    for (const TnxIndexDesc& x : dict.Indexes) {
        QJsonArray keys;
        for (const TnxKeyField& k : x.Fields)
            keys.append(QJsonObject{{QStringLiteral("field"), k.Field},
                                    {QStringLiteral("ignore_case"), k.IgnoreCase ? 1 : 0},
                                    {QStringLiteral("descending"), k.Descending ? 1 : 0},
                                    {QStringLiteral("locale"), k.LocaleId}});
        indexes.append(QJsonObject{{QStringLiteral("name"), x.Name},
                                   {QStringLiteral("description"), x.Description},
                                   {QStringLiteral("allow_dups"), x.AllowDups ? 1 : 0},
                                   {QStringLiteral("keys"), keys}});
    }
    return QJsonObject{{QStringLiteral("fields"), fields},
                       {QStringLiteral("indexes"), indexes},
                       {QStringLiteral("default_index"), dict.DefaultIndex},
                       {QStringLiteral("block_size"), dict.BlockSize},
                       {QStringLiteral("init_size"), dict.InitSize},
                       {QStringLiteral("grow_size"), dict.GrowSize},
                       {QStringLiteral("record_engine"), dict.RecordEngine},
                       {QStringLiteral("encryption"), dict.EncryptionEngine},
                       {QStringLiteral("description"), dict.Description}};
}

} // namespace

// Leaves a change of definition to the server, which takes the place of the SQL that a file store
// gets from here. Cached statements may refer to the tables as they were, so they are dropped
// before the change and once more after it.
qint64 TEngineDatabase::Define(const QString& op, const QString& schema, const QJsonObject& args)
{
    FConn->DropCachedStatements();
    const qint64 id = FConn->Define(op, schema, QJsonDocument(args).toJson(QJsonDocument::Compact));
    FConn->DropCachedStatements();
    return id;
}

// Writes the definition anew instead of comparing: the old rows go and new ones come. The entry in
// nx$tables must be there already, because it is updated and not inserted, and the table's rows in
// nx$streams are left alone. It belongs inside the caller's transaction, as a failure halfway
// would leave a dictionary that does not fit together.
void TEngineDatabase::WriteDictionary(const QString& schema, qint64 id, const TnxDictionary& dict)
{
    for (const char* t : {"nx$fields", "nx$indexes", "nx$keyfields"}) {
        IBackendStatement& s = FConn->Prepare(QStringLiteral("DELETE FROM %1 WHERE table_id = ?1").arg(DictTable(schema, t)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(id));
        s.Step();
    }
    IBackendStatement& fs = FConn->Prepare(QStringLiteral(
        "INSERT INTO %1 (table_id, no, name, description, type, units, decimals, required)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)").arg(DictTable(schema, "nx$fields")));
    for (int i = 0; i < dict.Fields.size(); ++i) {
        const TnxFieldDesc& f = dict.Fields[i];
        TStatementUse u(fs);
        fs.Bind(1, TnxValue::Int(id));
        fs.Bind(2, TnxValue::Int(i));
        fs.Bind(3, TnxValue::Text(f.Name));
        fs.Bind(4, TnxValue::Text(f.Description));
        fs.Bind(5, TnxValue::Int(f.Type));
        fs.Bind(6, TnxValue::Int(f.Units));
        fs.Bind(7, TnxValue::Int(f.Decimals));
        fs.Bind(8, TnxValue::Int(f.Required ? 1 : 0));
        fs.Step();
    }
    IBackendStatement& is = FConn->Prepare(QStringLiteral(
        "INSERT INTO %1 (table_id, no, name, description, allow_dups) VALUES (?1, ?2, ?3, ?4, ?5)")
                                           .arg(DictTable(schema, "nx$indexes")));
    IBackendStatement& ks = FConn->Prepare(QStringLiteral(
        "INSERT INTO %1 (table_id, index_no, no, field, ignore_case, descending, locale)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").arg(DictTable(schema, "nx$keyfields")));
    for (int i = 0; i < dict.Indexes.size(); ++i) {
        const TnxIndexDesc& x = dict.Indexes[i];
        {
            TStatementUse u(is);
            is.Bind(1, TnxValue::Int(id));
            // Indexes are numbered from 1, while fields and key fields start at 0. This leaves 0
            // in default_index free, and LoadTable takes the 1 off again.
            is.Bind(2, TnxValue::Int(i + 1));
            is.Bind(3, TnxValue::Text(x.Name));
            is.Bind(4, TnxValue::Text(x.Description));
            is.Bind(5, TnxValue::Int(x.AllowDups ? 1 : 0));
            is.Step();
        }
        for (int k = 0; k < x.Fields.size(); ++k) {
            TStatementUse u(ks);
            ks.Bind(1, TnxValue::Int(id));
            ks.Bind(2, TnxValue::Int(i + 1));
            ks.Bind(3, TnxValue::Int(k));
            ks.Bind(4, TnxValue::Text(x.Fields[k].Field));
            ks.Bind(5, TnxValue::Int(x.Fields[k].IgnoreCase ? 1 : 0));
            ks.Bind(6, TnxValue::Int(x.Fields[k].Descending ? 1 : 0));
            ks.Bind(7, TnxValue::Int(x.Fields[k].LocaleId));
            ks.Step();
        }
    }
    // The name and the password of the table are not among these columns: TableRename and
    // SetTablePassword change them, so a restructure leaves the protection as it was.
    IBackendStatement& ts = FConn->Prepare(QStringLiteral(
        "UPDATE %1 SET default_index = ?2, block_size = ?3, init_size = ?4, grow_size = ?5,"
        " record_engine = ?6, encryption = ?7, description = ?8 WHERE id = ?1").arg(DictTable(schema, "nx$tables")));
    TStatementUse u(ts);
    ts.Bind(1, TnxValue::Int(id));
    ts.Bind(2, TnxValue::Int(dict.DefaultIndex));
    ts.Bind(3, TnxValue::Int(dict.BlockSize));
    ts.Bind(4, TnxValue::Int(dict.InitSize));
    ts.Bind(5, TnxValue::Int(dict.GrowSize));
    ts.Bind(6, TnxValue::Text(dict.RecordEngine));
    ts.Bind(7, TnxValue::Text(dict.EncryptionEngine));
    ts.Bind(8, TnxValue::Text(dict.Description));
    ts.Step();
}

// The row key comes first, then the fields in the order of the dictionary. ColumnType is given the
// type alone: Units, Decimals and Required stay in the dictionary and are no part of the SQL.
void TEngineDatabase::CreateDataTable(const QString& schema, const QString& name, const TnxDictionary& dict)
{
    QString sql = QStringLiteral("CREATE TABLE ") + Qualified(schema, name) + QStringLiteral(" (") + Quote(RidColumn) +
                  QLatin1Char(' ') + FConn->KeyColumnType();
    for (const TnxFieldDesc& f : dict.Fields)
        sql += QStringLiteral(", ") + Quote(f.Name) + QLatin1Char(' ') + FConn->ColumnType(f.Type);
    sql += QLatin1Char(')');
    FConn->Exec(sql);
}

// Names an index after the table's number and its position: the second index of table 7 is
// nx$i7_2. With deferred set, the unique indexes are passed over and the others keep their
// numbers. No IF NOT EXISTS is used, so an index of the same name must be gone before this.
void TEngineDatabase::CreateIndexes(const QString& schema, const QString& table, qint64 id, const TnxDictionary& dict,
                                    bool deferred)
{
    for (int i = 0; i < dict.Indexes.size(); ++i) {
        const TnxIndexDesc& x = dict.Indexes[i];
        if (deferred && !x.AllowDups)
            continue;
        QStringList cols;
        for (const TnxKeyField& k : x.Fields) {
            const TnxFieldDesc& f = dict.Fields[dict.FieldIndex(k.Field)];
            QString c = Quote(f.Name);
            // A text key carries the collation that fits its IgnoreCase flag. In a unique index
            // this also decides whether texts that differ only in case count as duplicates.
            if (IsTextFieldType(f.Type))
                c += FConn->Collation(k.IgnoreCase);
            cols << FConn->OrderTerm(c, k.Descending);
        }
        FConn->Exec(QStringLiteral("CREATE %1INDEX %2 (%3)")
                        .arg(x.AllowDups ? QString() : QStringLiteral("UNIQUE "),
                             FConn->IndexOn(schema, QStringLiteral("nx$i%1_%2").arg(id).arg(i + 1), table),
                             cols.join(QStringLiteral(", "))));
    }
}

// Takes the table away with what hangs on it: spatial index, change time, dictionary rows and
// streams. The password is wanted by the server alone. Callers must have checked it and the
// openings, and must be in a transaction, so that a failure brings the whole table back.
void TEngineDatabase::DropTable(const TTableEntry& t, const QString& password)
{
    if (FConn->ServerDefines(t.Schema)) {
        Define(QStringLiteral("drop"), t.Schema, {{QStringLiteral("id"), QString::number(t.Id)},
                                                  {QStringLiteral("password"), password}});
        return;
    }
    // A held stamping is made again first: it would be made at the commit
    // on a table that is gone.
    FConn->SettleChangeTimes();
    FConn->DropCachedStatements();
    FConn->DropSpatialIndex(t.Schema, SpatialIndexName(t));
    FConn->Exec(QStringLiteral("DROP TABLE IF EXISTS ") + Physical(t));
    // The change times are those of the store's own tables. Tables in memory are numbered apart,
    // so deleting by the number of one of them could hit the row of another table.
    if (t.Schema.isEmpty() && FConn->TableExists(QString(), cChangeTimes)) {
        IBackendStatement& s = FConn->Prepare(QStringLiteral("DELETE FROM nx$changes WHERE table_id = ?1"));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        s.Step();
    }
    for (const char* tbl : {"nx$fields", "nx$indexes", "nx$keyfields", "nx$streams"}) {
        IBackendStatement& s = FConn->Prepare(QStringLiteral("DELETE FROM %1 WHERE table_id = ?1").arg(DictTable(t.Schema, tbl)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(t.Id));
        s.Step();
    }
    IBackendStatement& s = FConn->Prepare(QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(DictTable(t.Schema, "nx$tables")));
    TStatementUse u(s);
    s.Bind(1, TnxValue::Int(t.Id));
    s.Step();
}

namespace {
std::atomic<std::uint64_t> gTablesMade{0};
} // namespace

std::uint64_t EngineTablesMade()
{
    // Acquire pairs with the release in NoteEngineTableMade: a thread that reads the new count
    // also sees what was written before it was raised.
    return gTablesMade.load(std::memory_order_acquire);
}

void NoteEngineTableMade()
{
    gTablesMade.fetch_add(1, std::memory_order_acq_rel);
}

TnxResult TEngineDatabase::TableBuild(bool overwrite, const QString& name, const QString& password,
                                      const TnxDictionary& dict)
{
    // Counted once the table is there: a reader that asked before it was
    // made and found none asks again.
    const auto counted = qScopeGuard(NoteEngineTableMade);
    // The guard above stands outside this call, so the count rises after the transaction has
    // ended. It rises after a failed build as well, which costs a reader no more than one needless
    // look.
    return Guarded([&] {
        CheckWritable();
        if (!TEngine::Instance().IsValidTableName(name) && !TEngine::IsMemoryTableName(name))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("jméno tabulky ") + name);
        ValidateDictionary(dict);
        const QString schema = SchemaOf(name);
        InTransaction([&] {
            // HasTable asks the dictionary, and the other branch asks the store itself: a data
            // table that the dictionary does not know blocks the name as well, and overwrite does
            // not remove it.
            if (HasTable(name)) {
                if (!overwrite)
                    RaiseEngine(nxeTableExists, name);
                TTableEntry old = LoadTable(name);
                CheckNotOpen(old);
                // Overwriting a protected table needs its password. It is looked for in the
                // password given for the new table and in those of the session.
                DropTable(old, OpeningPassword(old, password));
            } else if (FConn->TableExists(schema, name))
                RaiseEngine(nxeTableExists, name);
            if (FConn->ServerDefines(schema)) {
                Define(QStringLiteral("build"), schema, {{QStringLiteral("name"), name},
                                                         {QStringLiteral("password"), NewPasswordHash(password)},
                                                         {QStringLiteral("dict"), DictionaryJson(dict)}});
                return;
            }
            qint64 id;
            {
                IBackendStatement& s = FConn->Prepare(QStringLiteral("INSERT INTO %1 (name, password) VALUES (?1, ?2)")
                                                          .arg(DictTable(schema, "nx$tables")));
                TStatementUse u(s);
                s.Bind(1, TnxValue::Text(name));
                s.Bind(2, TnxValue::Text(NewPasswordHash(password)));
                s.Step();
                // Taken at once, before WriteDictionary inserts rows of its own, since the call
                // answers for the latest insert.
                id = FConn->LastInsertId();
            }
            WriteDictionary(schema, id, dict);
            CreateDataTable(schema, name, dict);
            CreateIndexes(schema, name, id, dict);
            if (schema.isEmpty())
                StartChangeTime(name, id);
        });
    });
}

TnxResult TEngineDatabase::TableDelete(const QString& name, const QString& password)
{
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(name);
        CheckNotOpen(t);
        // Found before the transaction begins: a check may replace an old stored form, and for a
        // server's table UpgradeLegacyPassword does so only outside a transaction.
        const QString opening = OpeningPassword(t, password);
        InTransaction([&] { DropTable(t, opening); });
    });
}

TnxResult TEngineDatabase::TableRename(const QString& oldName, const QString& newName, const QString& password)
{
    const auto counted = qScopeGuard(NoteEngineTableMade);
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(oldName);
        // A table stays where it is: in the store file, or in memory.
        const bool valid = t.Schema.isEmpty() ? TEngine::Instance().IsValidTableName(newName)
                                              : TEngine::IsMemoryTableName(newName);
        if (!valid)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("jméno tabulky ") + newName);
        // From data to Data is the same table to the dictionary, so the test for a taken name
        // would find the table itself and refuse.
        bool same = oldName.compare(newName, Qt::CaseInsensitive) == 0;
        if (!same) {
            if (HasTable(newName) || FConn->TableExists(t.Schema, newName))
                RaiseEngine(nxeTableExists, newName);
        }
        CheckNotOpen(t);
        const QString opening = OpeningPassword(t, password);
        InTransaction([&] {
            if (FConn->ServerDefines(t.Schema)) {
                Define(QStringLiteral("rename"), t.Schema, {{QStringLiteral("id"), QString::number(t.Id)},
                                                            {QStringLiteral("name"), newName},
                                                            {QStringLiteral("password"), opening}});
                return;
            }
            // The stamping goes with the table to its new name only where it is there.
            FConn->SettleChangeTimes();
            FConn->DropCachedStatements();
            if (same) {
                // SQLite will not rename onto a name that differs in case only.
                QString tmp = QStringLiteral("nx$rename%1").arg(t.Id);
                FConn->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Physical(t), Quote(tmp)));
                FConn->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Qualified(t.Schema, tmp), Quote(newName)));
            } else
                FConn->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Physical(t), Quote(newName)));
            // The dictionary follows within the same transaction, since a name without its data
            // table could not be opened. The number stays, and with it the names that are built
            // from it.
            IBackendStatement& s = FConn->Prepare(QStringLiteral("UPDATE %1 SET name = ?2 WHERE id = ?1")
                                                      .arg(DictTable(t.Schema, "nx$tables")));
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(t.Id));
            s.Bind(2, TnxValue::Text(newName));
            s.Step();
        });
    });
}

bool TEngineDatabase::HasTable(const QString& name)
{
    // A schema without a dictionary, as a reader may find it, counts as having no such table and
    // raises nothing.
    const QString schema = SchemaOf(name);
    if (!FConn->TableExists(schema, QStringLiteral("nx$tables")))
        return false;
    IBackendStatement& s = FConn->Prepare(QStringLiteral("SELECT 1 FROM %1 WHERE name = ?1").arg(DictTable(schema, "nx$tables")));
    TStatementUse u(s);
    s.Bind(1, TnxValue::Text(name));
    return s.Step();
}

TnxResult TEngineDatabase::TableExists(const QString& name, bool& exists)
{
    // Set before the question, so that after an error the caller reads false beside the error code
    // and not an old value.
    exists = false;
    return Guarded([&] { exists = HasTable(name); });
}

TnxResult TEngineDatabase::AttachForReading(const QString& name, const TEngineDatabase& other)
{
    return Guarded([&] {
        const QString file = QFileInfo(other.FFolder + QLatin1Char('/') + other.FSession->StoreFileName()).absoluteFilePath();
        const QString own = QFileInfo(FFolder + QLatin1Char('/') + FSession->StoreFileName()).absoluteFilePath();
        if (FSession->Server() || other.FSession->Server() || file == own || name.isEmpty())
            RaiseEngine(nxeInvalidParameter, name);
        // The full encoding keeps a question mark or a hash sign in the path from being read as
        // the start of the URI's query or fragment. SQLite takes mode=ro as opening the file for
        // reading.
        FConn->AttachStore(name, QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
    });
}

TnxResult TEngineDatabase::SetScratch()
{
    return Guarded([&] {
        CheckWritable();
        if (FSession->Server() || FConn->TransactionLevel() > 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("pracovní úložiště"));
        FConn->SetScratch();
    });
}

TnxResult TEngineDatabase::TableGetList(QStringList& list)
{
    list.clear();
    return Guarded([&] {
        // The tables of the store file, then those held in memory.
        QStringList schemas{QString(), EngineMemorySchema};
        if (FSession->Server())
            schemas << EngineSharedMemorySchema;
        for (const QString& schema : schemas) {
            // Passes over a schema without a dictionary. The names are sorted within each schema,
            // so the list as a whole is not in one alphabetical order.
            if (!FConn->TableExists(schema, QStringLiteral("nx$tables")))
                continue;
            IBackendStatement& s = FConn->Prepare(QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(DictTable(schema, "nx$tables")));
            TStatementUse u(s);
            while (s.Step())
                list << s.Column(0).AsText();
        }
    });
}

TnxResult TEngineDatabase::TableGetDictionary(const QString& name, const QString& password, TnxDictionary& dict)
{
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        dict = t.Dict;
    });
}

// Copies the rows one by one, converting each value to its new field. The row keys are bound as
// they were read, so a row keeps its number in the new table. An error is raised in the middle of
// the work, and the rows already written are left for the caller's transaction to undo.
void TEngineDatabase::CopyRows(const QString& from, const TnxDictionary& oldDict, const QString& to,
                               const TnxDictionary& newDict, const QVector<TnxFieldMap>& mapping,
                               const TnxProgress& progress)
{
    // For every new field, the old field it takes its value from.
    QVector<int> source(newDict.Fields.size(), -1);
    // A new field without a mapping keeps -1 as its source and is null in every row. For a mapped
    // field, the action decides whether a value that does not fit stops the copy or becomes null.
    // If two entries name the same target, the later one holds.
    QVector<TnxDataLossAction> loss(newDict.Fields.size(), dlaFail);
    for (const TnxFieldMap& m : mapping) {
        int t = newDict.FieldIndex(m.Target);
        int s = oldDict.FieldIndex(m.Source);
        if (t < 0 || s < 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("mapování %1=%2").arg(m.Target, m.Source));
        source[t] = s;
        loss[t] = m.DataLoss;
    }
    qint64 total = 0;
    {
        auto c = FConn->PrepareOnce(QStringLiteral("SELECT count(*) FROM ") + from);
        if (c->Step())
            total = c->ColumnInt(0);
    }
    QStringList cols{Quote(RidColumn)}, params{QStringLiteral("?1")};
    for (int i = 0; i < newDict.Fields.size(); ++i) {
        cols << Quote(newDict.Fields[i].Name);
        // The row key is ?1, so field 0 is ?2 and field 3 is ?5. On the reading side the key is
        // column 0, and old field 0 is column 1.
        params << QStringLiteral("?%1").arg(i + 2);
    }
    QStringList sel{Quote(RidColumn)};
    for (const TnxFieldDesc& f : oldDict.Fields)
        sel << Quote(f.Name);
    auto read = FConn->PrepareOnce(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(sel.join(QStringLiteral(", ")), from, Quote(RidColumn)));
    auto write = FConn->PrepareOnce(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(to, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    qint64 done = 0;
    while (read->Step()) {
        write->Bind(1, TnxValue::Int(read->ColumnInt(0)));
        for (int i = 0; i < newDict.Fields.size(); ++i) {
            TnxValue out;
            if (source[i] >= 0) {
                TnxValue v = read->Column(source[i] + 1);
                if (!ConvertForRestructure(v, newDict.Fields[i], out)) {
                    if (loss[i] == dlaFail)
                        RaiseEngine(nxeDataLoss, QStringLiteral("pole %1").arg(newDict.Fields[i].Name));
                    out = TnxValue();
                }
            }
            write->Bind(i + 2, out);
        }
        write->Step();
        write->Reset();
        ++done;
        // For 2500 rows progress is called at 1000, 2000 and 2500; an empty table brings no call.
        // A stop is raised as an error, so that the caller's transaction takes the copy back.
        if (progress && (done % 1000 == 0 || done == total)) {
            bool stop = false;
            progress(stop, done, total);
            if (stop)
                RaiseEngine(nxeAborted);
        }
    }
}

// Builds a second table under a working name, copies the rows into it and puts it in the old one's
// place. This happens in one transaction, so a value that does not fit, or a stop by progress,
// leaves the old table and its definition as they were. The table must not be open, in this
// process or another.
TnxResult TEngineDatabase::TableRestructure(const QString& name, const QString& password, const TnxDictionary& newDict,
                                            const QVector<TnxFieldMap>& mapping, const TnxProgress& progress)
{
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(name);
        const QString opening = OpeningPassword(t, password);
        CheckNotOpen(t);
        ValidateDictionary(newDict);
        InTransaction([&] {
            FConn->SettleChangeTimes();
            FConn->DropCachedStatements();
            const QString tmp = QStringLiteral("nx$new%1").arg(t.Id);
            if (FConn->ServerDefines(t.Schema)) {
                // The server makes the new table and puts it in the old one's
                // place; the rows go over as the client converts them.
                const QJsonObject args{{QStringLiteral("id"), QString::number(t.Id)},
                                       {QStringLiteral("password"), opening},
                                       {QStringLiteral("dict"), DictionaryJson(newDict)}};
                Define(QStringLiteral("restructure_begin"), t.Schema, args);
                CopyRows(Physical(t), t.Dict, Qualified(t.Schema, tmp), newDict, mapping, progress);
                Define(QStringLiteral("restructure_end"), t.Schema, args);
                return;
            }
            // A table of this working name that was left in the store would make the CREATE below
            // fail.
            FConn->Exec(QStringLiteral("DROP TABLE IF EXISTS ") + Qualified(t.Schema, tmp));
            CreateDataTable(t.Schema, tmp, newDict);
            CopyRows(Physical(t), t.Dict, Qualified(t.Schema, tmp), newDict, mapping, progress);
            // Row keys change with the copy: the spatial index is made anew
            // when the table is next opened by its owner.
            FConn->DropSpatialIndex(t.Schema, SpatialIndexName(t));
            // The old table must go before the new one can take its name. Its indexes and triggers
            // go with it, which frees their names: they are built from the table's number, and
            // CreateIndexes and StartChangeTime use the same ones again below.
            FConn->Exec(QStringLiteral("DROP TABLE ") + Physical(t));
            FConn->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Qualified(t.Schema, tmp), Quote(t.Name)));
            WriteDictionary(t.Schema, t.Id, newDict);
            CreateIndexes(t.Schema, t.Name, t.Id, newDict);
            if (t.Schema.isEmpty())
                StartChangeTime(t.Name, t.Id);
        });
        // Dropped once more after the transaction, because WriteDictionary has prepared statements
        // since the first time.
        FConn->DropCachedStatements();
    });
}

// Restructures the table into its own definition with each field mapped to itself, so the rows are
// written afresh. A value that does not fit its own field type stops the work, because the mapping
// says dlaFail. Compact runs last, when the restructure has succeeded, and a failure there does
// not undo the restructure.
TnxResult TEngineDatabase::TablePack(const QString& name, const QString& password, const TnxProgress& progress)
{
    TnxDictionary dict;
    if (TnxResult r = TableGetDictionary(name, password, dict))
        return r;
    QVector<TnxFieldMap> identity;
    for (const TnxFieldDesc& f : dict.Fields)
        identity.append({f.Name, f.Name, dlaFail});
    if (TnxResult r = TableRestructure(name, password, dict, identity, progress))
        return r;
    return Guarded([&] { FConn->Compact(); });
}

// Deletes the rows and keeps the table: its definition, password, indexes and streams stay, so it
// can be filled again at once.
TnxResult TEngineDatabase::TableEmpty(const QString& name, const QString& password)
{
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        CheckNotOpen(t);
        InTransaction([&] { FConn->Exec(QStringLiteral("DELETE FROM ") + Physical(t)); });
    });
}

TnxResult TEngineDatabase::SpatialIndexEnsure(const QString& name, const QString& password, TSpatialIndexDesc desc)
{
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        // The row key column is the engine's own matter, so a key that the caller put into the
        // description is replaced.
        desc.Key = EngineRidColumn;
        // Counts as success: a database opened for reading makes do with the spatial index that
        // the store has or lacks.
        if (FReadOnly)
            return;
        InTransaction([&] { FConn->EnsureSpatialIndex(t.Schema, t.Name, SpatialIndexName(t), desc); });
    });
}

TnxResult TEngineDatabase::SpatialIndexDefer(const QString& name, const QString& password)
{
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        // The drop has to belong to a transaction that the caller holds open: a rollback then
        // brings the index back, and after a bulk load SpatialIndexEnsure can make it again before
        // the commit.
        if (FConn->TransactionLevel() == 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("prostorový index mimo transakci"));
        InTransaction([&] { FConn->DropSpatialIndex(t.Schema, SpatialIndexName(t)); });
    });
}

TnxResult TEngineDatabase::ChangeTimeDefer(const QString& name, const QString& password, bool& deferred)
{
    deferred = false;
    return Guarded([&] {
        CheckWritable();
        const TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        if (FConn->TransactionLevel() == 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("čas změny mimo transakci"));
        // This is no error: for a table without change times deferred stays false, and there is
        // nothing to restore later.
        if (!t.Schema.isEmpty() || !FConn->TableExists(QString(), cChangeTimes))
            return;
        InTransaction([&] {
            // A stamping that NoteRowsWritten had put on hold is settled first, so that the drop
            // does not meet a table whose stamping is still to be made at the commit.
            FConn->SettleChangeTimes();
            deferred = FConn->DropChangeTimes(ChangeTimePrefix(t.Id));
        });
    });
}

// The counterpart of ChangeTimeDefer. Unlike it, this method does not insist on an open
// transaction, and it can be called for a table without change times, where it does nothing.
TnxResult TEngineDatabase::ChangeTimeRestore(const QString& name, const QString& password)
{
    return Guarded([&] {
        CheckWritable();
        const TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        if (!t.Schema.isEmpty() || !FConn->TableExists(QString(), cChangeTimes))
            return;
        InTransaction([&] {
            FConn->SettleChangeTimes();
            StartChangeTime(t.Name, t.Id);
        });
    });
}

TnxResult TEngineDatabase::SpatialCondition(const QString& name, const QString& password, qint64 group1,
                                            qint64 group2, qint64 x1, qint64 y1, qint64 x2, qint64 y2,
                                            qint64 offset, QString& out)
{
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        // Connected before the condition is written, so a spatial index that cannot be used is
        // reported here and not when the caller runs its query.
        FConn->SpatialIndexConnect(t.Schema, SpatialIndexName(t));
        out = FConn->SpatialCondition(t.Schema, SpatialIndexName(t), EngineRidColumn, group1, group2, x1, y1, x2,
                                      y2, offset);
    });
}

TnxResult TEngineDatabase::SpatialConditions(const QString& name, const QString& password,
                                             const std::vector<TSpatialArea>& areas, qint64 offset, QStringList& out)
{
    out.clear();
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        // Connected once for the whole list, and not at all when the list is empty. The conditions
        // come out in the order of the areas, one for each.
        if (!areas.empty())
            FConn->SpatialIndexConnect(t.Schema, SpatialIndexName(t));
        for (const TSpatialArea& a : areas)
            out << FConn->SpatialCondition(t.Schema, SpatialIndexName(t), EngineRidColumn, a.Group1, a.Group2, a.X1,
                                           a.Y1, a.X2, a.Y2, offset);
    });
}

TnxResult TEngineDatabase::SpatialIndexRows(const QString& name, const QString& password, qint64 offset,
                                            std::vector<std::array<qint64, 6>>& out)
{
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        CheckPassword(t, password);
        out.clear();
        auto s = FConn->PrepareOnce(FConn->SpatialIndexRows(t.Schema, SpatialIndexName(t), offset));
        while (s->Step()) {
            std::array<qint64, 6> r{};
            // Six integers are read from each row, so the query built by the connection must give
            // at least six columns, in the order the caller expects them.
            for (int i = 0; i < 6; ++i)
                r[i] = s->ColumnInt(i);
            out.push_back(r);
        }
    });
}

TnxResult TEngineDatabase::TableChangePassword(const QString& name, const QString& oldPassword,
                                               const QString& newPassword)
{
    return Guarded([&] {
        CheckWritable();
        TTableEntry t = LoadTable(name);
        // The old password has to be given expressly: the session's passwords, which open a table
        // elsewhere, do not count here. A table without a password takes a new one whatever
        // oldPassword says.
        if (!t.PasswordHash.isEmpty() && (oldPassword.isEmpty() || !PasswordOpens(t, oldPassword)))
            RaiseEngine(nxeInvalidPassword, name);
        SetTablePassword(t, oldPassword, newPassword);
    });
}

// Also the way back to no password, since an empty one gives the empty stored form of an
// unprotected table. The old password is not checked here but sent along for the server.
// UpgradeLegacyPassword passes the same password twice, which changes the stored form alone.
void TEngineDatabase::SetTablePassword(const TTableEntry& t, const QString& oldPassword, const QString& password)
{
    // What the old password opened, it opens no more.
    FPasswordChecks.clear();
    if (FConn->ServerDefines(t.Schema)) {
        Define(QStringLiteral("password"), t.Schema, {{QStringLiteral("id"), QString::number(t.Id)},
                                                      {QStringLiteral("password"), oldPassword},
                                                      {QStringLiteral("hash"), NewPasswordHash(password)}});
        return;
    }
    IBackendStatement& s = FConn->Prepare(QStringLiteral("UPDATE %1 SET password = ?2 WHERE id = ?1")
                                              .arg(DictTable(t.Schema, "nx$tables")));
    TStatementUse u(s);
    s.Bind(1, TnxValue::Int(t.Id));
    s.Bind(2, TnxValue::Text(NewPasswordHash(password)));
    s.Step();
}

TnxResult TEngineDatabase::TransactionStart(bool)
{
    return Guarded([&] {
        CheckWritable();
        FConn->Begin();
        // Counted after Begin has succeeded, so that the destructor does not roll back a level
        // that was not begun.
        ++FOwnLevels;
    });
}

TnxResult TEngineDatabase::TransactionCommit()
{
    return Guarded([&] {
        // Read before the commit, because the watches must learn which level has ended and the
        // connection has left it by then.
        const int level = FConn->TransactionLevel();
        if (level == 0)
            RaiseEngine(nxeNoTransaction);
        // A transaction marked as corrupted can only be rolled back. The mark is kept for the
        // whole store connection, so it stops the commit of inner levels as well.
        if (FStore->Corrupted)
            RaiseEngine(nxeTransactionCorrupted);
        // What the watches kept is written inside the transaction, so that
        // it commits with the rest or not at all.
        if (level == 1) {
            // Copied because a watch may change the list while it runs. If Committing answers
            // false, the error leaves the transaction open, and it is up to the caller to roll it
            // back.
            const auto watches = FStore->Watches;
            for (const auto& weak : watches)
                if (const auto watch = weak.lock(); watch && watch->Committing && !watch->Committing())
                    RaiseEngine(nxeGeneral, LastEngineMessage());
        }
        FConn->Commit();
        // The level may have been begun by another database object on the same connection; the
        // count here is then 0 already and must not go below.
        if (FOwnLevels > 0)
            --FOwnLevels;
        TransactionEnded(level, true);
    });
}

TnxResult TEngineDatabase::TransactionRollback()
{
    return Guarded([&] {
        const int level = FConn->TransactionLevel();
        // The guard tells the watches even when Rollback raises. It runs when the body is left, so
        // by then the count of own levels and the corrupted mark are up to date.
        const auto ended = qScopeGuard([&] {
            if (level > 0)
                TransactionEnded(level, false);
        });
        FConn->Rollback();
        if (FOwnLevels > 0)
            --FOwnLevels;
        // A rollback from level 2 leaves level 1 open and the mark set, so the outer commit is
        // still refused. Only the end of the outermost level clears it.
        if (FConn->TransactionLevel() == 0)
            FStore->Corrupted = false;
    });
}

// Registers a watch for the running transaction and tells the level it joined at, counted from 1.
// The store keeps a weak reference, so the caller must hold the watch itself. A second
// registration of the same watch adds nothing, and the end of the outermost level empties the
// list, so the next transaction needs a new one.
TnxResult TEngineDatabase::TransactionWatch(const std::shared_ptr<TTransactionWatch>& watch, int& level)
{
    level = FConn->TransactionLevel();
    if (level == 0)
        return Refuse(nxeNoTransaction);
    std::erase_if(FStore->Watches, [](const auto& weak) { return weak.expired(); });
    if (std::none_of(FStore->Watches.cbegin(), FStore->Watches.cend(),
                     [&](const auto& weak) { return weak.lock() == watch; }))
        FStore->Watches.push_back(watch);
    return nxOK;
}

void TStoreConnection::DropWriteGuards()
{
    // The list is emptied before the locks go. Not every entry holds one: a table below the
    // threshold, or one that was merely counted by NoteRowsWritten, has none to give back.
    const QHash<QString, TWriteGuard> guards = std::exchange(WriteGuards, {});
    for (const TWriteGuard& g : guards)
        if (g.Held)
            g.Held->Drop(g.Byte, nxltWriteLock);
}

// A transaction that writes a few records, a user's save, leaves the other
// processes' locks as they are; a bulk run writes thousands.
constexpr int cWritesBeforeGuard = 32;

// Counts the writes of a transaction per table and, at the thirty-second, tries to hold the
// table's write lock until the transaction ends. MayWrite and MayWriteAny then learn from
// KeepsOthersOut that no other process can interfere, and need not ask the lock file again.
void TEngineDatabase::GuardWrites(const TTableLockKey& key)
{
    // A database server lets other clients write beside a running
    // transaction: there a hold would refuse writes that go on now.
    if (!key.Shared || (FSession && FSession->Server()))
        return;
    // Outside a transaction a guard would have no end at which to be dropped, so those still there
    // go now and none is begun.
    if (FConn->TransactionLevel() == 0) {
        FStore->DropWriteGuards();
        return;
    }
    TStoreConnection::TWriteGuard& g = FStore->WriteGuards[key.Key];
    // Tested for equality, so there is one attempt: writes 1 to 31 pass by, the 32nd tries, and
    // from the 33rd on nothing more is done, whether the attempt succeeded or not.
    if (++g.Writes != cWritesBeforeGuard)
        return;
    // Held first, then asked: a record lock that another process takes
    // after the question sees the table held and is refused.
    const qint64 table = TStoreLockFile::TableByte(key.TableId);
    if (!key.Shared->Hold(table, nxltWriteLock))
        return;
    // The lock is kept only if nobody else has a table or a record lock; the question covers the
    // table byte and the records byte beside it. Otherwise it is given back, and the writes go on
    // unguarded.
    if (key.Shared->KeepsOthersOut(table) && key.Shared->Other(table, 2) == TStoreLockFile::olNone) {
        g.Held = key.Shared;
        g.Byte = table;
    } else
        key.Shared->Drop(table, nxltWriteLock);
}

// Holding and making the stamping again costs about as much as stamping a
// few hundred rows one by one.
int TEngineDatabase::StampOnceFromRows = 128;

// Adds up the rows written to a table in a transaction and, once 128 are reached, puts the
// stamping on hold, so that the change time is not written row by row any more. Tables in memory
// are left out, and a threshold of 0 or less turns this off.
void TEngineDatabase::NoteRowsWritten(const TTableLockKey& key, const TTableEntry& t, int rows)
{
    if (rows <= 0 || StampOnceFromRows <= 0 || !t.Schema.isEmpty() || FConn->TransactionLevel() == 0)
        return;
    TStoreConnection::TWriteGuard& g = FStore->WriteGuards[key.Key];
    const int before = g.Rows;
    // Adds without overflowing and stops at the threshold. After 60 rows another 60 make 120 and
    // nothing is held; a further 50 exceed the 8 that are left, so the count becomes 128 and the
    // hold is made.
    g.Rows = rows > StampOnceFromRows - before ? StampOnceFromRows : before + rows;
    // Held once a transaction: a level rolled back over the hold gives the
    // stamping back, and the table is then stamped row by row again.
    if (before >= StampOnceFromRows || g.Rows < StampOnceFromRows)
        return;
    try {
        if (FConn->TableExists(QString(), cChangeTimes))
            FConn->HoldChangeTimes(cChangeTimes, t.Name, ChangeTimePrefix(t.Id), t.Id);
    } catch (const EEngineError&) {
        // The stamping stays (or is made again at the commit) and the write
        // goes on as it would have.
    }
}

// Called by commit, rollback and the destructor once a level is over. At the outermost level the
// write guards go first, so the watches run when other processes can get at the tables again.
void TEngineDatabase::TransactionEnded(int level, bool committed)
{
    if (level == 1)
        FStore->DropWriteGuards();
    const auto watches = FStore->Watches;
    // Emptied before the watches are called: one that begins a new transaction and registers again
    // must not be removed with the old list. At inner levels the list stays, as the transaction
    // goes on.
    if (level == 1)
        FStore->Watches.clear();
    for (const auto& weak : watches)
        if (const auto watch = weak.lock(); watch && watch->Ended)
            watch->Ended(level, committed);
}

TnxResult TEngineDatabase::TransactionCorrupted()
{
    return Guarded([&] {
        if (FConn->TransactionLevel() == 0)
            RaiseEngine(nxeNoTransaction);
        // Set on the shared connection, so the other database objects of the thread that use it
        // cannot commit either until the outermost level is rolled back.
        FStore->Corrupted = true;
    });
}

TnxResult TEngineDatabase::TransactionGetLevel(int& level)
{
    // Counts from 0, while the connection counts from 1: a single open transaction is level 0 and
    // one nested in it level 1. Without a transaction level holds -1 beside the error.
    // TransactionWatch gives the connection's own count instead.
    level = FConn->TransactionLevel() - 1;
    if (level < 0)
        return Refuse(nxeNoTransaction);
    return nxOK;
}

TnxResult TEngineDatabase::SetMaxSize(qint64 bytes)
{
    return Guarded([&] { FConn->SetMaxSize(bytes); });
}

TnxResult TEngineDatabase::SetCacheSize(qint64 kib)
{
    return Guarded([&] { FConn->SetCacheSize(kib); });
}

// Gives a definition as compact JSON text. QJsonObject keeps its keys sorted, so equal definitions
// give equal text. Decimals, Required, the sizes and the locale of key fields are among what is
// left out, so definitions that differ only there read the same.
QString EngineDictionaryText(const TnxDictionary& d)
{
    QJsonObject o;
    QJsonArray fields;
    for (const TnxFieldDesc& f : d.Fields)
        fields.append(QJsonObject{{QStringLiteral("name"), f.Name},
                                  {QStringLiteral("description"), f.Description},
                                  {QStringLiteral("type"), static_cast<int>(f.Type)},
                                  {QStringLiteral("units"), f.Units}});
    QJsonArray indexes;
    for (const TnxIndexDesc& i : d.Indexes) {
        QJsonArray keys;
        for (const TnxKeyField& k : i.Fields)
            keys.append(QJsonObject{{QStringLiteral("field"), k.Field},
                                    {QStringLiteral("ignoreCase"), k.IgnoreCase},
                                    {QStringLiteral("descending"), k.Descending}});
        indexes.append(QJsonObject{{QStringLiteral("name"), i.Name},
                                   {QStringLiteral("unique"), !i.AllowDups},
                                   {QStringLiteral("fields"), keys}});
    }
    o.insert(QStringLiteral("fields"), fields);
    o.insert(QStringLiteral("indexes"), indexes);
    o.insert(QStringLiteral("defaultIndex"), d.DefaultIndex);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
