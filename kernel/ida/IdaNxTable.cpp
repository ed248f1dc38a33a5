/*
 * Serves one table of the NexusDB engine through the IDA table interface: it opens, creates or
 * restructures the table, then reads, seeks and writes through one engine cursor. Opening builds
 * FFields, which pairs a packed caller record (LogOffset) with the engine's columns (PhyIndex),
 * and the converters between records and TnxValues rely on that pairing. Single-record steps first
 * call Land, because batch reads may leave the cursor elsewhere; FStatusPos, FReadRecsStop and
 * FCursorChanged carry that position state between calls. Failures mostly end in FLastError and a
 * false result, while opening, and seeking without an active index, throw.
 */
#include "kernel/ida/IdaNxTable.h"

#include "kernel/ida/IdaStoredRow.h"
#include "kernel/ida/IdaLinkStream.h"
#include "kernel/ida/IdaStreams.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/StringRoutines.h"

#include <QHash>
#include <QIODevice>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Goes through memcpy because BuildAndCheckFieldInfo packs fields without padding. An Int32 that
// follows a one-byte field lies at offset 1, where a plain pointer read would be misaligned.
template <typename T>
T ReadAt(const void* Rec, int Offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(Rec) + Offset, sizeof(T));
    return v;
}

// The counterpart of ReadAt for the same unaligned places. T is often named at the call, since it
// fixes how many bytes are written: a wider type would run into the next field.
template <typename T>
void WriteAt(void* Rec, int Offset, T v)
{
    std::memcpy(static_cast<char*>(Rec) + Offset, &v, sizeof(T));
}

// Calculated and other non-data fields never count as blobs here, whatever their type, because the
// store holds nothing for them.
bool IsBlobField(const TidaFieldInfo& f)
{
    return f.Def.Mode == fmData && IdaIsBlobType(f.Def.DataType);
}

} // namespace

// ---------------------------------------------------------------- opening

TidaNexusTable::TidaNexusTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                               const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                               TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                               const TidaBeforeRestructureProcedure& BeforeRestructure)
    : TidaTable(Database, Name, Password, StoredProc)
{
    FDatabaseName = Database->GetName();
    FSessionName = Database->GetSession() ? Database->GetSession()->GetName() : QString();
    // The modes are kept as members because the constructor may open the cursor up to three times:
    // at first, after creating the table and after restructuring it.
    FOpenMode = OpenOptions.Contains(ooReadOnly) ? omReadOnly : omReadWrite;
    FShareMode = OpenOptions.Contains(ooExclusive) ? smExclusive : smShared;
    if (OpenOptions.Contains(ooReadOnly))
        FStateOptions.Include(soReadOnly);
    if (OpenOptions.Contains(ooExclusive))
        FStateOptions.Include(soExclusive);
    if (OpenOptions.Contains(ooTemporary)) {
        FStateOptions.Include(soTemporary);
        // A table in memory of an engine inside this program ends with the
        // program, crash or not, and a database server drops a client's own
        // memory tables when it finds the client gone: only tables in files
        // need the list.
        const IidaSessionPtr session = Database->GetSession();
        const bool goesWithClient = session && (session->GetConnectionType() == ctLocalServer ||
                                                session->GetConnectionType() == ctLocalCOM ||
                                                session->GetConnectionType() == ctTCP);
        if (!(OpenOptions.Contains(ooInMemory) && goesWithClient)) {
            // The name is listed before the table is opened or created, so a crash in between
            // still leaves an entry to clean up by.
            TempTableAdd(FSessionName, FDatabaseName, Name);
            // Remembers that this object made the list entry. The destructor and the failed-open
            // path take an entry out only when this is set.
            FCrashListed = true;
        }
    }
    try {
        if (Name.isEmpty())
            throw EidaException(idaTblInvalidName);
        if (OpenOptions.Contains(ooInMemory)) {
            FStateOptions.Include(soInMemory);
            // The name must begin with '<' and its first '>' must be its last character. "<tmp>"
            // passes (position 4, size 5); "<a>b" fails (position 2, last position 3), and so does
            // a name without '>', where indexOf gives -1.
            if (!Name.startsWith(QLatin1Char('<')) || Name.indexOf(QLatin1Char('>')) != Name.size() - 1)
                throw EidaException(idaTblInvalidName);
            // Not a temporary table of its own: every client of the server
            // shares it.
            if (!OpenOptions.Contains(ooTemporary))
                if (auto* s = dynamic_cast<TidaNexusSession*>(Database->GetSession().get()))
                    s->GetEngineSession()->ShareMemoryTable(Name);
        }
        TnxResult r;
        // The result comes back in r instead of as an exception, because a missing table is no
        // failure yet: it may be created below.
        OpenCursor(FOpenMode, FShareMode, r);
        if (r == nxeTableNotExclusive)
            throw EidaException(idaTblOpened, r, EngineResultText(r));
        if (r == nxeNoSuchTable) {
            // Creation needs both the option and a field list. Without either one, the missing
            // table is reported as unknown.
            if (!OpenOptions.Contains(ooCanCreate) || Fields.isEmpty())
                throw EidaException(idaTblUnknown, nxeNoSuchTable, Name);
            if (!NxDatabase().TableCreate(Name, Password, Fields, Indices, TableInfo, false, QString()))
                throw EidaException(idaTblCreate, NxDatabase().GetLastError().DbResult,
                                    NxDatabase().GetLastError().Info);
            FStateOptions.Include(soCreated);
            OpenCursor(FOpenMode, FShareMode, r);
        }
        // Takes the remaining answers, whether from the first open or from the one that follows
        // creation.
        CheckEngineResult(r);
        LoadTableInfo();
        // A copy is needed: the LoadTableInfo after a restructuring replaces FTblInfo, and the old
        // version must outlive it.
        const TVersion stored = FTblInfo.Version;
        // Compares the parts as numbers, major first, so 2.9 is older than 2.10 and 2.10 is older
        // than 3.0.
        auto older = [](TVersion a, TVersion b) {
            return a.Major < b.Major || (a.Major == b.Major && a.Minor < b.Minor);
        };
        if (OpenOptions.Contains(ooTestType) && FTblInfo.FileType != TableInfo.FileType)
            throw EidaException(idaTblTestTypeFailed);
        // Under ooTestVersion the program may be ahead of the table by its minor number alone.
        // Stored 3.1 with program 3.4 goes on; stored 3.4 with program 3.1 stops here, and so does
        // stored 2.9 with program 3.0, even when ooCanRestructure is set.
        if (OpenOptions.Contains(ooTestVersion) &&
            (older(TableInfo.Version, stored) || stored.Major < TableInfo.Version.Major))
            throw EidaException(idaTblTestVersionProgramFailed);
        if (OpenOptions.Contains(ooTestApp) && FTblInfo.AppName.compare(TableInfo.AppName, Qt::CaseInsensitive) != 0)
            throw EidaException(idaTblTestAppFailed);
        // Keeps the version the table had when it was opened, which FTblInfo no longer shows after
        // a restructuring.
        FAuthenticVersion = stored;
        if (older(stored, TableInfo.Version) && OpenOptions.Contains(ooCanRestructure)) {
            // The object's own cursor is given up before the table is rebuilt; OpenCursor below
            // makes a new one on the new structure.
            FCursor.reset();
            // The callback sees the table closed and still in its stored version. Its false stops
            // the open before anything is changed; an empty callback is skipped.
            if (BeforeRestructure &&
                !BeforeRestructure(FSessionName, FDatabaseName, Name, Password, stored))
                throw EidaException(idaTblTestVersionDataFailed);
            if (!RestructureToDefinition(Name, TableInfo, Indices, Fields, Password))
                throw EidaException(idaTblRestructureFailed, NxDatabase().GetLastError().DbResult,
                                    NxDatabase().GetLastError().Info);
            OpenCursor(FOpenMode, FShareMode, r);
            CheckEngineResult(r);
            FStateOptions.Include(soRestructured);
            LoadTableInfo();
        }
        // A repair that an earlier open left undone is due again, for the
        // version the table had before that restructuring.
        QByteArray mark;
        TVersion pending;
        // A mark that is absent or cannot be parsed changes nothing, since pending is used only
        // when RepairMarkVersion has filled it.
        if (FCursor->StreamRead(NexusRepairStream, mark) == nxOK && RepairMarkVersion(mark, pending)) {
            FStateOptions.Include(soRestructured);
            FAuthenticVersion = pending;
        }
        // The versions must now be equal. Stored 3.1 with program 3.4 passed the earlier test, so
        // without ooCanRestructure it is refused here; after a restructuring this checks that the
        // new version was really stored.
        if (OpenOptions.Contains(ooTestVersion) && !(FTblInfo.Version == TableInfo.Version))
            throw EidaException(idaTblTestVersionDataFailed);
        // Fields come before indexes, because BuildAndCheckIndexInfo looks its key fields up in
        // FFields, which this call fills.
        if (!BuildAndCheckFieldInfo(Fields, OpenOptions.Contains(ooTestFields)))
            throw EidaException(idaTblTestStructureField);
        if (!BuildAndCheckIndexInfo(Indices, OpenOptions.Contains(ooTestIndices)))
            throw EidaException(idaTblTestStructureIndex);
        if (OpenOptions.Contains(ooTestRecordSize) && GetRecordSize() != TableInfo.RecordSize)
            throw EidaException(idaTblTestRecSizeFailed);
        // Both flags are taken once from the finished field list. FHasBlobs lets reads and writes
        // skip blob work altogether, and RecordsAddFrom declines tables that have either kind of
        // field.
        FHasBlobs = HasBlobFields();
        FHasCalcFld = HasCalculatedFields();
        const TnxDictionary& d = FCursor->Dictionary();
        // DefaultIndex counts from one, and 0 means no index. FActiveIndex then stays empty, which
        // makes Seek throw and RecordFind report an error until SetActiveIndex is called.
        FCursor->SwitchToIndex(d.DefaultIndex);
        FActiveIndex = d.DefaultIndex > 0 ? d.IndexName(d.DefaultIndex) : QString();
        FCursor->SetTimeout(TableCursorTimeoutMs);
    } catch (...) {
        // A failed open leaves nothing open and no temporary table behind.
        // The database counts a table only once it opened, so the failed one
        // gives back no reference (that would close the database under the
        // other tables that use it).
        FCursor.reset();
        // The list entry goes only after the table has really been deleted, so a table that could
        // not be deleted stays listed for a later clean-up.
        if (FStateOptions.Contains(soTemporary) && NxDatabase().TableDelete(Name) && FCrashListed)
            TempTableRemove(FSessionName, FDatabaseName, Name);
        throw;
    }
}

// The cursor must be closed before a temporary table can be deleted, hence Close first. The call
// is qualified because virtual dispatch in a destructor reaches no further than this class anyway.
// The list entry goes last, and only when the deletion succeeded.
TidaNexusTable::~TidaNexusTable()
{
    TidaNexusTable::Close();
    if (FStateOptions.Contains(soTemporary)) {
        if (FDatabase && NxDatabase().TableDelete(FName) && FCrashListed)
            TempTableRemove(FSessionName, FDatabaseName, FName);
    }
}

// Name of the table's stream that marks an unfinished repair. Its content is the version from
// before the restructuring, in the form of RepairMarkBytes; the constructor reads it and
// RepairDone deletes it.
const QString NexusRepairStream = QStringLiteral("REPAIR");

// Names of the streams kept for the table layer itself, compared without regard to case.
// TableStreamList hides them, and TableStreamWrite and TableStreamDelete refuse them;
// TableStreamRead does not ask, so they can still be read by name.
bool IsNexusReservedStream(const QString& Name)
{
    return Name.compare(QStringLiteral("DICT"), Qt::CaseInsensitive) == 0 ||
           Name.compare(QStringLiteral("INFO"), Qt::CaseInsensitive) == 0 ||
           Name.compare(NexusRepairStream, Qt::CaseInsensitive) == 0;
}

// The text has to stay in the form RepairMarkVersion parses, two numbers parted by a dot; a change
// here would leave marks already stored in tables unreadable.
QByteArray RepairMarkBytes(TVersion OldVersion)
{
    return OldVersion.ToString().toLatin1();
}

