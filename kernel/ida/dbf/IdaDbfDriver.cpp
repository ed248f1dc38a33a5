/*
 * Serves a folder of dBase files through the driver interface of sessions, databases and tables. A
 * session maps upper-case database names to folders, a database turns table names into paths in
 * its folder and creates or removes files there, and a table drives one TDbfFile cursor. Reads go
 * straight from the cursor to GetTrueValue, while writes are collected field by field in FRecValue
 * and reach the file only with RecordAdd or RecordModify. Moving or reading a record drops values
 * collected before, so a caller positions first, then sets values, then writes. Exceptions of
 * TDbfFile are mostly turned into FLastError and a false result, and operations that dBase files
 * do not get here answer idaNotSupported.
 */
#include "kernel/ida/dbf/IdaDbfDriver.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/ida/IdaRecord.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

const QString DbfTypeNotSupportedText = QStringLiteral("Datový typ %s není podporován");
const QString DbfNoIndexText = QStringLiteral("práce s indexy není podporována");

namespace {

// At most this many fields take values for one write.
constexpr int MaxValueField = 255;

// "LanguageId=Ascii" (and "LanguageId=Latin2" where asked), either side
// without regard to case.
bool isLanguageParam(const QString& Params, const QString& Value)
{
    // The text must split into exactly two parts: "LanguageId=Ascii" gives "LanguageId" and
    // "Ascii" and matches. A text with a second "=" gives three parts and does not match, and
    // blanks are not trimmed, so "LanguageId = Ascii" fails too.
    const QStringList parts = Params.split(u'=');
    return parts.size() == 2 && parts[0].compare(QStringLiteral("LanguageId"), Qt::CaseInsensitive) == 0
           && parts[1].compare(Value, Qt::CaseInsensitive) == 0;
}

// Replaces the last suffix, whatever it is, with ".dbf": "roads.shp" has the suffix "shp", so
// left(9 - 3 - 1) keeps "roads" and the result is "roads.dbf". A name without a suffix just gets
// ".dbf" added. A dot inside a table name therefore counts as the start of a suffix, and "plan.2"
// becomes "plan.dbf".
QString fileNameOf(const QString& Name)
{
    const QFileInfo fi(Name);
    const QString suffix = fi.suffix();
    return (suffix.isEmpty() ? Name : Name.left(Name.size() - suffix.size() - 1)) + QStringLiteral(".dbf");
}

} // namespace

// Chooses the field kind for a new file. A type not listed returns false and leaves Out as it was;
// TableCreate makes an error of that. Several types share one kind, so the way back through
// IdaFieldTypeOfDbf can give another type: idaByte is stored as Word and comes back as idaWord16.
bool DbfFieldTypeOf(TidaFieldType Type, TDbfFieldType& Out)
{
    switch (Type) {
    case idaBoolean: Out = TDbfFieldType::Boolean; return true;
    case idaByte:
    case idaWord16: Out = TDbfFieldType::Word; return true;
    case idaWord32:
    case idaInt64: Out = TDbfFieldType::Largeint; return true;
    case idaInt8:
    case idaInt16: Out = TDbfFieldType::Smallint; return true;
    case idaInt32: Out = TDbfFieldType::Integer; return true;
    case idaSingle:
    case idaDouble:
    case idaExtended: Out = TDbfFieldType::Float; return true;
    case idaDate: Out = TDbfFieldType::Date; return true;
    case idaTime:
    case idaDateTime: Out = TDbfFieldType::DateTime; return true;
    case idaUniString:
    case idaAnsiString: Out = TDbfFieldType::WideString; return true;
    case idaAnsiText:
    case idaUnused3: Out = TDbfFieldType::Memo; return true;
    case idaUnused2: Out = TDbfFieldType::String; return true;
    default: return false;
    }
}

// Gives the type to use when only the file is known. Unknown maps to idaUnknown, and the table
// constructor leaves such a field out.
TidaFieldType IdaFieldTypeOfDbf(TDbfFieldType Type)
{
    switch (Type) {
    case TDbfFieldType::String:
    case TDbfFieldType::WideString: return idaAnsiString;
    case TDbfFieldType::Smallint: return idaInt16;
    case TDbfFieldType::Integer: return idaInt32;
    case TDbfFieldType::Word: return idaWord16;
    case TDbfFieldType::Largeint: return idaInt64;
    case TDbfFieldType::Boolean: return idaBoolean;
    case TDbfFieldType::Float: return idaDouble;
    case TDbfFieldType::Date: return idaDate;
    case TDbfFieldType::DateTime: return idaDateTime;
    case TDbfFieldType::Memo: return idaAnsiText;
    case TDbfFieldType::Unknown: break;
    }
    return idaUnknown;
}