// Accepts exactly two decimal numbers from 0 to 255 parted by a dot. "3.12" gives major 3 and
// minor 12; "3", "3.x" and "3.256" are refused, as is empty content. On false OldVersion is left
// as it was.
bool RepairMarkVersion(const QByteArray& Bytes, TVersion& OldVersion)
{
    const QList<QByteArray> parts = Bytes.split('.');
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts.size() == 2 ? parts[0].toInt(&majorOk) : -1;
    const int minor = parts.size() == 2 ? parts[1].toInt(&minorOk) : -1;
    // The range is tested before the narrowing to uint8_t below, which would otherwise turn 256
    // into 0 and accept a wrong version.
    if (!majorOk || !minorOk || major < 0 || major > 255 || minor < 0 || minor > 255)
        return false;
    OldVersion = TVersion::Make(uint8_t(major), uint8_t(minor));
    return true;
}

// Deletes the repair mark, so the next open no longer reports the old version. A table whose mark
// cannot be read counts as done, which lets the call be repeated: the second one finds no stream
// and still succeeds.
bool TidaNexusTable::RepairDone()
{
    if (!CheckOpen())
        return false;
    QByteArray mark;
    if (FCursor->StreamRead(NexusRepairStream, mark) != nxOK)
        return true;
    return EngineAnswer(FCursor->StreamDelete(NexusRepairStream));
}

void TidaNexusTable::Close()
{
    FCursor.reset();
    TidaTable::Close();
}

// Casts by reference, so a database of another kind raises std::bad_cast instead of giving a null
// pointer. FDatabase must be set, which is why the destructor tests it before coming here.
TidaNexusDatabase& TidaNexusTable::NxDatabase() const
{
    return dynamic_cast<TidaNexusDatabase&>(*FDatabase);
}

void TidaNexusTable::OpenCursor(TnxOpenMode mode, TnxShareMode share, TnxResult& result)
{
    result = NxDatabase().GetEngineDatabase().CursorOpen(FName, FPassword, mode, share, EngineOpenTimeoutMs, FCursor);
}

// Reads the table's description from its INFO stream. A table without a readable one gets a
// default TidaTableInfo, and the constructor's tests of type, version and application then run
// against those defaults.
void TidaNexusTable::LoadTableInfo()
{
    QByteArray bytes;
    if (FCursor->StreamRead(QStringLiteral("INFO"), bytes) == nxOK)
        FTblInfo = StrToTableInfo(AnsiBytesToStr(bytes));
    else
        FTblInfo = TidaTableInfo();
}

// Writes the whole of FTblInfo as one text and replaces what the stream held, so FTblInfo must be
// complete, not just its changed part. Without a cursor it does nothing.
void TidaNexusTable::SaveTableInfo()
{
    if (FCursor)
        FCursor->StreamWrite(QStringLiteral("INFO"), StrToAnsiBytes(TableInfoToStr(FTblInfo)));
}

// Describes one engine column as a data field. Both PhyIndex and PhyOffset hold the column number,
// not a byte position. The place in the caller's record is left open here, because
// BuildAndCheckFieldInfo can assign it only once the order of the fields is settled.
TidaFieldInfo IdaFieldInfoOfEngine(const TnxFieldDesc& e, int PhyIndex)
{
    const TidaFieldType t = EngineToIdaFieldType(e.Type);
    TidaFieldInfo f;
    f.Def.Name = e.Name;
    f.Def.Caption = e.Description;
    f.Def.DataType = t;
    f.Def.DataSize = static_cast<uint16_t>(e.Units);
    f.Def.Mode = fmData;
    f.XmlName = StrToXmlName(e.Name);
    f.PhyIndex = PhyIndex;
    f.PhyOffset = PhyIndex;
    f.PhySize = EngineFieldLength(e.Type, e.Units);
    // A byte array takes its length straight from the engine's units; for the other types the size
    // follows from the type and DataSize.
    f.LogSize = t == idaByteArray ? e.Units : IdaTypeSize(t, f.Def.DataSize);
    return f;
}

// Lays out the record: the definition's fields first, in their order, then the remaining stored
// columns. Stored A, B, C with the definition C, X (calculated), A gives C, X, A, B. With Int32
// columns the offsets are 0, -1, 4 and 8, and the record has 12 bytes. With Check, a field that is
// missing or differs makes it fail.
bool TidaNexusTable::BuildAndCheckFieldInfo(const TidaFields& Fields, bool Check)
{
    try {
        const TnxDictionary& d = FCursor->Dictionary();
        TidaFieldsInfo list;
        // Columns of a type the layer does not know are left out, so a position in the list need
        // not equal PhyIndex. The engine side must therefore be addressed by PhyIndex.
        for (int i = 0; i < d.Fields.size(); ++i)
            if (EngineToIdaFieldType(d.Fields[i].Type) != idaUnknown)
                list.append(IdaFieldInfoOfEngine(d.Fields[i], i));
        // Gives the present position in the list. Positions shift as fields are moved and
        // inserted, so a result must not be kept from one field to the next.
        auto find = [&](const QString& name) {
            for (int k = 0; k < list.size(); ++k)
                if (list[k].Def.Name.compare(name, Qt::CaseInsensitive) == 0)
                    return k;
            return -1;
        };
        int pos = 0;
        for (const TidaField& def : Fields) {
            if (def.Mode != fmData) {
                // A calculated field may not share its name with a stored column. This fails even
                // without Check, because a lookup by name could no longer tell the two apart.
                if (find(def.Name) >= 0)
                    return false;
                TidaFieldInfo f;
                f.Def = def;
                f.PhyIndex = -1;
                f.PhyOffset = -1;
                // Ignore keeps the field out of the record's layout and out of the conversions,
                // while it still has its place in FFields.
                f.Ignore = true;
                f.XmlName = StrToXmlName(def.Name);
                list.insert(std::min<int>(pos, list.size()), f);
                ++pos;
                continue;
            }
            int k = find(def.Name);
            // The engine types are compared, not the layer's own: two layer types stored in the
            // same way match, and the definition's type then replaces the one guessed from the
            // column.
            bool match = k >= 0 && IdaToEngineFieldType(list[k].Def.DataType) == IdaToEngineFieldType(def.DataType);
            if (match) {
                TidaFieldType t = list[k].Def.DataType;
                // For these types the length belongs to the structure, so a different DataSize is
                // a mismatch. For the others the size plays no part.
                if ((t == idaByteArray || t == idaUniString || t == idaAnsiString) && list[k].Def.DataSize != def.DataSize)
                    match = false;
            }
            if (match) {
                // The physical half (PhyIndex, PhySize) stays as read from the engine and the
                // definition supplies the rest. LogSize is computed again, since the declared type
                // may take another width in the record than the column's own type.
                TidaFieldInfo f = list[k];
                f.Def.Name = def.Name;
                f.Def.OldName = def.OldName;
                f.Def.DataType = def.DataType;
                f.Def.DataSize = def.DataSize;
                f.Def.Mode = def.Mode;
                f.Def.Caption = def.Caption;
                f.LogSize = IdaTypeSize(def.DataType, def.DataSize);
                list.removeAt(k);
                list.insert(std::min<int>(pos, list.size()), f);
                ++pos;
            } else if (Check) {
                WriteLogLine(mtWrn, QStringLiteral("TidaNexusTable.BuildAndCheckFieldInfo: error on user-def field [%1]").arg(def.Name));
                return false;
            }
        }
        // Places are given only now that the order is final. Ignored fields use up neither a
        // LogIndex nor bytes, so LogIndex can lag behind Index.
        int logIndex = 0, logOffset = 0;
        for (int i = 0; i < list.size(); ++i) {
            TidaFieldInfo& f = list[i];
            f.Index = i;
            if (f.Ignore) {
                f.LogIndex = -1;
                f.LogOffset = -1;
            } else {
                f.LogIndex = logIndex++;
                f.LogOffset = logOffset;
                logOffset += f.LogSize;
            }
            if (f.Def.Name.isEmpty()) {
                WriteLogLine(mtErr, QStringLiteral("TidaNexusTable.BuildAndCheckFieldInfo: FFields[I].Def.Name = \"\""));
                return false;
            }
        }
        // Both members are set together at the very end, so a refused definition leaves the
        // earlier field list and record size in force.
        FFields = list;
        FRecordSize = logOffset;
        return true;
    } catch (...) {
        return false;
    }
}

// Describes the engine's indexes and compares them with the definition. It needs FFields ready,
// because x.Fields holds copies of its entries; a later change of the layout would leave those
// copies out of date.
bool TidaNexusTable::BuildAndCheckIndexInfo(const TidaIndices& Indices, bool Check)
{
    try {
        const TnxDictionary& d = FCursor->Dictionary();
        TidaIndicesInfo list;
        for (int i = 0; i < d.Indexes.size(); ++i) {
            const TnxIndexDesc& e = d.Indexes[i];
            TidaIndexInfo x;
            x.Def.Name = e.Name;
            x.Def.Caption = e.Description;
            QStringList names;
            // Definition names all key fields, parted by semicolons, while x.Fields holds just
            // those found in FFields. A key column of an unknown type therefore appears in the
            // first and not in the second.
            for (const TnxKeyField& k : e.Fields) {
                names << k.Field;
                const TidaFieldInfo* f = FindFieldInfo(k.Field);
                if (f)
                    x.Fields.append(*f);
            }
            x.Def.Definition = names.join(QLatin1Char(';'));
            // DefaultIndex counts from one: the value 1 makes the index at position 0 the primary
            // one, and 0 makes none primary.
            x.Def.Primary = d.DefaultIndex == i + 1;
            x.Def.Unique = !e.AllowDups;
            // The first key field decides for the whole index; differing directions of later
            // fields are not expressed in the description.
            x.Def.Descending = !e.Fields.isEmpty() && e.Fields.first().Descending;
            x.Def.CaseSensitive = false;
            // Case sensitivity comes from the first text field of the key. A key of a number and
            // then a text that does not ignore case counts as case sensitive; a key without a text
            // field stays at false.
            for (const TnxKeyField& k : e.Fields) {
                int f = d.FieldIndex(k.Field);
                if (f >= 0 && IsTextFieldType(d.Fields[f].Type)) {
                    x.Def.CaseSensitive = !k.IgnoreCase;
                    break;
                }
            }
            list.append(x);
        }
        // The store may hold more indexes than the definition, but not fewer.
        if (Check && list.size() < Indices.size())
            return false;
        // An index matches only when its name, key fields and four flags agree; its caption is
        // then taken from the definition. Without Check a definition that has no match is dropped,
        // so FIndices never lists an index the engine lacks.
        for (const TidaIndex& def : Indices) {
            bool found = false;
            for (TidaIndexInfo& x : list)
                if (x.Def.Name.compare(def.Name, Qt::CaseInsensitive) == 0 &&
                    x.Def.Definition.compare(def.Definition, Qt::CaseInsensitive) == 0 &&
                    x.Def.Primary == def.Primary && x.Def.Unique == def.Unique &&
                    x.Def.CaseSensitive == def.CaseSensitive && x.Def.Descending == def.Descending) {
                    x.Def.Caption = def.Caption;
                    found = true;
                    break;
                }
            if (!found && Check)
                return false;
        }
        FIndices = list;
        return true;
    } catch (...) {
        return false;
    }
}

// Works out which stored column feeds each field and hands the engine "new=old" pairs. Stored
// Length and LengthStan, with fields MapLength (earlier Length) and Length (earlier LengthStan),
// give "MapLength=Length" and "Length=LengthStan". Returns false when the stored dictionary cannot
// be read.
bool TidaNexusTable::RestructureToDefinition(const QString& Name, const TidaTableInfo& TableInfo,
                                             const TidaIndices& Indices, const TidaFields& Fields,
                                             const QString& Password)
{
    TnxDictionary stored;
    if (NxDatabase().GetEngineDatabase().TableGetDictionary(Name, Password, stored) != nxOK)
        return false;
    // A stored column may be an earlier name of another field even where a
    // field of the same name exists: an older table can hold "Length" as
    // the map length and "LengthStan" as today's "Length". So the fields
    // missing from the store claim their earlier names first, and a field
    // whose own name was claimed falls back on the next name of its list.
    auto candidates = [](const TidaField& f) {
        // The field's own name comes first, then its earlier names in the order of OldName. That
        // order is the order of preference, as the first stored and unclaimed name wins.
        QStringList names{f.Name};
        for (const QString& old : f.OldName.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (old.trimmed().compare(f.Name, Qt::CaseInsensitive) != 0)
                names << old.trimmed();
        return names;
    };
    QStringList taken;
    auto isTaken = [&](const QString& n) { return taken.contains(n, Qt::CaseInsensitive); };
    // Keyed by the position in Fields, because claims are made in two passes while the pairs below
    // are to follow the definition's order.
    QHash<int, QString> source;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < Fields.size(); ++i) {
            const TidaField& f = Fields[i];
            // Pass 0 takes the fields whose own name is missing from the store, pass 1 those whose
            // name is there. In a single pass a field listed early could keep a column that a
            // renamed field needs.
            if (f.Mode != fmData || (stored.FieldIndex(f.Name) >= 0) != (pass == 1))
                continue;
            // A stored column is claimed once at most. A field that finds nothing gets no source,
            // and so no pair below.
            for (const QString& n : candidates(f))
                if (stored.FieldIndex(n) >= 0 && !isTaken(n)) {
                    source.insert(i, n);
                    taken << n;
                    break;
                }
        }
    QStringList pairs;
    for (int i = 0; i < Fields.size(); ++i)
        if (source.contains(i))
            pairs << Fields[i].Name + QLatin1Char('=') + source.value(i);
    return NxDatabase().TableRestructure(Name, Password, Fields, Indices, TableInfo.Version, ListToCommaText(pairs));
}

// ---------------------------------------------------------------- table-level

TidaTableInfo TidaNexusTable::GetTableInfo()
{
    // Hands out a copy with the record size of the present layout, so the caller does not depend
    // on what the INFO stream says about it.
    TidaTableInfo i = FTblInfo;
    i.RecordSize = GetRecordSize();
    return i;
}

// Takes over the descriptive values and saves them at once. The RecordSize and creation time in
// Value are not taken: the first follows from the layout, the second is set here.
bool TidaNexusTable::SetTableInfo(const TidaTableInfo& Value)
{
    FTblInfo.FileType = Value.FileType;
    FTblInfo.Version = Value.Version;
    FTblInfo.Owner = Value.Owner;
    FTblInfo.AppName = Value.AppName;
    FTblInfo.Comment = Value.Comment;
    // Zero stands for a table not dated yet, so the first call sets the time and later ones keep
    // it.
    if (FTblInfo.Created == 0)
        FTblInfo.Created = Now();
    SaveTableInfo();
    return true;
}

// Describes the physical settings as comma text. The record engine is mentioned only when its name
// does not contain DEFAULT, in upper or lower case.
QString TidaNexusTable::GetTableParams()
{
    if (!FCursor)
        return QString();
    const TnxDictionary& d = FCursor->Dictionary();
    QStringList items;
    if (!d.RecordEngine.toUpper().contains(QStringLiteral("DEFAULT")))
        items << QStringLiteral("record-engine=") + d.RecordEngine;
    // Sizes outside the listed ones are reported as 8: 16384 bytes give 16, 12288 bytes would give
    // 12 and so become 8.
    int kb = d.BlockSize / 1024;
    if (kb != 4 && kb != 16 && kb != 32 && kb != 64)
        kb = 8;
    items << QStringLiteral("block-size=%1").arg(kb) << QStringLiteral("init-size=%1").arg(d.InitSize)
          << QStringLiteral("grow-size=%1").arg(d.GrowSize);
    return ListToCommaText(items);
}

QString TidaNexusTable::GetXmlNames(int Index) const
{
    if (Index < 0 || Index >= FFields.size()) {
        WriteLogLine(mtErr, QStringLiteral("TidaNexusTable.GetXmlNames: Index out of bounds (%1)").arg(Index));
        return QString();
    }
    return FFields[Index].XmlName;
}

// Changes the name in FFields alone; nothing is written to the table. An index out of range is
// logged and leaves the list as it is.
void TidaNexusTable::SetXmlNames(int Index, const QString& Value)
{
    if (Index < 0 || Index >= FFields.size()) {
        WriteLogLine(mtErr, QStringLiteral("TidaNexusTable.SetXmlNames: Index out of bounds (%1)").arg(Index));
        return;
    }
    FFields[Index].XmlName = Value;
}

// The engine is asked first and FActiveIndex follows only on success, so after the exception both
// still name the old index. Names that differ only in case count as the same index and cause no
// switch.
void TidaNexusTable::SetActiveIndex(const QString& Value)
{
    if (Value.compare(FActiveIndex, Qt::CaseInsensitive) == 0)
        return;
    if (!FCursor || FCursor->SwitchToIndex(Value) != nxOK)
        throw Exception(QStringLiteral("TidaNexusTable.SetActiveIndex: No such index (%1)").arg(Value));
    FActiveIndex = Value;
    // The position reached under the old index no longer counts as standing on a record in the new
    // order.
    FStatusPos.Adjusted = false;
}

int TidaNexusTable::GetTimeout() const { return FCursor ? FCursor->Timeout() : 0; }
void TidaNexusTable::SetTimeout(int Value)
{
    if (FCursor)
        FCursor->SetTimeout(Value);
}

// Returns -1 when the table is closed or the engine gives no count, which keeps that apart from 0
// for an empty table.
int TidaNexusTable::GetRecordCount()
{
    qint64 n = 0;
    if (!FCursor || FCursor->RecordCount(n) != nxOK)
        return -1;
    return static_cast<int>(n);
}

int TidaNexusTable::GetBookmarkSize() { return FCursor ? FCursor->BookmarkSize() : 0; }

// Records an error under the layer's own number and keeps the engine's code with it. The engine's
// text is added only for a code other than zero. Callers return its result as their own.
bool TidaNexusTable::Fail(TidaErrorNumber Number, TnxResult Code)
{
    return SetError(TIdaError(Number, Code, Code ? EngineResultText(Code) : QString()));
}

// Lets the engine's code choose the error number as well. It takes success too, so callers return
// it directly for either outcome, where Fail is used only after a failure.
bool TidaNexusTable::EngineAnswer(TnxResult Code)
{
    return SetError(EngineResultError(Code));
}

// Two codes tell that a blob's file could not be read. They replace the caller's Number and carry
// the engine's latest message, which can say more than the general text of the code.
TIdaError EngineReadError(TidaErrorNumber Number, TnxResult Code)
{
    if (Code == nxeNoSuchFile || Code == nxeIoError)
        return TIdaError(idaTblCannotReadBlob, Code, LastEngineMessage());
    return TIdaError(Number, Code, Code ? EngineResultText(Code) : QString());
}

bool TidaNexusTable::ReadFailure(TidaErrorNumber Number, TnxResult Code)
{
    return SetError(EngineReadError(Number, Code));
}

// A blob value that is text is a link to a file, as FieldToEngine makes it for a file-link stream.
// A link whose name is blank is refused before anything is written, and the error carries the
// field's name; bytes and null values pass.
bool TidaNexusTable::CheckBlobLinks(const TnxValues& Values)
{
    for (const TidaFieldInfo& f : FFields) {
        if (f.Ignore || f.PhyIndex < 0 || f.PhyIndex >= Values.size() ||
            (f.Def.DataType != idaBlob && f.Def.DataType != idaPicture))
            continue;
        const TnxValue& v = Values[f.PhyIndex];
        if (v.IsText() && v.TextRef().trimmed().isEmpty())
            return SetError(TIdaError(idaTblCannotWriteBlob, 0, f.Def.Name));
    }
    return true;
}

// A local engine gets ten times the limit of a remote one for one batch. EngineBatch hands the
// value to the reading function, so callers should go by RecRead and not assume RecCount rows.
qint64 NexusBatchCutOff(const TidaNexusSession& Session)
{
    return Session.IsLocalEngine() ? 10485760 : 1048576;
}

// A closed table or a failed listing leaves the list empty, without reporting an error.
void TidaNexusTable::TableStreamList(QStringList& List)
{
    List.clear();
    QStringList all;
    if (FCursor && FCursor->StreamList(all) == nxOK)
        for (const QString& n : all)
            if (!IsNexusReservedStream(n))
                List << n;
}

// On success the device ends at position 0, ready to be read. On failure nothing is written to it,
// though an open device has already been moved to its start.
bool TidaNexusTable::TableStreamRead(const QString& Name, QIODevice& Stream)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    QByteArray data;
    TnxResult r = FCursor->StreamRead(Name, data);
    if (Stream.isOpen())
        Stream.seek(0);
    if (r == nxOK) {
        Stream.write(data);
        Stream.seek(0);
    }
    return EngineAnswer(r);
}

// Stores the device's whole content, wherever its position stood before. The reserved names are
// tested before the table is touched, and that refusal shows in the log and the result, not in
// FLastError.
bool TidaNexusTable::TableStreamWrite(const QString& Name, QIODevice& Stream)
{
    if (IsNexusReservedStream(Name)) {
        WriteLogLine(mtErr, QStringLiteral("TidaNexusTable.TableStreamWrite: use of reserved stream name"));
        return false;
    }
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Stream.seek(0);
    return EngineAnswer(FCursor->StreamWrite(Name, Stream.readAll()));
}

bool TidaNexusTable::TableStreamDelete(const QString& Name)
{
    if (IsNexusReservedStream(Name)) {
        WriteLogLine(mtErr, QStringLiteral("TidaNexusTable.TableStreamDelete: use of reserved stream name"));
        return false;
    }
    if (!CheckOpen())
        return false;
    return EngineAnswer(FCursor->StreamDelete(Name));
}

bool TidaNexusTable::TableLockAcquire()
{
    if (!CheckOpen())
        return false;
    return EngineAnswer(FCursor->TableLockAcquire(nxltWriteLock));
}

bool TidaNexusTable::TableLockRelease()
{
    if (!CheckOpen())
        return false;
    return EngineAnswer(FCursor->TableLockReleaseAll());
}

// Read and write locks are asked for separately and another's lock outranks ours: our read lock
// beside someone else's write lock answers ltYesByAnother. A closed table counts as not locked.
TidaLockType TidaNexusTable::TableIsLocked()
{
    if (!FCursor)
        return ltNotAtAll;
    TnxLockPresent r = FCursor->TableLockPresent(nxltReadLock);
    TnxLockPresent w = FCursor->TableLockPresent(nxltWriteLock);
    if (r == lpYesByAnother || w == lpYesByAnother)
        return ltYesByAnother;
    if (r == lpYesByUs || w == lpYesByUs)
        return ltYesByUs;
    return ltNotAtAll;
}

// Land comes first because after a batch read the cursor may not stand on the record the caller
// regards as current, and the lock would then fall on another one.
bool TidaNexusTable::RecordLockAcquire()
{
    if (!CheckOpen())
        return false;
    Land();
    return EngineAnswer(FCursor->RecordLockAcquire());
}

bool TidaNexusTable::RecordLockRelease()
{
    if (!CheckOpen())
        return false;
    return EngineAnswer(FCursor->RecordLockReleaseAll());
}

TidaLockType TidaNexusTable::RecordIsLocked()
{
    if (!FCursor)
        return ltNotAtAll;
    switch (FCursor->RecordLockPresent()) {
    case lpYesByUs: return ltYesByUs;
    case lpYesByAnother: return ltYesByAnother;
    default: return ltNotAtAll;
    }
}

bool TidaNexusTable::TableChangePassword(const QString& NewPassword)
{
    if (!CheckOpen())
        return false;
    return EngineAnswer(FCursor->ChangePassword(NewPassword));
}

// This table has no such search. It sets idaNotSupported and leaves the cursor where it was;
// RecordFindF and SeekF search by the active index instead.
bool TidaNexusTable::Locate(const QStringList&, const QVariantList&, bool)
{
    return SetError(TIdaError(idaNotSupported));
}