// A table name is joined to the database folder, so it may hold no path separator, no absolute
// path and no "..". The ".." test looks at the whole text, which also refuses a name such as
// "a..b". Control characters are refused as well.
bool DbfValidTableName(const QString& Name)
{
    if (Name.trimmed().isEmpty() || Name.contains(u'/') || Name.contains(u'\\')
        || Name.contains(QStringLiteral("..")) || QDir::isAbsolutePath(Name))
        return false;
    for (const QChar c : Name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// ---- session -------------------------------------------------------------------

TidaDBFSession::TidaDBFSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                               const QString& Host, uint16_t Port, const QString& User,
                               const QString& Password, const QString& TablePassword, const QString& Params)
    : TidaSession(Mgr, Name, ConnectionType, Host, Port, User, Password, TablePassword, Params)
{
    FType = stDBF;
}

void TidaDBFSession::RegisterDriver()
{
    TidaSession::Register<TidaDBFSession>(stDBF);
    // Tables that the program asks for as the desktop engine's dBase tables
    // (a shapefile's attributes) are served by this driver too.
    TidaSession::Register<TidaDBFSession>(stBDE);
}

TidaConnectionTypes TidaDBFSession::GetConnectionTypes()
{
    // Files of a folder: the connection is not used.
    return {ctTCP, ctNamedPipe, ctLocalCOM, ctLocalServer, ctSharedMemory};
}

// Registers a name for an existing folder, which is the first parameter; nothing is created on
// disk. Names are compared in upper case, so "Maps" and "MAPS" are the same database and the
// second registration fails with idaDbInvalidName.
bool TidaDBFSession::DatabaseCreate(const QString& Name, const QVariantList& Params)
{
    FLastError = TIdaError();
    if (Params.isEmpty())
        FLastError = TIdaError(idaError);
    else {
        const QString path = Params[0].toString();
        if (path.isEmpty() || !QFileInfo(path).isDir())
            FLastError = TIdaError(idaConnInvalidParams, 0, path);
        else if (FDbList.count(AnsiUpperCase(Name)))
            FLastError = TIdaError(idaDbInvalidName, 0, Name);
        else
            FDbList[AnsiUpperCase(Name)] = path;
    }
    return FLastError.Number == idaNone;
}

// Only forgets the name; the folder and its files stay. A name that was never registered also
// gives true.
bool TidaDBFSession::DatabaseDelete(const QString& Name)
{
    FDbList.erase(AnsiUpperCase(Name));
    return true;
}

void TidaDBFSession::DatabaseList(QStringList& List)
{
    List.clear();
    for (const auto& [name, path] : FDbList)
        List.append(name);
}

bool TidaDBFSession::DatabaseExists(const QString& Name)
{
    return FDbList.count(AnsiUpperCase(Name)) > 0;
}

// Hands out the folder as one line "Path=...", the form in which the TidaDBFDatabase constructor
// reads it back. An unknown name leaves the list empty.
void TidaDBFSession::DatabaseInfo(const QString& Name, QStringList& Info)
{
    Info.clear();
    const auto it = FDbList.find(AnsiUpperCase(Name));
    if (it != FDbList.end())
        Info.append(QStringLiteral("Path=") + it->second);
}

bool TidaDBFSession::ValidTableName(const QString& TableName)
{
    return DbfValidTableName(TableName);
}

bool TidaDBFSession::ProcessRequest(uint32_t, uint32_t, const void*, uint32_t, IStreamPtr&, TIdaError& Error)
{
    Error = TIdaError(idaNotSupported);
    return false;
}

IidaDatabasePtr TidaDBFSession::NewDatabase(const IidaSessionPtr& Session, const QString& Name)
{
    return std::make_shared<TidaDBFDatabase>(Session, Name);
}

// ---- database ------------------------------------------------------------------

TidaDBFDatabase::TidaDBFDatabase(const IidaSessionPtr& Session, const QString& Name) : TidaDatabase(Session, Name)
{
    // A folder that was never registered is its own name.
    if (!Session->DatabaseExists(Name) && QFileInfo(Name).isDir()
        && !Session->DatabaseCreate(Name, QVariantList{Name}))
        throw EidaException(idaDbUnknown, 0, Name);
    // Reached with an unregistered name only when it is no folder either, since a folder has just
    // been registered under its own name.
    if (!Session->DatabaseExists(Name))
        throw EidaException(idaDbUnknown, 0, Name);
    // The folder is taken from the session and not from the name, because the two may differ in
    // letter case: the folder "/data/Maps" is registered under "/DATA/MAPS", but its "Path=" line
    // keeps the spelling that a case-sensitive file system needs.
    QStringList info;
    Session->DatabaseInfo(Name, info);
    FDbName = AnsiUpperCase(Name);
    // The prefix "Path=" has five characters, hence mid(5).
    for (const QString& line : info)
        if (line.startsWith(QStringLiteral("Path=")))
            FDbPath = line.mid(5);
}

// Finds the file of a table whichever way its extension is written. The lower-case ".dbf" wins;
// only when it is missing is ".DBF" tried, so "roads" can lead to "roads.DBF". If neither exists
// the lower-case path comes back, so the result does not prove that a file is there. The letter
// case of the base name is left alone.
QString TidaDBFDatabase::TablePath(const QString& Name) const
{
    const QDir dir(FDbPath);
    const QString file = fileNameOf(Name);
    const QString path = dir.filePath(file);
    if (!QFileInfo::exists(path)) {
        const QString upper = dir.filePath(file.left(file.size() - 4) + QStringLiteral(".DBF"));
        if (QFileInfo::exists(upper))
            return upper;
    }
    return path;
}

// Returns false so that an unsupported method can answer with a single return statement.
bool TidaDBFDatabase::notSupported()
{
    FLastError = TIdaError(idaNotSupported);
    return false;
}

bool TidaDBFDatabase::checkName(const QString& Name)
{
    if (DbfValidTableName(Name))
        return true;
    FLastError = TIdaError(idaTblInvalidName, 0, Name);
    return false;
}

bool TidaDBFDatabase::TableCreate(const QString& Name, const QString&, const TidaFields& Fields, const TidaIndices&,
                                  const TidaTableInfo&, bool CanOverwrite, const QString& Params)
{
    FLastError = TIdaError();
    if (!checkName(Name))
        return false;
    if (TableExists(Name) && !CanOverwrite) {
        FLastError = TIdaError(idaTblCreate, 0, Name);
        return false;
    }
    try {
        QVector<TDbfFieldDef> defs;
        for (const TidaField& f : Fields) {
            // A calculated field has no column in the file. The table constructor leaves these out
            // as well, so that its matching by position holds.
            if (f.Mode == fmCalculated)
                continue;
            TDbfFieldDef def;
            // The field types are all checked before any file is touched, so a type that dBase
            // cannot hold leaves an existing table as it was. The exception ends in the catch
            // below and becomes FLastError.
            if (!DbfFieldTypeOf(f.DataType, def.Type))
                throw EidaException(idaTblInvalidFieldDef, 0, Format(DbfTypeNotSupportedText, {FieldTypeName(f.DataType)}));
            def.Name = f.Name;
            def.Size = f.DataSize;
            defs.append(def);
        }
        // Only an explicit "LanguageId=Ascii" selects the ANSI byte; empty or other parameters
        // give Latin2.
        const int language = isLanguageParam(Params, QStringLiteral("Ascii")) ? DbfLanguageAscii : DbfLanguageLatin2;
        const QString path = QDir(FDbPath).filePath(fileNameOf(Name));
        // The new file always gets the extension ".dbf". When the table exists only as
        // "ROADS.DBF", Create would not overwrite it on a case-sensitive file system and both
        // would stand side by side, so the old one is removed first. When the paths are equal,
        // Create overwrites the file itself.
        if (const QString old = TablePath(Name); old != path)
            TDbfFile::Remove(old);
        TDbfFile::Create(path, defs, language);
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
    }
    return FLastError.Number == idaNone;
}

bool TidaDBFDatabase::TableRestructure(const QString&, const QString&, const TidaFields&, const TidaIndices&,
                                       TVersion, const QString&)
{
    return notSupported();
}

bool TidaDBFDatabase::TableDelete(const QString& Name)
{
    FLastError = TIdaError();
    if (!checkName(Name) || !TableExists(Name))
        return false;
    return TDbfFile::Remove(TablePath(Name));
}

bool TidaDBFDatabase::TablePack(const QString&, const QString&) { return notSupported(); }

bool TidaDBFDatabase::TableEmpty(const QString& Name, const QString&)
{
    FLastError = TIdaError();
    if (!checkName(Name))
        return false;
    try {
        TDbfFile file;
        // Opened for writing and exclusively, so the open fails while another holds the file lock
        // and the records are not removed under its hands.
        file.Open(TablePath(Name), false, true);
        file.Empty();
        file.Close();
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
    }
    return FLastError.Number == idaNone;
}

void TidaDBFDatabase::TableList(QStringList& List)
{
    // QDir matches name filters without regard to case here, so "ROADS.DBF" is listed too. The
    // names keep their extension, which the other methods accept because fileNameOf replaces it.
    List = QDir(FDbPath).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
}

// A folder that happens to carry the name does not count as a table.
bool TidaDBFDatabase::TableExists(const QString& Name)
{
    return DbfValidTableName(Name) && QFileInfo(TablePath(Name)).isFile();
}

bool TidaDBFDatabase::TableRename(const QString&, const QString&) { return notSupported(); }

bool TidaDBFDatabase::TableChangePassword(const QString&, const QString&, const QString&) { return notSupported(); }

bool TidaDBFDatabase::TransactionStart(bool) { return notSupported(); }

bool TidaDBFDatabase::TransactionCommit() { return notSupported(); }

void TidaDBFDatabase::TransactionRollback() { notSupported(); }

bool TidaDBFDatabase::TransactionInProgress() { return notSupported(); }

bool TidaDBFDatabase::TableInfo(const QString&, const QString&, TidaTableInfo&) { return notSupported(); }

bool TidaDBFDatabase::TableParams(const QString&, const QString&, QString&) { return notSupported(); }

IidaTablePtr TidaDBFDatabase::NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                                       const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                                       TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                                       const TidaBeforeRestructureProcedure& BeforeRestructure)
{
    return std::make_shared<TidaDBFTable>(Self(), Name, Password, Fields, Indices, TableInfo, OpenOptions,
                                          StoredProc, BeforeRestructure);
}