// ---------------------------------------------------------------- records

void TidaNexusTable::IdaToEngine(const void* Rec, TnxValues& Out, bool WithBlobs) const
{
    // Converts with rpKey, which cuts a text too long for its field where a write would refuse it.
    // Errors leave as exceptions, unlike in RecordToEngine. FCursor must be open, because the
    // number of columns comes from its dictionary.
    IdaRecordToEngine(FFields, static_cast<int>(FCursor->Dictionary().Fields.size()), Rec, Out, WithBlobs, rpKey);
}

// The form for records about to be written: too long a text is an error. Exceptions end in
// FLastError, so callers just return false, and the file links are checked before the values can
// reach the engine.
bool TidaNexusTable::RecordToEngine(const void* Rec, TnxValues& Out, bool WithBlobs)
{
    try {
        IdaRecordToEngine(FFields, static_cast<int>(FCursor->Dictionary().Fields.size()), Rec, Out, WithBlobs,
                          rpWrite);
    } catch (...) {
        return SetError(CurrentExceptionToIdaError());
    }
    return CheckBlobLinks(Out);
}

void TidaNexusTable::EngineToIda(const TnxValues& In, void* Rec, bool WithBlobs, const QStringList& BlobFields) const
{
    IdaRecordFromEngine(FFields, In, Rec, WithBlobs, BlobFields);
}

namespace {

// One field of a record at Place, as IdaRecordToEngine converts it.
inline void FieldToEngine(const TidaFieldInfo& f, const void* Place, TnxValue& v, bool WithBlobs,
                          TIdaRecordPurpose Purpose)
{
    // Place points at the field itself, not at the record, so the same code serves a field inside
    // a record and the lone one ValueToEngine builds. A case that sets nothing leaves v null, as
    // the caller has reset it.
    switch (f.Def.DataType) {
    case idaAutoInc: v = TnxValue::Int(ReadAt<int32_t>(Place, 0)); break;
    // Any byte other than zero becomes 1, so two true values compare equal in ModifyCurrent
    // whatever byte they were held in.
    case idaBoolean: v = TnxValue::Int(ReadAt<uint8_t>(Place, 0) ? 1 : 0); break;
    case idaByte: v = TnxValue::Int(ReadAt<uint8_t>(Place, 0)); break;
    case idaWord16: v = TnxValue::Int(ReadAt<uint16_t>(Place, 0)); break;
    case idaWord32: v = TnxValue::Int(ReadAt<uint32_t>(Place, 0)); break;
    case idaInt8: v = TnxValue::Int(ReadAt<int8_t>(Place, 0)); break;
    case idaInt16: v = TnxValue::Int(ReadAt<int16_t>(Place, 0)); break;
    case idaInt32: v = TnxValue::Int(ReadAt<int32_t>(Place, 0)); break;
    case idaInt64: v = TnxValue::Int(ReadAt<int64_t>(Place, 0)); break;
    case idaSingle: v = TnxValue::Float(ReadAt<float>(Place, 0)); break;
    case idaDouble: v = TnxValue::Float(ReadAt<double>(Place, 0)); break;
    case idaExtended:
        v = TnxValue::Float(ExtendedToDouble(static_cast<const uint8_t*>(Place)));
        break;
    case idaDate: {
        // Zero means no date and is stored as null. Otherwise the time of day is cut off and a
        // whole day number is stored.
        double d = ReadAt<double>(Place, 0);
        v = d == 0 ? TnxValue() : TnxValue::Int(static_cast<qint64>(std::trunc(d + DateDelta)) - 693594);
        break;
    }
    case idaTime: {
        // A stored double of a whole millisecond may lie just below it.
        double ms = std::round(ReadAt<double>(Place, 0) * 86400000.0);
        // A time is a fraction of a day of 86400000 ms. 0.49999999999 gives 43199999.999136, which
        // rounds to 43200000 and is stored as 0.5. IdaRecordFromEngine rounds the same way, so a
        // time read and written back compares as unchanged.
        v = TnxValue::Float(ms / 86400000.0);
        break;
    }
    case idaDateTime: {
        double d = ReadAt<double>(Place, 0);
        v = d == 0 ? TnxValue() : TnxValue::Float(d);
        break;
    }
    case idaByteArray:
        // The full length goes out, zeros at the end included, because the record does not say how
        // many of the bytes were filled.
        v = TnxValue::Bytes(QByteArray(static_cast<const char*>(Place), f.LogSize));
        break;
    case idaUniChar:
    case idaAnsiChar: {
        // Character 0 stands for no character and becomes an empty text, not a null value; reading
        // turns that back into 0.
        char16_t c = ReadAt<char16_t>(Place, 0);
        v = TnxValue::Text(c ? QString(QChar(c)) : QString(""));
        break;
    }
    case idaUniString:
    case idaAnsiString: {
        QString s = IdaRefs::String(ReadAt<uint32_t>(Place, 0));
        // An ANSI field without a length, or with one above 255, is held to 255: DataSize 300
        // gives 255. A Unicode field with DataSize 0 has no limit, since max is then 0 and the
        // test below is skipped.
        const int max = f.Def.DataType == idaAnsiString && (f.Def.DataSize <= 0 || f.Def.DataSize > 255)
                            ? 255
                            : f.Def.DataSize;
        if (max > 0 && s.size() > max) {
            // A stored text is never cut short behind the writer's back.
            if (Purpose == rpWrite)
                throw EidaException(idaTblMapping, 0,
                                    QStringLiteral("Text pole %1 je delší než %2 znaků").arg(f.Def.Name).arg(max));
            // Reached only for a key: in a field of 10 characters a text of 12 searches by its
            // first 10.
            s.truncate(max);
        }
        v = TnxValue::Text(s);
        break;
    }
    case idaBlob:
    case idaPicture:
        // Without blobs v stays null. That is not a request to empty the stored blob:
        // ModifyCurrent leaves blob fields out of its write list in that case.
        if (WithBlobs) {
            IStreamPtr s = IdaRefs::Stream(ReadAt<uint32_t>(Place, 0));
            // A file-link stream has no content of its own: the
            // engine keeps a link to its file (the file's name as text).
            if (auto link = std::dynamic_pointer_cast<IFileLinkStream>(s)) {
                v = TnxValue::Text(link->GetFileName());
                break;
            }
            // A stream without content is stored as null, so an empty blob and a missing one are
            // the same in the table.
            v = s ? TnxValue::Bytes(IdaStreamContent(s)) : TnxValue();
            if (v.IsBytes() && v.BytesRef().isEmpty())
                v = TnxValue();
        }
        break;
    case idaUniText:
    case idaAnsiText:
        if (WithBlobs) {
            QString s = IdaRefs::String(ReadAt<uint32_t>(Place, 0));
            // An empty long text becomes null, while an empty short text above stays a text value.
            v = s.isEmpty() ? TnxValue() : TnxValue::Text(s);
        }
        break;
    default:
        break;
    }
}

// An integer of an integer field as the record written with it converts:
// cut to the field's width. False for a field of another type.
inline bool IntegerToEngine(TidaFieldType Type, qint64 n, TnxValue& v)
{
    // The casts keep the low bits, as storing into a record field would: 300 in a Byte gives 44,
    // -1 in a Word16 gives 65535. Boolean and auto-increment fields are not served here and answer
    // false, which sends callers to the general way.
    switch (Type) {
    case idaByte: v = TnxValue::Int(uint8_t(n)); return true;
    case idaInt8: v = TnxValue::Int(int8_t(n)); return true;
    case idaWord16: v = TnxValue::Int(uint16_t(n)); return true;
    case idaInt16: v = TnxValue::Int(int16_t(n)); return true;
    case idaWord32: v = TnxValue::Int(uint32_t(n)); return true;
    case idaInt32: v = TnxValue::Int(int32_t(n)); return true;
    case idaInt64: v = TnxValue::Int(n); return true;
    default: return false;
    }
}

// A null or integer value of an integer field, which nearly every value of
// a row of figures is, as the record written with it converts: the value cut
// to the field's width (a null value is 0). False for any other.
inline bool PlainIntegerToEngine(TidaFieldType Type, const QVariant& Value, TnxValue& v)
{
    qint64 n = 0;
    // Each cast is valid because typeId has just named the type held. Reading the variant's data
    // in place spares a conversion for every number of a large batch.
    switch (Value.typeId()) {
    case QMetaType::UnknownType: break;
    case QMetaType::Int: n = *static_cast<const int*>(Value.constData()); break;
    case QMetaType::UInt: n = *static_cast<const uint*>(Value.constData()); break;
    case QMetaType::LongLong: n = *static_cast<const qlonglong*>(Value.constData()); break;
    // A value above the signed range wraps: the largest 64-bit number becomes -1, and a Byte field
    // then still gets 255, its low bits.
    case QMetaType::ULongLong: n = qlonglong(*static_cast<const qulonglong*>(Value.constData())); break;
    default: return false;
    }
    return IntegerToEngine(Type, n, v);
}

// A text of a short-text field as the record takes it: cut to the field's
// length, refused beyond what the store's field holds.
void TextToEngine(const TidaFieldInfo& f, QString s, TnxValue& v)
{
    // The first cut is silent, unlike the refusal in FieldToEngine: a text of 12 characters for a
    // field of 10 is stored as its first 10. What can still be refused is an ANSI field declared
    // above 255: with DataSize 300, a text of 280 passes this cut and fails the test below.
    if (s.size() > f.Def.DataSize)
        s = s.left(f.Def.DataSize);
    const int max =
        f.Def.DataType == idaAnsiString && (f.Def.DataSize <= 0 || f.Def.DataSize > 255) ? 255 : f.Def.DataSize;
    if (max > 0 && s.size() > max)
        throw EidaException(idaTblMapping, 0, QStringLiteral("Text pole %1 je delší než %2 znaků").arg(f.Def.Name).arg(max));
    v = TnxValue::Text(s.isEmpty() ? QString() : s);
}

// The engine value of one stored field of a row given as values.
void ValueToEngine(const TidaFieldInfo& f, const QVariant& value, TnxValue& v, bool WithBlobs)
{
    // The quick way for integers comes first. A null variant of a field of another type falls
    // through it and is treated below by the field's type.
    if (PlainIntegerToEngine(f.Def.DataType, value, v))
        return;
    switch (f.Def.DataType) {
    case idaUniString:
    case idaAnsiString:
        TextToEngine(f, VarIsNull(value) ? QString() : value.toString(), v);
        break;
    case idaUniText:
    case idaAnsiText:
        if (WithBlobs) {
            const QString s = VarIsNull(value) ? QString() : value.toString();
            v = s.isEmpty() ? TnxValue() : TnxValue::Text(s);
        }
        break;
    default: {
        // The value is stored where its record would hold it and converted
        // from there, which gives the same value as the record would by the
        // same code.
        alignas(8) char scratch[16];
        std::vector<char> wide;
        char* place = scratch;
        // Most field types fit the 16 bytes on the stack; a byte array of 20, say, takes the heap.
        // Both are zeroed before use, so a string or stream reference in the field starts as 0 and
        // not as a random number.
        if (size_t(f.LogSize) > sizeof(scratch)) {
            wide.assign(size_t(f.LogSize), 0);
            place = wide.data();
        } else {
            std::memset(scratch, 0, sizeof(scratch));
        }
        SetIdaFieldValue(f.Def, place, value);
        // A stream's reference goes on every way out.
        const auto release = qScopeGuard([&] { NullIdaField(f.Def, place); });
        FieldToEngine(f, place, v, WithBlobs, rpWrite);
        break;
    }
    }
}

// The same of a value given by its kind: an integer or a text of a field of
// its kind without a variant, anything else as its variant.
void AddValueToEngine(const TidaFieldInfo& f, const TidaAddValue& value, TnxValue& v, bool WithBlobs)
{
    // The kinds are tried one after another and each branch returns. An integer for a field that
    // is no integer field, such as a Double, goes on as a variant and is converted by the field's
    // type.
    if (const qint64* n = value.IfInt()) {
        if (!IntegerToEngine(f.Def.DataType, *n, v))
            ValueToEngine(f, value.ToVariant(), v, WithBlobs);
        return;
    }
    if (const QString* t = value.IfText()) {
        // Only short texts take the direct way. A text given to a number, date or long-text field
        // goes through ValueToEngine.
        if (f.Def.DataType == idaUniString || f.Def.DataType == idaAnsiString)
            TextToEngine(f, *t, v);
        else
            ValueToEngine(f, *t, v, WithBlobs);
        return;
    }
    if (const QVariant* any = value.IfVariant()) {
        ValueToEngine(f, *any, v, WithBlobs);
        return;
    }
    if (const QByteArray* bytes = value.IfAnsiBytes()) {
        // A long text is stored as ValueToEngine stores the text, given as
        // its UTF-8.
        if (f.Def.DataType == idaUniText || f.Def.DataType == idaAnsiText) {
            // The bytes go to the engine as UTF-8 without becoming a QString. Empty bytes give
            // null, the same as an empty long text does elsewhere.
            if (WithBlobs)
                v = bytes->isEmpty() ? TnxValue() : TnxValue::TextUtf8(AnsiDecodedUtf8(*bytes));
        } else {
            ValueToEngine(f, value.ToVariant(), v, WithBlobs);
        }
        return;
    }
    // A value of none of the kinds is null: an integer field gets 0, as PlainIntegerToEngine gives
    // for a null variant, and the others are converted from an empty variant.
    if (!IntegerToEngine(f.Def.DataType, 0, v))
        ValueToEngine(f, QVariant(), v, WithBlobs);
}

// The engine values of a row given as values of its stored fields in order
// (Value(K, F, Out) converts the K-th into F's), with the checks of its count.
template <class TValue>
void RowValuesToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, qsizetype Count, TnxValues& Out,
                       const TValue& Value)
{
    // Count must equal the number of data fields in Fields. With ID, Sum (calculated) and Name,
    // two values go to ID and Name; one value fails at Name and three fail at the end. Stored
    // columns the definition does not name are data fields as well, and their values follow those
    // of the declared fields.
    try {
        const bool fresh = Out.isEmpty();
        Out.resize(EngineFieldCount);
        // The old values must go, because a column no field writes would otherwise keep the value
        // of the row converted before.
        if (!fresh)
            std::fill(Out.begin(), Out.end(), TnxValue());
        qsizetype k = 0;
        for (const TidaFieldInfo& f : Fields) {
            if (f.Def.Mode != fmData)
                continue;
            if (k >= Count)
                throw EidaException(idaTblMapping, 0, QStringLiteral("Chybí hodnota pole %1").arg(f.Def.Name));
            // The value is counted before the test for stored fields, so a data field that is
            // skipped still uses up its value and the later ones stay in step.
            const qsizetype at = k++;
            if (f.Ignore || f.PhyIndex < 0)
                continue;
            Value(at, f, Out[f.PhyIndex]);
        }
        if (k != Count)
            throw EidaException(idaTblMapping, 0, QStringLiteral("Příliš mnoho hodnot záznamu"));
    } catch (const EidaException&) {
        // Passed on unchanged to keep its error number and text; other standard exceptions are
        // wrapped as mapping errors below.
        throw;
    } catch (const std::exception& e) {
        throw EidaException(idaTblMapping, 0, QString::fromUtf8(e.what()));
    }
}

} // namespace

// Reads each field at its LogOffset in the record and puts it at its PhyIndex in Out. Columns no
// field claims, and blobs when WithBlobs is false, stay null. Purpose decides whether too long a
// text is cut (rpKey) or refused (rpWrite).
void IdaRecordToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const void* Rec, TnxValues& Out,
                       bool WithBlobs, TIdaRecordPurpose Purpose)
{
    try {
        // Out's storage serves again: a caller that keeps it allocates once.
        // A new list is empty already once it is sized.
        const bool fresh = Out.isEmpty();
        Out.resize(EngineFieldCount);
        if (!fresh)
            std::fill(Out.begin(), Out.end(), TnxValue());
        for (const TidaFieldInfo& f : Fields) {
            if (f.Ignore || f.PhyIndex < 0)
                continue;
            FieldToEngine(f, static_cast<const char*>(Rec) + f.LogOffset, Out[f.PhyIndex], WithBlobs, Purpose);
        }
    } catch (const EidaException&) {
        throw;
    } catch (const std::exception& e) {
        throw EidaException(idaTblMapping, 0, QString::fromUtf8(e.what()));
    }
}

void IdaValuesToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const QVariantList& Values,
                       TnxValues& Out, bool WithBlobs)
{
    RowValuesToEngine(Fields, EngineFieldCount, Values.size(), Out,
                      [&](qsizetype K, const TidaFieldInfo& F, TnxValue& V) { ValueToEngine(F, Values[K], V, WithBlobs); });
}

// Takes values that carry their kind, so integers and short texts reach the engine without a
// variant. The rules for order and count are those of IdaValuesToEngine.
void IdaAddRowToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const TidaAddRow& Values, TnxValues& Out,
                       bool WithBlobs)
{
    RowValuesToEngine(Fields, EngineFieldCount, qsizetype(Values.size()), Out,
                      [&](qsizetype K, const TidaFieldInfo& F, TnxValue& V) {
                          AddValueToEngine(F, Values[size_t(K)], V, WithBlobs);
                      });
}

// Records lie one after another, RecordSize bytes apart, so Recs must have room for Rows.size() of
// them. An exception part-way leaves the earlier records filled.
void IdaRecordsFromEngine(const TidaFieldsInfo& Fields, const std::vector<TnxValues>& Rows, void* Recs,
                          int RecordSize, bool WithBlobs, const QVector<bool>* Only)
{
    char* p = static_cast<char*>(Recs);
    for (const TnxValues& row : Rows) {
        IdaRecordFromEngine(Fields, row, p, WithBlobs, {}, Only);
        p += RecordSize;
    }
}

// Fills a record from engine values by the field layout. New string and stream references are
// written over what the record holds, without releasing it, so the caller must release old ones
// first, as RecordFind does. A field beyond the end of In keeps its bytes.
void IdaRecordFromEngine(const TidaFieldsInfo& Fields, const TnxValues& In, void* Rec, bool WithBlobs,
                         const QStringList& BlobFields, const QVector<bool>* Only)
{
    try {
        for (const TidaFieldInfo& f : Fields) {
            if (f.Ignore || f.PhyIndex < 0 || f.PhyIndex >= In.size())
                continue;
            const int o = f.LogOffset;
            // A field that was not asked for is zeroed instead of skipped: the caller's buffer may
            // be reused, and an old reference left in it would look like a valid one. Only must
            // have an entry for each engine column.
            if (Only && !(*Only)[f.PhyIndex]) {
                std::memset(static_cast<char*>(Rec) + o, 0, size_t(f.LogSize));
                continue;
            }
            const TnxValue& v = In[f.PhyIndex];
            switch (f.Def.DataType) {
            case idaAutoInc: case idaInt32: WriteAt<int32_t>(Rec, o, static_cast<int32_t>(v.AsInt())); break;
            case idaBoolean: WriteAt<uint8_t>(Rec, o, v.AsInt() ? 1 : 0); break;
            case idaByte: WriteAt<uint8_t>(Rec, o, static_cast<uint8_t>(v.AsInt())); break;
            case idaWord16: WriteAt<uint16_t>(Rec, o, static_cast<uint16_t>(v.AsInt())); break;
            case idaWord32: WriteAt<uint32_t>(Rec, o, static_cast<uint32_t>(v.AsInt())); break;
            case idaInt8: WriteAt<int8_t>(Rec, o, static_cast<int8_t>(v.AsInt())); break;
            case idaInt16: WriteAt<int16_t>(Rec, o, static_cast<int16_t>(v.AsInt())); break;
            case idaInt64: WriteAt<int64_t>(Rec, o, v.AsInt()); break;
            case idaSingle: WriteAt<float>(Rec, o, static_cast<float>(v.AsFloat())); break;
            case idaDouble: WriteAt<double>(Rec, o, v.AsFloat()); break;
            case idaExtended: DoubleToExtended(v.AsFloat(), static_cast<uint8_t*>(Rec) + o); break;
            // A null date becomes 0.0, which FieldToEngine turns back into null; the same holds
            // for a date with time.
            case idaDate: WriteAt<double>(Rec, o, v.IsNull() ? 0.0 : static_cast<double>(v.AsInt())); break;
            case idaTime: WriteAt<double>(Rec, o, v.IsNull() ? 0.0 : std::round(v.AsFloat() * 86400000.0) / 86400000.0); break;
            case idaDateTime: WriteAt<double>(Rec, o, v.IsNull() ? 0.0 : v.AsFloat()); break;
            case idaByteArray: {
                char* p = static_cast<char*>(Rec) + o;
                // Zeroing first pads shorter values: 3 stored bytes in a field of 8 leave 5 zeros.
                // Longer values are cut to LogSize.
                std::memset(p, 0, f.LogSize);
                if (v.IsBytes())
                    std::memcpy(p, v.BytesRef().constData(), std::min<qsizetype>(f.LogSize, v.BytesRef().size()));
                break;
            }
            case idaUniChar:
            case idaAnsiChar: {
                char16_t c = 0;
                if (v.IsText() && !v.TextRef().isEmpty())
                    c = v.TextRef().at(0).unicode();
                WriteAt<char16_t>(Rec, o, c);
                break;
            }
            case idaUniString:
            case idaAnsiString: {
                QString s = v.IsText() ? v.TextRef() : QString();
                // A stored text longer than the declared field is cut on reading; only writing
                // treats that as an error.
                if (f.Def.DataSize > 0 && s.size() > f.Def.DataSize)
                    s.truncate(f.Def.DataSize);
                WriteAt<uint32_t>(Rec, o, IdaRefs::NewString(s));
                break;
            }
            case idaBlob:
            case idaPicture: {
                // A blob is delivered when all were asked for or when its name is in BlobFields.
                // Otherwise, or when the value is not bytes, the record gets reference 0.
                bool read = WithBlobs || BlobFields.contains(f.Def.Name, Qt::CaseInsensitive);
                uint32_t h = 0;
                if (read && v.IsBytes())
                    h = IdaRefs::NewStream(NewMemoryIStream(v.BytesRef()));
                WriteAt<uint32_t>(Rec, o, h);
                break;
            }
            case idaUniText:
            case idaAnsiText: {
                bool read = WithBlobs || BlobFields.contains(f.Def.Name, Qt::CaseInsensitive);
                WriteAt<uint32_t>(Rec, o, read && v.IsText() ? IdaRefs::NewString(v.TextRef()) : 0u);
                break;
            }
            default:
                break;
            }
        }
    } catch (const std::exception& e) {
        throw EidaException(idaTblMapping, 0, QString::fromUtf8(e.what()));
    }
}

// Brings the cursor to the record the caller regards as current, which after a batch read may not
// be where the cursor stands. Steps relative to the current record call it first; a step that
// finds its record by key has no need to.
void TidaNexusTable::Land()
{
    if (FCursor)
        FStatusPos.Land(*FCursor);
}

// Sets the cursor to the beginning, not yet on a record, which FStatusPos notes as not adjusted.
// Clearing FReadRecsStop lets batch reading start again after it has met the end.
bool TidaNexusTable::First()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    FCursor->SetToBegin();
    FStatusPos = {false, rdForward};
    FReadRecsStop = false;
    FCursorChanged = true;
    return CheckLastError();
}

// The mirror of First: the direction is set to backward, ready for Prior and for batches read
// towards the beginning.
bool TidaNexusTable::Last()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    FCursor->SetToEnd();
    FStatusPos = {false, rdBackward};
    FReadRecsStop = false;
    FCursorChanged = true;
    return CheckLastError();
}

bool TidaNexusTable::Next()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Land();
    TnxResult r = FCursor->Next();
    // Every failure of the step is reported as the end of the table; the engine's own code goes
    // along in the error.
    if (r != nxOK)
        return Fail(idaTblEof, r);
    FCursorChanged = true;
    return CheckLastError();
}