IidaQueryPtr TidaDBFDatabase::NewQuery(const QString&, const QString&, int)
{
    throw EidaException(idaNotSupported);
}

// ---- table -----------------------------------------------------------------------

TidaDBFTable::TidaDBFTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                           const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                           TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                           const TidaBeforeRestructureProcedure&)
    : TidaTable(Database, Name, Password, StoredProc)
{
    // The constructor needs TablePath, which belongs to this driver's database class, so a
    // database of another driver is refused.
    auto* db = dynamic_cast<TidaDBFDatabase*>(Database.get());
    if (!db)
        throw EidaException(idaTblOpened, 0, Name);
    if (!DbfValidTableName(Name))
        throw EidaException(idaTblInvalidName, 0, Name);
    const bool readOnly = OpenOptions.Contains(ooReadOnly);
    // A temporary table is opened exclusively as well, because its file is deleted when the object
    // goes away.
    const bool exclusive = OpenOptions.Contains(ooExclusive) || OpenOptions.Contains(ooTemporary);
    if (readOnly)
        FStateOptions.Include(soReadOnly);
    if (exclusive)
        FStateOptions.Include(soExclusive);
    if (OpenOptions.Contains(ooTemporary))
        FStateOptions.Include(soTemporary);
    try {
        FTable.Open(db->TablePath(Name), readOnly, exclusive);
    } catch (const std::exception& e) {
        // A file that is there but does not open, for instance because another holds it, is
        // reported and never replaced by a new one. Only a missing file goes on to be created.
        if (db->TableExists(Name))
            throw EidaException(idaTblOpened, 0, QString::fromUtf8(e.what()));
        // A missing file is created, whatever the options say.
        QString params;
        // The comment of the table info is passed on only when it is exactly a language request.
        // Any other comment leaves the parameters empty, and TableCreate then picks Latin2.
        if (isLanguageParam(TableInfo.Comment, QStringLiteral("Latin2"))
            || isLanguageParam(TableInfo.Comment, QStringLiteral("Ascii")))
            params = TableInfo.Comment;
        // ooCanCreate serves as the permission to overwrite. It matters only if the file has
        // appeared since the failed open: without the option TableCreate then refuses it.
        if (!db->TableCreate(fileNameOf(Name), QString(), Fields, Indices, TableInfo,
                             OpenOptions.Contains(ooCanCreate), params))
            throw EidaException(idaTblCreate, 0, db->GetLastError().Info);
        try {
            FTable.Open(db->TablePath(Name), readOnly, exclusive);
        } catch (const std::exception& again) {
            throw EidaException(idaTblOpened, 0, QString::fromUtf8(again.what()));
        }
    }
    // The caller's definitions without the calculated ones, so that the position in this list can
    // be compared with the position among the file's fields.
    TidaFields given;
    for (const TidaField& f : Fields)
        if (f.Mode != fmCalculated)
            given.append(f);
    TidaFields fields;
    QVector<int> fileField;
    for (int i = 0; i < FTable.FieldCount(); ++i) {
        const TDbfFieldInfo& fi = FTable.Field(i);
        const TidaFieldType mapped = IdaFieldTypeOfDbf(fi.Type);
        // A skipped field shifts the numbers after it, which is why fileField is kept. With file
        // fields 0, 1 and 2, where 1 is unknown, the table has two fields and fileField holds 0
        // and 2, so table field 1 reads file field 2.
        if (mapped == idaUnknown)
            continue;
        const int pos = int(fields.size());
        // The caller's type wins, matched by position and not by name, since the file cannot keep
        // every type: a field created as idaByte would otherwise come back as idaWord16. The
        // definitions must therefore be in the order of the file. Fields beyond the given ones
        // take the type found in the file.
        const TidaFieldType type = pos < given.size() ? given[pos].DataType : mapped;
        fields.append(TidaField::Make(fi.Name, QString(), type, uint16_t(fi.Width), fmData, fi.Name));
        fileField.append(i);
    }
    SetDefinitions(fields, {});
    for (int i = 0; i < FFields.size(); ++i) {
        const TDbfFieldInfo& fi = FTable.Field(fileField[i]);
        // GetTrueValue and write reach the file through PhyIndex; using the table's own field
        // number there would hit the wrong column after a skipped field.
        FFields[i].PhyIndex = fileField[i];
        FFields[i].PhyOffset = fi.Offset;
        FFields[i].PhySize = fi.Width;
        FHasBlobs = FHasBlobs || IdaIsBlobType(FFields[i].Def.DataType) || FFields[i].Def.DataType == idaAnsiText;
    }
    // GetRecord copies RecordSize bytes into this buffer, so it can be sized only after the file
    // is open and must not be smaller than that.
    FRecBuf = QByteArray(2 * FTable.RecordSize(), '\0');
}