bool TidaNexusTable::Prior()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Land();
    TnxResult r = FCursor->Prior();
    if (r != nxOK)
        return Fail(idaTblBof, r);
    FCursorChanged = true;
    return CheckLastError();
}

// Moves by Count records, backwards when it is negative. It stops at the first step that fails and
// stays where it got to: Move(-3) with two records ahead of it takes two steps and returns false.
// FLastError stays clear then, so the result alone tells. Move(0) succeeds.
bool TidaNexusTable::Move(int Count)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Land();
    bool all = true;
    for (int i = 0; i < std::abs(Count); ++i)
        if ((Count > 0 ? FCursor->Next() : FCursor->Prior()) != nxOK) {
            all = false;
            break;
        }
    FCursorChanged = true;
    return all;
}

// Positions by the first FieldCount fields of the active index's key. SetToKey sets the cursor
// beside the place and the step after it reaches the record. With keys 10, 20 and 30, an inexact
// search for 25 gives 30 forward and 20 backward.
bool TidaNexusTable::Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection Direction)
{
    if (FActiveIndex.isEmpty())
        throw Exception(QStringLiteral("TidaNexusTable.Seek: no active index"));
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    FReadRecsStop = false;
    TnxValues key;
    IdaToEngine(Rec, key, false);
    TnxSearchKeyAction action = Direction == rdForward ? (SearchEqual ? skaEqual : skaGreaterEqual)
                                                       : (SearchEqual ? skaEqualLast : skaLessEqual);
    TnxResult r = FCursor->SetToKey(action, key, FieldCount);
    // A failed positioning keeps the engine's own error, while a failed step after it means that
    // no record fits and is reported as idaTblNoRecord.
    if (r != nxOK)
        return EngineAnswer(r);
    r = Direction == rdForward ? FCursor->Next() : FCursor->Prior();
    if (r != nxOK)
        return Fail(idaTblNoRecord, r);
    FStatusPos.Adjusted = true;
    FCursorChanged = true;
    return CheckLastError();
}

// Puts values into Rec by their position in the index's key; surplus values are ignored. Texts
// become references held by Rec, so the caller must call RecordNullDynFields when it is done with
// the key.
void TidaNexusTable::SetKeyFields(void* Rec, const QVariantList& Values, const TidaIndexInfo& Index)
{
    for (int k = 0; k < Values.size() && k < Index.Fields.size(); ++k) {
        const QVariant& v = Values[k];
        if (v.isValid() && v.typeId() >= QMetaType::User)
            throw Exception(QStringLiteral("TidaNexusTable.SetKeyFields: field type not supported"));
        const TidaFieldInfo& f = Index.Fields[k];
        // A record to write leaves an auto-increment field to the engine,
        // but a key looks for the number it is given.
        if (f.Def.DataType == idaAutoInc && v.isValid()) {
            const uint32_t number = v.toUInt();
            std::memcpy(static_cast<char*>(Rec) + f.LogOffset, &number, sizeof number);
            continue;
        }
        SetValue(Rec, f.Index, v);
    }
}

bool TidaNexusTable::SeekF(const QVariantList& Fields, bool SearchEqual)
{
    const TidaIndexInfo* x = FActiveIndex.isEmpty() ? nullptr : FindIndexInfo(FActiveIndex);
    if (!x)
        throw Exception(QStringLiteral("TidaNexusTable.Seek: no active index"));
    // The record starts as zeros, so key fields without a value count as empty and releasing it
    // does not meet a random reference.
    QByteArray rec(GetRecordSize(), '\0');
    SetKeyFields(rec.data(), Fields, *x);
    struct TRelease
    {
        TidaNexusTable* T;
        void* R;
        // Runs after Seek has converted the key, also when Seek throws, and frees the strings
        // SetKeyFields made.
        ~TRelease() { T->RecordNullDynFields(R); }
    } release{this, rec.data()};
    return Seek(rec.constData(), SearchEqual, static_cast<int>(Fields.size()), rdForward);
}

// The look-up behind RecordFind and RecordFindBlob. It leaves the row in FFindRow, which the
// callers empty again, and the key in FFindKey; both are members so that their storage is reused.
// With RowNumberOnly no row is read and FieldCount is not used. A missing index is an error here,
// not an exception as in Seek.
bool TidaNexusTable::FindRow(const void* Rec, int FieldCount, bool WithBlobs, const QString& Caller,
                             bool RowNumberOnly)
{
    FLastError = TIdaError();
    if (FActiveIndex.isEmpty()) {
        FLastError = TIdaError(idaError, 0, QStringLiteral("TidaNexusTable.%1: no active index").arg(Caller));
        return CheckLastError();
    }
    if (!CheckOpen())
        return false;
    IdaToEngine(Rec, FFindKey, false);
    // A record about to be written needs its row number alone, from the index.
    TnxResult r = RowNumberOnly ? FCursor->LocateKey(FFindKey)
                                : FCursor->FindKey(FFindKey, FieldCount, FFindRow, WithBlobs && FHasBlobs);
    // An unreadable blob file is kept apart from a missing record. The remaining failures all
    // become a plain idaTblNoRecord without the engine's code.
    if (r == nxeNoSuchFile || r == nxeIoError)
        return ReadFailure(idaTblNoRecord, r);
    if (r != nxOK) {
        FLastError = TIdaError(idaTblNoRecord);
        return false;
    }
    FStatusPos.Adjusted = true;
    FCursorChanged = true;
    return true;
}

// Rec is both the key and the destination. When nothing is found it is left untouched, so the
// caller still has its key.
bool TidaNexusTable::RecordFind(void* Rec, bool WithBlobs, int FieldCount)
{
    // The record's values leave with it; the buffer stays for the next look-up.
    const auto drop = qScopeGuard([&] { FFindRow.fill(TnxValue()); });
    if (!FindRow(Rec, FieldCount, WithBlobs, QStringLiteral("RecordFind")))
        return false;
    // The old strings and streams may go only now: the key was made from them in FindRow, and
    // EngineToIda is about to overwrite their references.
    RecordNullDynFields(Rec);
    EngineToIda(FFindRow, Rec, WithBlobs);
    return CheckLastError();
}

// Fetches one blob by key without building a record. Field is a position in FFields, not a column
// number. True with an empty Blob means that the record was found but holds no bytes there.
bool TidaNexusTable::RecordFindBlob(const void* Rec, int FieldCount, int Field, QByteArray& Blob)
{
    Blob.clear();
    if (Field < 0 || Field >= FFields.size() || !IsBlobField(FFields[Field])) {
        FLastError = TIdaError(idaError, 0, QStringLiteral("TidaNexusTable.RecordFindBlob: no blob field %1").arg(Field));
        return CheckLastError();
    }
    const auto drop = qScopeGuard([&] { FFindRow.fill(TnxValue()); });
    if (!FindRow(Rec, FieldCount, true, QStringLiteral("RecordFindBlob")))
        return false;
    // The blob's bytes go to the caller as the engine read them, shared,
    // without a record or stream between.
    const int phy = FFields[Field].PhyIndex;
    if (!FFields[Field].Ignore && phy >= 0 && phy < FFindRow.size() && FFindRow[phy].IsBytes())
        Blob = FFindRow[phy].BytesRef();
    return CheckLastError();
}

// Rec is zeroed outright, so references it still holds must be released by the caller beforehand.
// Without an active index no key is set, and FindRow then reports the error.
bool TidaNexusTable::RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs)
{
    std::memset(Rec, 0, GetRecordSize());
    const TidaIndexInfo* x = FActiveIndex.isEmpty() ? nullptr : FindIndexInfo(FActiveIndex);
    if (x)
        SetKeyFields(Rec, Fields, *x);
    return RecordFind(Rec, WithBlobs, static_cast<int>(Fields.size()));
}

bool TidaNexusTable::RecordRead(void* Rec, bool WithBlobs)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Land();
    TnxValues row;
    // Blobs are asked for only when the table has some, so WithBlobs costs nothing on a table
    // without them.
    TnxResult r = FCursor->RecordGet(row, WithBlobs && FHasBlobs);
    if (r != nxOK)
        return ReadFailure(idaTblNoRecord, r);
    EngineToIda(row, Rec, WithBlobs);
    if (FCursorChanged && FOnCursorChange) {
        // Cleared before the call, so a callback that reads the record again does not set itself
        // off once more. After a move the callback runs once, at the first read.
        FCursorChanged = false;
        FOnCursorChange(Rec);
    }
    return CheckLastError();
}

// Reads the current record with just the named blobs; other blob fields get reference 0. The
// cursor-change callback is not called from here.
bool TidaNexusTable::RecordReadBlobs(void* Rec, const QStringList& BlobFields)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    Land();
    TnxValues row;
    TnxResult r = FCursor->RecordGet(row, false, FHasBlobs ? BlobFields : QStringList());
    if (r != nxOK)
        return ReadFailure(idaTblNoRecord, r);
    EngineToIda(row, Rec, false, BlobFields);
    return CheckLastError();
}

bool TidaNexusTable::RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                                 TidaTableReadingDirection Direction)
{
    return ReadBatch(Recs, RecCount, RecRead, WithBlobs, Direction, nullptr);
}

// Reads just the listed fields and zeroes the others. Fields holds positions in FFields, which are
// turned into engine columns: with stored A, B, C laid out as C, X, A, B, the list 0 and 2 marks
// columns 2 and 0. Asking for the calculated X reads whole records, without blobs.
bool TidaNexusTable::RecordsReadFields(void* Recs, int RecCount, int& RecRead, const QList<int>& Fields,
                                       TidaTableReadingDirection Direction)
{
    // Empty when the table is closed. ReadBatch still runs then, so the closed table is reported
    // by EngineBatch.
    QVector<bool> only(FCursor ? FCursor->Dictionary().Fields.size() : 0, false);
    for (const int i : Fields) {
        const TidaFieldInfo* f = i >= 0 && i < int(FFields.size()) ? &FFields[i] : nullptr;
        // A field the store does not hold (calculated) needs the whole record.
        if (!f || f->Ignore || f->PhyIndex < 0 || f->PhyIndex >= only.size())
            return ReadBatch(Recs, RecCount, RecRead, false, Direction, nullptr);
        only[f->PhyIndex] = true;
    }
    return ReadBatch(Recs, RecCount, RecRead, false, Direction, &only);
}

// Gives the rows to Take as the engine holds them, without converting them into records. Position,
// end and errors are handled by EngineBatch as for the other batch reads.
bool TidaNexusTable::RecordsReadStored(int RecCount, TidaTableReadingDirection Direction,
                                       const std::function<void(const TnxStoredRow&)>& Take, int& RecRead)
{
    return EngineBatch(Direction, RecRead, [&](bool Forward, qint64 CutOff, int& Count, bool& AtEnd) {
        return FCursor->ReadBatchStored(RecCount, Forward, Take, Count, AtEnd, CutOff);
    });
}

namespace {

// An engine row as the database layer hands stored rows on.
class TStoredRowView final : public IidaStoredRow
{
public:
    // Keeps a reference and no copy, so a view is good only during the call to Take. A receiver
    // that needs values later must copy them out.
    explicit TStoredRowView(const TnxStoredRow& Row) : FRow(Row) {}
    int FieldCount() const override { return FRow.FieldCount(); }
    bool IsNull(int Field) const override { return FRow.IsNull(Field); }
    qint64 Int(int Field) const override { return FRow.Int(Field); }
    void Ints(const int* Fields, int Count, qint64* Out) const override { FRow.Ints(Fields, Count, Out); }
    double Float(int Field) const override { return FRow.Float(Field); }
    const char* Bytes(int Field, int& Size) const override { return FRow.Bytes(Field, Size); }
    bool IsText(int Field) const override { return FRow.IsText(Field); }
    qint64 Rid() const override { return FRow.Rid(); }

private:
    const TnxStoredRow& FRow;
};

} // namespace

// Stored rows are passed on unaltered, with no step at which a value could be hidden, so they are
// offered only when no field is concealed.
bool TidaNexusTable::CanReadStored() { return ConcealedFields().isEmpty(); }

// Makes a temporary view for each row around the engine's own; it lives until that call of Take
// returns.
bool TidaNexusTable::RecordsReadStored(int RecCount, TidaTableReadingDirection Direction,
                                       const std::function<void(const IidaStoredRow&)>& Take, int& RecRead)
{
    return RecordsReadStored(
        RecCount, Direction, [&Take](const TnxStoredRow& Row) { Take(TStoredRowView(Row)); }, RecRead);
}

// The counterpart of RecordsReadFields for stored rows. A field that has no column falls back on
// reading whole rows, so Take may find more fields filled than were asked for.
bool TidaNexusTable::RecordsReadStoredFields(int RecCount, TidaTableReadingDirection Direction,
                                             const QList<int>& Fields,
                                             const std::function<void(const IidaStoredRow&)>& Take, int& RecRead)
{
    QVector<bool> only(FCursor ? FCursor->Dictionary().Fields.size() : 0, false);
    for (const int i : Fields) {
        const TidaFieldInfo* f = i >= 0 && i < int(FFields.size()) ? &FFields[i] : nullptr;
        // A field the store does not hold (calculated) needs the whole row.
        if (!f || f->Ignore || f->PhyIndex < 0 || f->PhyIndex >= only.size())
            return RecordsReadStored(RecCount, Direction, Take, RecRead);
        only[f->PhyIndex] = true;
    }
    const auto take = [&Take](const TnxStoredRow& Row) { Take(TStoredRowView(Row)); };
    return EngineBatch(Direction, RecRead, [&](bool Forward, qint64 CutOff, int& Count, bool& AtEnd) {
        return FCursor->ReadBatchStored(RecCount, Forward, take, Count, AtEnd, CutOff, &only);
    });
}

// Reads a batch of rows into FBatchRows and converts them into Recs. With Only, blobs are not
// asked for from the engine at all. Recs must have room for RecCount records, or be null.
bool TidaNexusTable::ReadBatch(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                               TidaTableReadingDirection Direction, const QVector<bool>* Only)
{
    return EngineBatch(Direction, RecRead, [&](bool Forward, qint64 CutOff, int& Count, bool& AtEnd) {
        // A member, so that the storage of the rows serves the next batch. Its content is replaced
        // by the next read, and a caller without Recs must have used the rows by then.
        std::vector<TnxValues>& rows = FBatchRows;
        const TnxResult r = Only ? FCursor->ReadBatchFields(RecCount, Forward, *Only, rows, AtEnd, CutOff)
                                 : FCursor->ReadBatch(RecCount, Forward, WithBlobs && FHasBlobs, rows, AtEnd, CutOff);
        // Without records the caller takes the engine's rows themselves.
        if (r == nxOK && Recs)
            IdaRecordsFromEngine(FFields, rows, Recs, GetRecordSize(), WithBlobs, Only);
        Count = static_cast<int>(rows.size());
        return r;
    });
}

// The common frame of the batch reads: Read does the engine call, and this method keeps position,
// end and errors. With 250 rows and RecCount 100, batches of 100, 100 and 50 succeed; if the third
// reports the end, a fourth returns false with FLastError clear and reads nothing.
bool TidaNexusTable::EngineBatch(TidaTableReadingDirection Direction, int& RecRead,
                                 const std::function<TnxResult(bool, qint64, int&, bool&)>& Read)
{
    RecRead = 0;
    if (!CheckOpen())
        return false;
    // An end met by the previous batch ends the reading until First, Last, Seek or a new range
    // clears the flag. A false result without an error therefore means that there is nothing more
    // to read.
    if (FReadRecsStop) {
        FLastError = TIdaError();
        return false;
    }
    FLastError = TIdaError();
    const bool forward = Direction == rdForward;
    FStatusPos.BeginBatch(*FCursor, forward);
    bool atEnd = false;
    int count = 0;
    const TnxResult r = Read(forward, NexusBatchCutOff(NxDatabase().NexusSession()), count, atEnd);
    // The error follows the direction asked for, whichever of the two codes the engine gave.
    if (r == nxeEOF || r == nxeBOF)
        return Fail(forward ? idaTblEof : idaTblBof, r);
    if (r != nxOK)
        return ReadFailure(idaError, r);
    // A batch that reaches the end still delivers its rows and succeeds; only the next call sees
    // the flag.
    if (atEnd)
        FReadRecsStop = true;
    // Noted only after a successful read, as the way the cursor last went; a failed batch leaves
    // the earlier direction.
    FStatusPos.Direction = Direction;
    RecRead = count;
    return CheckLastError();
}

bool TidaNexusTable::RecordAdd(const void* Rec)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    TnxValues values;
    if (!RecordToEngine(Rec, values, FHasBlobs))
        return false;
    TnxResult r = FCursor->Insert(values);
    if (r != nxOK)
        return Fail(idaTblCannotWriteRecord, r);
    // After the insert the cursor counts as standing on the new record, so single-record steps
    // continue from there.
    FStatusPos.Adjusted = true;
    return CheckLastError();
}

bool TidaNexusTable::RecordsAdd(const void* Recs, int RecCount)
{
    const char* p = static_cast<const char*>(Recs);
    return AddEngineRows(RecCount, [&](int I, TnxValues& Row) {
        // The widening to qsizetype comes before the multiplication: 100000 records of 30000 bytes
        // make an offset of almost 3000000000, more than a 32-bit int holds.
        return RecordToEngine(p + qsizetype(I) * GetRecordSize(), Row, FHasBlobs);
    });
}

bool TidaNexusTable::RecordsAddValues(const QList<QVariantList>& Rows)
{
    // This runs before the open check in AddEngineRows, so a null cursor has to be allowed for.
    // The 0 is never used, because AddEngineRows returns before it converts a row.
    const int fields = FCursor ? static_cast<int>(FCursor->Dictionary().Fields.size()) : 0;
    return AddEngineRows(int(Rows.size()), [&](int I, TnxValues& Row) {
        IdaValuesToEngine(FFields, fields, Rows[I], Row, FHasBlobs);
        return CheckBlobLinks(Row);
    });
}

bool TidaNexusTable::RecordsAddRows(const std::vector<TidaAddRow>& Rows)
{
    const int fields = FCursor ? static_cast<int>(FCursor->Dictionary().Fields.size()) : 0;
    return AddEngineRows(int(Rows.size()), [&](int I, TnxValues& Row) {
        IdaAddRowToEngine(FFields, fields, Rows[size_t(I)], Row, FHasBlobs);
        return CheckBlobLinks(Row);
    });
}

// Converts all rows before it inserts the first, so one bad row means that nothing is written. Row
// either returns false with FLastError already set or throws, which is turned into FLastError
// here. A count of zero or less succeeds without calling the engine.
bool TidaNexusTable::AddEngineRows(int Count, const std::function<bool(int, TnxValues&)>& Row)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    if (Count <= 0)
        return CheckLastError();
    try {
        std::vector<TnxValues> batch(static_cast<size_t>(Count));
        for (int i = 0; i < Count; ++i)
            if (!Row(i, batch[static_cast<size_t>(i)]))
                return false;
        TnxResult r = FCursor->InsertBatch(batch);
        if (r != nxOK)
            return Fail(idaTblCannotWriteRecord, r);
        FStatusPos.Adjusted = true;
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
    }
    return CheckLastError();
}

namespace {

// How each engine field of Target takes the value of Source's record with
// the same layout, as reading the record and writing it back would give
// it; false when some field's round trip has no such form.
bool CopyFieldsOf(const TidaFieldsInfo& Target, int TargetFields, const TidaFieldsInfo& Source,
                  std::vector<TnxCopyField>& Out)
{
    // Each column starts as cfNull. Columns that no target field claims stay so, and the same
    // value serves below to notice a column claimed twice.
    Out.assign(size_t(TargetFields), TnxCopyField());
    if (Target.size() != Source.size())
        return false;
    for (qsizetype k = 0; k < Target.size(); ++k) {
        const TidaFieldInfo& t = Target[k];
        const TidaFieldInfo& s = Source[k];
        // The fallback hands one block of records from the one to the other.
        if (t.Def.DataType != s.Def.DataType || t.Def.DataSize != s.Def.DataSize || t.LogOffset != s.LogOffset ||
            t.LogSize != s.LogSize)
            return false;
        if (t.Ignore || t.PhyIndex < 0)
            continue;
        if (s.Ignore || s.PhyIndex < 0 || t.PhyIndex >= TargetFields || Out[size_t(t.PhyIndex)].Form != cfNull)
            return false;
        TnxCopyField c;
        c.From = s.PhyIndex;
        switch (t.Def.DataType) {
        // The integer forms give the width in bits and whether the number is unsigned, so the copy
        // cuts a value exactly as a trip through the record field would.
        case idaInt8: c = {s.PhyIndex, cfInteger, 8, false, 0}; break;
        case idaInt16: c = {s.PhyIndex, cfInteger, 16, false, 0}; break;
        case idaInt32: c = {s.PhyIndex, cfInteger, 32, false, 0}; break;
        case idaInt64: c = {s.PhyIndex, cfInteger, 64, false, 0}; break;
        case idaByte: c = {s.PhyIndex, cfInteger, 8, true, 0}; break;
        case idaWord16: c = {s.PhyIndex, cfInteger, 16, true, 0}; break;
        case idaWord32: c = {s.PhyIndex, cfInteger, 32, true, 0}; break;
        case idaBoolean: c.Form = cfBoolean; break;
        case idaDouble: c.Form = cfFloat; break;
        case idaDate: c.Form = cfDate; break;
        case idaDateTime: c.Form = cfDateTime; break;
        case idaUniString:
            c.Form = cfText;
            c.MaxChars = t.Def.DataSize;
            break;
        case idaAnsiString:
            // A longer text would be refused on the way back.
            if (t.Def.DataSize == 0 || t.Def.DataSize > 255)
                return false;
            c.Form = cfText;
            c.MaxChars = t.Def.DataSize;
            break;
        default:
            // One field of a type not listed, such as a Single or a time, makes the whole copy
            // unavailable and leaves the rows to the record way.
            return false;
        }
        Out[size_t(t.PhyIndex)] = c;
    }
    return true;
}

} // namespace

// Copies rows from one engine table to another without building records. False means that this way
// is not available or has failed, and the caller should go by records; true means that it was
// handled, possibly with RecRead 0 at the source's end. Tables with blobs or calculated fields do
// not qualify.
bool TidaNexusTable::RecordsAddFrom(IidaDataSource& Source, int RecCount, int& RecRead)
{
    RecRead = 0;
    auto* from = dynamic_cast<TidaNexusTable*>(&Source);
    if (!from || !FCursor || !from->FCursor || FHasBlobs || from->FHasBlobs || FHasCalcFld || from->FHasCalcFld ||
        RecCount <= 0)
        return false;
    std::vector<TnxCopyField> fields;
    if (!CopyFieldsOf(FFields, static_cast<int>(FCursor->Dictionary().Fields.size()), from->FFields, fields))
        return false;
    // The source has met its end already, so this counts as handled, with no rows, just as another
    // batch read would bring none.
    if (from->FReadRecsStop)
        return true;
    from->FStatusPos.BeginBatch(*from->FCursor, true);
    int copied = 0;
    bool atEnd = false;
    const TnxResult r = from->FCursor->CopyBatch(*FCursor, RecCount, true, fields, copied, atEnd);
    if (r == nxeEOF) {
        // The end belongs to the source, so the error is set there and this table's own error is
        // not touched.
        from->Fail(idaTblEof, r);
        return true;
    }
    if (r != nxOK)
        return false;
    // The source's reading state is kept as EngineBatch would keep it, so the caller can go on
    // with either way of reading.
    if (atEnd)
        from->FReadRecsStop = true;
    from->FStatusPos.Direction = rdForward;
    FStatusPos.Adjusted = true;
    FLastError = TIdaError();
    RecRead = copied;
    return true;
}

bool TidaNexusTable::IndexesDefer()
{
    return IndexesCall(&TEngineCursor::DeferIndexes);
}