// Closes the table and deletes the file of a temporary one. The state, the database and the name
// are copied first so that they do not depend on what Close leaves, and the deletion comes after
// Close so that the file is no longer held open. Exceptions end here, because one leaving a
// destructor would terminate the program.
TidaDBFTable::~TidaDBFTable()
{
    const bool temporary = FStateOptions.Contains(soTemporary);
    const IidaDatabasePtr db = FDatabase;
    const QString name = FName;
    try {
        Close();
        if (temporary && db)
            db->TableDelete(name);
    } catch (...) {
    }
}

void TidaDBFTable::Close()
{
    // Makes a second call harmless: the destructor calls Close even when the owner already has.
    if (IsClosed())
        return;
    TidaTable::Close();
    FTable.Close();
}

bool TidaDBFTable::notSupported()
{
    return SetError(TIdaError(idaNotSupported));
}

int TidaDBFTable::GetRecordCount()
{
    try {
        // Counts the records that are not deleted and pass the filter, not all the records in the
        // file. A closed table and a failure both give 0; the failure also sets FLastError.
        return FTable.Active() ? FTable.RecordCount() : 0;
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
        return 0;
    }
}

// The size of a whole record, although the cursor's own bookmark has only 4 bytes; GetBookmark
// fills up the difference.
int TidaDBFTable::GetBookmarkSize() { return FTable.Active() ? FTable.RecordSize() : 0; }

TidaTableInfo TidaDBFTable::GetTableInfo()
{
    TidaTableInfo info;
    info.RecordSize = FTable.RecordSize();
    return info;
}

bool TidaDBFTable::SetTableInfo(const TidaTableInfo&) { return notSupported(); }

QString TidaDBFTable::GetTableParams()
{
    notSupported();
    return QString();
}

void TidaDBFTable::SetActiveIndex(const QString&)
{
    FActiveIndex.clear();
    SetError(TIdaError(idaTblNoIndex, 0, DbfNoIndexText));
}

void TidaDBFTable::SetTimeout(int) { notSupported(); }

// The common frame of the cursor moves. Move runs on an open table with a cleared error and may
// set FLastError itself, as Next does at the end; CheckLastError then makes the result. For an
// exception, Failure idaNone keeps the error of the exception, while any other number replaces it
// and drops its text.
template <class F>
bool TidaDBFTable::move(F Move, TidaErrorNumber Failure)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    // Values collected for the former record must not be written to the one the cursor reaches
    // now.
    FRecValue.clear();
    try {
        Move();
    } catch (...) {
        FLastError = Failure == idaNone ? CurrentExceptionToIdaError() : TIdaError(Failure);
    }
    return CheckLastError();
}

bool TidaDBFTable::First()
{
    return move([this] { FTable.First(); }, idaNone);
}