bool TidaNexusTable::IndexesRebuild()
{
    return IndexesCall(&TEngineCursor::RebuildIndexes);
}

// Runs one cursor call given as a member pointer, so that deferring and rebuilding share the same
// open check and error report.
bool TidaNexusTable::IndexesCall(TnxResult (TEngineCursor::*Call)())
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    const TnxResult r = ((*FCursor).*Call)();
    if (r != nxOK)
        return Fail(idaError, r);
    return CheckLastError();
}

// With no old record there is nothing to compare with, so every known field is written.
bool TidaNexusTable::RecordModify(const void* Rec, bool WithBlobs)
{
    return ModifyCurrent(nullptr, Rec, WithBlobs);
}

// The old record serves only to find the changed fields. The record that gets changed is the
// current one, not one looked up by OldRec.
bool TidaNexusTable::RecordModifyChanged(const void* OldRec, const void* NewRec, bool WithBlobs)
{
    return ModifyCurrent(OldRec, NewRec, WithBlobs);
}

// Finds the record by OldRec's key in the active index and changes it in one engine call. FFindKey
// carries the key over to ModifyCurrent, so nothing between the two may use it.
bool TidaNexusTable::RecordModifyByKey(const void* OldRec, const void* NewRec, bool WithBlobs)
{
    FLastError = TIdaError();
    if (FActiveIndex.isEmpty()) {
        FLastError = TIdaError(idaError, 0, QStringLiteral("TidaNexusTable.RecordModifyByKey: no active index"));
        return CheckLastError();
    }
    if (!CheckOpen())
        return false;
    // Where no blob is written, the record as read is converted once, as the
    // key and as the measure of what changed: the key's form cuts a text
    // longer than its field, which the write's form refuses, so the two are
    // the same wherever the write's form takes the record.
    if (!(WithBlobs && FHasBlobs)) {
        bool converted = false;
        try {
            IdaRecordToEngine(FFields, static_cast<int>(FCursor->Dictionary().Fields.size()), OldRec, FFindKey, false,
                              rpWrite);
            converted = true;
        } catch (...) {
        }
        if (converted)
            return ModifyCurrent(OldRec, NewRec, WithBlobs, true, true);
    }
    // Reached when blobs are written, since the key leaves them out and cannot serve to compare
    // them, or when OldRec holds a value that the write's form refuses.
    IdaToEngine(OldRec, FFindKey, false);
    return ModifyCurrent(OldRec, NewRec, WithBlobs, true);
}

// The common end of the modify calls: converts the new record, marks the columns to write and
// sends them to the current record or to the one found by FFindKey. With old values 1, 2, 3 and
// new values 1, 5, 3 only the second column is written. OldIsKey says that FFindKey is also the
// converted old record.
bool TidaNexusTable::ModifyCurrent(const void* OldRec, const void* Rec, bool WithBlobs, bool ByKey, bool OldIsKey)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    // A change by key looks its record up itself, so moving the cursor first would be wasted work.
    if (!ByKey)
        Land();
    const bool blobs = WithBlobs && FHasBlobs;
    TnxValues values;
    if (!RecordToEngine(Rec, values, blobs))
        return false;
    // An old record the store would not take is no measure: all is written.
    TnxValues converted;
    const bool compare = OldRec && (OldIsKey || RecordToEngine(OldRec, converted, blobs));
    const TnxValues& old = OldIsKey ? FFindKey : converted;
    // The failed conversion of the old record has left its error in FLastError, which must not be
    // reported for a write that still goes ahead.
    if (OldRec && !compare)
        FLastError = TIdaError();
    // Only the fields the layer knows are written (of them only those that
    // changed, when the old record is given); without blobs the stored
    // blobs stay as they are.
    const auto known = [&](const TidaFieldInfo& f) {
        // Blob fields count as known only when blobs are written. Otherwise their converted value
        // is null, and writing that would wipe the stored blob.
        return !f.Ignore && f.PhyIndex >= 0 && (blobs || !IsBlobField(f));
    };
    // One flag for each engine column. Columns that no field in FFields describes stay false and
    // so keep their stored value.
    QVector<bool> write(values.size(), false);
    bool changed = false;
    for (const TidaFieldInfo& f : FFields)
        if (known(f)) {
            write[f.PhyIndex] = !compare || !(old[f.PhyIndex] == values[f.PhyIndex]);
            changed = changed || write[f.PhyIndex];
        }
    // A write of the same values stays a write: the store still marks the
    // table changed, as its readers have always seen it.
    if (!changed)
        for (const TidaFieldInfo& f : FFields)
            if (known(f))
                write[f.PhyIndex] = true;
    if (ByKey) {
        // The record of the key found and written; the answers of a look-up
        // that finds none.
        const TnxResult r = FCursor->ModifyByKey(FFindKey, values, write);
        if (r == nxeNoSuchFile || r == nxeIoError)
            return ReadFailure(idaTblNoRecord, r);
        // A missing index is answered like a missing record, as FindRow answers it.
        if (r == nxeRecordNotFound || r == nxeNoSuchIndex) {
            FLastError = TIdaError(idaTblNoRecord);
            return false;
        }
        // Set before the result of the write is tested: the record was found, so it is the current
        // one even when writing to it failed.
        FStatusPos.Adjusted = true;
        FCursorChanged = true;
        if (r != nxOK)
            return Fail(idaTblCannotWriteRecord, r);
        return CheckLastError();
    }
    // The update itself finds whether the cursor still stands on a stored
    // record: no read of the old row before it.
    const TnxResult r = FCursor->Modify(values, write);
    // The record may have gone since it was read, which is reported apart from a write that was
    // refused.
    if (r == nxeRecordNotFound)
        return Fail(idaTblNoRecord, r);
    if (r != nxOK)
        return Fail(idaTblCannotWriteRecord, r);
    return CheckLastError();
}

bool TidaNexusTable::RecordDelete()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    // Without this a delete after a batch read could hit a record other than the current one.
    Land();
    TnxResult r = FCursor->Delete();
    if (r != nxOK)
        return Fail(idaError, r);
    return CheckLastError();
}

bool TidaNexusTable::Clear()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    // Emptying a large table may take longer than the usual limit, so the call gets 60000 ms, and
    // the old limit comes back whether it succeeded or not.
    int timeout = FCursor->Timeout();
    FCursor->SetTimeout(60000);
    TnxResult r = FCursor->DeleteAll();
    if (r == nxOK)
        FStatusPos.Adjusted = false;
    FCursor->SetTimeout(timeout);
    return EngineAnswer(r);
}

// The snapshot lasts as long as the caller keeps the pointer or a copy of it. shared_ptr<void>
// remembers how to destroy the real type, so callers need not know it. A closed table gives null.
std::shared_ptr<void> TidaNexusTable::HoldReadSnapshot()
{
    if (!FCursor)
        return nullptr;
    return std::make_shared<TEngineReadSnapshot>(FCursor->Database());
}

// The bookmark is emptied first, so a failure never leaves an earlier one in the caller's hands.
// Land makes it point to the record the caller regards as current.
bool TidaNexusTable::GetBookmark(QByteArray& Bookmark)
{
    Bookmark.clear();
    if (!FCursor || FCursor->BookmarkSize() < 1)
        return false;
    Land();
    return FCursor->GetBookmark(Bookmark) == nxOK;
}

bool TidaNexusTable::SetToBookmark(const QByteArray& Bookmark)
{
    if (!FCursor || FCursor->SetToBookmark(Bookmark) != nxOK)
        return false;
    FStatusPos.Adjusted = true;
    TnxValues row;
    // Reads the record, without blobs, merely to learn whether the bookmark still leads to one;
    // the values are dropped.
    return FCursor->RecordGet(row, false) == nxOK;
}

// Limits the table to the keys from Rec1 to Rec2. A null record leaves its side open, so Rec1 with
// key 10 and no Rec2 gives everything from 10 on, and two nulls lift the range. Both callers check
// that the table is open, because FCursor is used here without a test.
bool TidaNexusTable::ApplyRange(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2)
{
    FLastError = TIdaError();
    if (!Rec1 && !Rec2) {
        FCursor->ResetRange();
        FActiveRange = false;
        return true;
    }
    TnxValues lo, hi;
    if (Rec1)
        IdaToEngine(Rec1, lo, false);
    if (Rec2)
        IdaToEngine(Rec2, hi, false);
    TnxResult r = FCursor->SetRange(Rec1 ? &lo : nullptr, FieldCount1, Rec2 ? &hi : nullptr, FieldCount2);
    if (r != nxOK)
        return Fail(idaError, r);
    FActiveRange = true;
    // The old position may lie outside the new range, so reading starts afresh, and an end met
    // before no longer counts.
    FStatusPos = {false, rdForward};
    FReadRecsStop = false;
    return CheckLastError();
}

bool TidaNexusTable::RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2)
{
    if (FActiveIndex.isEmpty())
        throw Exception(QStringLiteral("TidaNexusTable.Seek: no active index"));
    if (!CheckOpen())
        return false;
    return ApplyRange(Rec1, Rec2, FieldCount1, FieldCount2);
}

// An empty list leaves its side of the range open. The bounds may name different numbers of key
// fields, for instance one for the lower and two for the upper.
bool TidaNexusTable::RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2)
{
    const TidaIndexInfo* x = FActiveIndex.isEmpty() ? nullptr : FindIndexInfo(FActiveIndex);
    if (!x)
        throw Exception(QStringLiteral("TidaNexusTable.RangeApplyF: no active index"));
    if (!CheckOpen())
        return false;
    QByteArray r1(GetRecordSize(), '\0'), r2(GetRecordSize(), '\0');
    if (!Fields1.isEmpty())
        SetKeyFields(r1.data(), Fields1, *x);
    if (!Fields2.isEmpty())
        SetKeyFields(r2.data(), Fields2, *x);
    bool ok = ApplyRange(Fields1.isEmpty() ? nullptr : r1.constData(), Fields2.isEmpty() ? nullptr : r2.constData(),
                         static_cast<int>(Fields1.size()), static_cast<int>(Fields2.size()));
    // Frees the strings of both keys once the engine has its own values. A record that was never
    // filled is all zeros and has nothing to free.
    RecordNullDynFields(r1.data());
    RecordNullDynFields(r2.data());
    return ok;
}

// Can be called on a closed table, where it just resets the state kept here.
void TidaNexusTable::RangeClear()
{
    FLastError = TIdaError();
    if (FCursor)
        FCursor->ResetRange();
    FActiveRange = false;
    FStatusPos = {false, rdForward};
}

// Sets a filter under a name, replacing one of the same name; an empty Definition only removes it.
// The old filter goes first, so when the new condition is refused, no filter of that name is left.
bool TidaNexusTable::FilterApply(const QString& Name, const QString& Definition)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    if (const TidaFilterInfo* f = FindFilterInfo(Name)) {
        if (FCursor->RemoveFilter(f->FilterID) != nxOK)
            return Fail(idaError, nxeInvalidParameter);
        // The entry is dropped only after the engine has let its filter go, so the list does not
        // lose the id of a filter still in force.
        FilterInfoDelete(Name);
    }
    if (Definition.isEmpty())
        return CheckLastError();
    quint32 id = 0;
    // The engine translates the dialect's condition itself.
    TnxResult r = FCursor->AddFilter(Definition, id);
    if (r != nxOK)
        return EngineAnswer(r);
    // The engine knows the filter by its number and callers know it by name; this entry ties the
    // two together for a later replacement or removal.
    TidaFilterInfo info;
    info.Name = Name;
    info.FilterID = id;
    info.Definition = Definition;
    FilterInfoAdd(info);
    // The record the cursor stood on may not pass the new condition, so the position no longer
    // counts as being on a record.
    FStatusPos = {false, rdForward};
    return CheckLastError();
}

// The base class looks the name up and keeps the list of filters; the function given to it does
// the engine's part for the number found.
bool TidaNexusTable::FilterRemove(const QString& Name)
{
    if (!CheckOpen())
        return false;
    return FilterRemoveBy(Name,
                          [this](uint32_t FilterID) { return EngineResultError(FCursor->RemoveFilter(FilterID)); });
}