bool TidaDBFTable::Last()
{
    return move([this] { FTable.Last(); }, idaNone);
}

bool TidaDBFTable::Next()
{
    return move(
        [this] {
            // Stepping past the last record counts as a failure with idaTblEof, so a loop can run
            // while Next returns true. The cursor has moved to the end all the same.
            FTable.Next();
            if (FTable.Eof())
                FLastError = TIdaError(idaTblEof);
        },
        idaDbUnknown);
}

bool TidaDBFTable::Prior()
{
    return move(
        [this] {
            FTable.Prior();
            if (FTable.Bof())
                FLastError = TIdaError(idaTblBof);
        },
        idaDbUnknown);
}

bool TidaDBFTable::Move(int Count)
{
    // Unlike Next and Prior this does not look at Eof or Bof, so reaching an end sets no error
    // here.
    return move([this, Count] { FTable.MoveBy(Count); }, idaError);
}

bool TidaDBFTable::Seek(const void*, bool, int, TidaTableReadingDirection) { return notSupported(); }

bool TidaDBFTable::SeekF(const QVariantList&, bool) { return notSupported(); }

bool TidaDBFTable::RecordFind(void*, bool, int) { return notSupported(); }

bool TidaDBFTable::RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs)
{
    return SeekF(Fields, true) && RecordRead(Rec, WithBlobs);
}

bool TidaDBFTable::RecordRead(void* Rec, bool)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    try {
        // The end of the file and a cursor without a record both give idaTblNoRecord. A successful
        // read also drops the values collected for a write, so SetValue has to come after
        // RecordRead.
        if (!FTable.Eof() && FTable.GetRecord(FRecBuf.data())) {
            FRecValue.clear();
            // The caller's record gets the values too, for code that reads
            // records of any driver from their memory.
            if (Rec)
                for (int i = 0; i < FFields.size(); ++i) {
                    try {
                        // The qualified call is essential: it puts the value into the memory of
                        // Rec. This class's own SetValue would instead collect it in FRecValue as
                        // a value waiting to be written.
                        TidaDataSource::SetValue(Rec, i, GetTrueValue(Rec, i));
                    } catch (...) {
                        // A value the record cannot hold leaves its field empty.
                        RecordNullField(Rec, i);
                    }
                }
        } else
            FLastError = TIdaError(idaTblNoRecord);
    } catch (...) {
        // Whatever went wrong, the caller sees idaTblNoRecord; the text of the real cause is kept
        // in Info.
        FLastError = TIdaError(idaTblNoRecord, 0, CurrentExceptionToIdaError().Info);
    }
    return CheckLastError();
}

bool TidaDBFTable::RecordReadBlobs(void*, const QStringList&) { return notSupported(); }

bool TidaDBFTable::RecordsRead(void*, int, int& RecRead, bool, TidaTableReadingDirection)
{
    RecRead = 0;
    return notSupported();
}

bool TidaDBFTable::GetBookmark(QByteArray& Bookmark)
{
    // The read makes sure that there is a current record to mark. Like any successful read it
    // drops values collected for a write.
    if (!RecordRead(nullptr, false))
        return false;
    Bookmark = FTable.Bookmark();
    // Zero bytes bring the bookmark up to GetBookmarkSize: with records of 40 bytes, 36 are added
    // to the 4 of the cursor. The max keeps the count from going negative when a record is shorter
    // than 4 bytes.
    Bookmark.append(QByteArray(std::max(0, GetBookmarkSize() - int(Bookmark.size())), '\0'));
    return true;
}

bool TidaDBFTable::SetToBookmark(const QByteArray& Bookmark)
{
    return move([this, &Bookmark] { FTable.GotoBookmark(Bookmark); }, idaNone);
}

bool TidaDBFTable::RangeApply(const void*, const void*, int, int) { return notSupported(); }

bool TidaDBFTable::RangeApplyF(const QVariantList&, const QVariantList&) { return notSupported(); }

void TidaDBFTable::RangeClear() { FActiveRange = false; }

bool TidaDBFTable::FilterApply(const QString& Name, const QString& Definition)
{
    // An empty definition does not remove the filter; FilterRemove does that.
    if (!CheckOpen() || Definition.isEmpty())
        return false;
    FLastError = TIdaError();
    try {
        // The text is parsed before the filter is switched on. If it cannot be read, the exception
        // skips the lines below and the entry in FFilters stays as it was. The argument true makes
        // comparisons ignore case.
        FTable.SetFilter(Definition, true);
        FTable.SetFiltered(true);
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
        return CheckLastError();
    }
    // One filter at a time: a new one takes the place of the one before.
    FFilters.clear();
    FilterInfoAdd(TidaFilterInfo{Name, 1, Definition});
    FRecValue.clear();
    return true;
}

// The name is ignored, since at most one filter is in force. On a closed table only the list is
// cleared, and the result is still true.
bool TidaDBFTable::FilterRemove(const QString&)
{
    if (FTable.Active()) {
        FTable.SetFilter(QString(), true);
        FTable.SetFiltered(false);
    }
    FFilters.clear();
    return true;
}

// Reads the field from the cursor's current record, not from the memory of the record passed in,
// and converts it to the type the table declares, which may differ from the file's. An empty
// field, a field number out of range, a closed table and a failed read all give an invalid
// QVariant, so a caller cannot tell them apart.
QVariant TidaDBFTable::GetTrueValue(const void*, int Field)
{
    if (Field < 0 || Field >= FFields.size() || !FTable.Active())
        return QVariant();
    QVariant v;
    try {
        v = FTable.Value(FFields[Field].PhyIndex);
    } catch (...) {
        return QVariant();
    }
    if (!v.isValid())
        return v;
    switch (FFields[Field].Def.DataType) {
    case idaBoolean: return v.toBool();
    case idaByte:
    case idaWord16:
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32: {
        // These types come back as int where the value fits, else as qlonglong. A 32-bit unsigned
        // 3000000000 is above 2147483647 and stays a qlonglong, while 300 becomes an int.
        const qlonglong n = v.toLongLong();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        return n;
    }
    // Stays 64 bits wide even for small values, unlike the types above.
    case idaInt64: return v.toLongLong();
    case idaSingle:
    case idaDouble:
    case idaExtended:
    case idaDate:
    case idaTime:
    // Dates and times are passed on as the TDateTime number that the cursor delivers.
    case idaDateTime: return v.toDouble();
    case idaUniString:
    case idaUniText:
    case idaAnsiString:
    case idaAnsiText: return v.toString();
    default: return QVariant();
    }
}

// Collects one value for the next write; nothing goes to the file or to Rec. Field is the table's
// field number, and write translates it to the file's.
void TidaDBFTable::SetValue(void* Rec, int Field, const QVariant& Value)
{
    if (Field < 0 || Field >= FFields.size() || Field > MaxValueField)
        return;
    // A second value for a field is an error and does not replace the first. The collected values
    // go away with a write, a move, a successful read, or RecordNull on the record they belong to.
    if (FRecValue.count(Field))
        throw Exception(QStringLiteral("Duplicate key: a second value for the field ") + FFields[Field].Def.Name);
    // The first value decides which record the collected values belong to. The address is kept
    // only to be compared in RecordNull.
    if (FRecValue.empty())
        FRecOwner = Rec;
    FRecValue.emplace(Field, Value);
}

void TidaDBFTable::RecordNull(void* Rec) const
{
    // Clearing a record also drops the values collected for it. Clearing another record leaves
    // them, so a caller can prepare a second buffer meanwhile.
    if (Rec && Rec == FRecOwner) {
        FRecValue.clear();
        FRecOwner = nullptr;
    }
    TidaTable::RecordNull(Rec);
}

// Writes the collected values as a new record or into the current one. Any failure, including a
// call without values, becomes idaTblCannotWriteRecord with the cause in Info, and the collected
// values are gone afterwards in either case.
bool TidaDBFTable::write(bool Append)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    try {
        if (FRecValue.empty())
            throw Exception(QStringLiteral("no values to write"));
        if (Append)
            FTable.Append();
        else
            FTable.Edit();
        std::map<int, QVariant> values;
        // Takes the values out before they are used, so that the next record starts with none. The
        // map hands them over in ascending field order, whatever the order of the SetValue calls.
        values.swap(FRecValue);
        FRecOwner = nullptr;
        for (const auto& [field, value] : values)
            FTable.SetValue(FFields[field].PhyIndex, value);
        FTable.Post();
    } catch (...) {
        FLastError = TIdaError(idaTblCannotWriteRecord, 0, CurrentExceptionToIdaError().Info);
        // The failure may have come after Append or Edit had begun a pending record. Without
        // Cancel it would still be pending when the next write starts.
        if (FTable.Editing())
            FTable.Cancel();
        FRecValue.clear();
        FRecOwner = nullptr;
    }
    return CheckLastError();
}

bool TidaDBFTable::RecordAdd(const void*) { return write(true); }

bool TidaDBFTable::RecordsAdd(const void*, int) { return notSupported(); }

bool TidaDBFTable::RecordModify(const void*, bool) { return write(false); }

bool TidaDBFTable::RecordDelete()
{
    return move([this] { FTable.Delete(); }, idaError);
}

// With a filter in force only the records that pass it are deleted, one by one; without one the
// whole file is emptied in a single step. Values collected for a write are dropped first, even
// when the table turns out to be closed.
bool TidaDBFTable::Clear()
{
    FRecValue.clear();
    FRecOwner = nullptr;
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    if (FTable.Filtered()) {
        // A transaction where the database has one; a dBase folder has none,
        // and says so only in its last error.
        FDatabase->TransactionStart(false);
        bool ok = true;
        try {
            FTable.First();
            // RecordCount counts only what is left and still passes the filter, so three matching
            // records give 3, 2, 1 and then 0, which ends the loop. There is no Next here: the
            // loop relies on Delete leaving the cursor on a remaining record.
            while (FTable.RecordCount() > 0)
                FTable.Delete();
        } catch (...) {
            FLastError = CurrentExceptionToIdaError();
            ok = false;
        }
        if (ok)
            FDatabase->TransactionCommit();
        else
            FDatabase->TransactionRollback();
        return ok && CheckLastError();
    }
    try {
        FTable.Empty();
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
    }
    return CheckLastError();
}

void TidaDBFTable::TableStreamList(QStringList& List)
{
    List.clear();
    notSupported();
}

bool TidaDBFTable::TableStreamRead(const QString&, QIODevice&) { return notSupported(); }

bool TidaDBFTable::TableStreamWrite(const QString&, QIODevice&) { return notSupported(); }

bool TidaDBFTable::TableStreamDelete(const QString&) { return notSupported(); }

bool TidaDBFTable::TableLockAcquire()
{
    // A refused lock gives false without setting FLastError.
    FLocked = FTable.LockTable();
    return FLocked;
}

bool TidaDBFTable::TableLockRelease()
{
    try {
        FTable.UnlockTable();
    } catch (...) {
        return false;
    }
    // Cleared only after the unlock has succeeded; after an exception the table still counts as
    // locked by us.
    FLocked = false;
    return true;
}

TidaLockType TidaDBFTable::TableIsLocked()
{
    // Our own lock is answered from the flag without asking the file, because CanLock only tells
    // whether the lock is held elsewhere.
    if (FLocked)
        return ltYesByUs;
    return FTable.CanLock() ? ltNotAtAll : ltYesByAnother;
}

bool TidaDBFTable::TableChangePassword(const QString&) { return notSupported(); }

bool TidaDBFTable::RecordLockAcquire() { return notSupported(); }

bool TidaDBFTable::RecordLockRelease() { return notSupported(); }

TidaLockType TidaDBFTable::RecordIsLocked()
{
    notSupported();
    return ltNotAtAll;
}

bool TidaDBFTable::Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv)
{
    // Each field needs its value, so lists of different length are refused before the cursor or
    // the collected values change.
    if (!CheckOpen() || Fields.isEmpty() || Fields.size() != Values.size())
        return false;
    FRecValue.clear();
    try {
        // The cursor takes the opposite flag, hence the negation. A search over several fields
        // lets texts match by their beginning, one over a single field does not: "Br" finds "Brno"
        // when a second field is given, but not alone.
        const bool found = FTable.Locate(Fields, Values, !CaseSensitiv, Fields.size() > 1);
        FLastError = found ? TIdaError() : TIdaError(idaTblNoRecord);
        return found;
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
        return false;
    }
}
