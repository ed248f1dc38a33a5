/*
 * Gives exported elements a database linkage backed by dBase tables beside the design file.
 * SetMakeDbLink(true) has to succeed first, as it prepares the session, the folder database and
 * the catalogue. LinkObject then asks the application for a table name, opens or makes that table,
 * draws its next number and writes the object's record. One link table is open at a time, while
 * the number counters stay in memory so that objects may alternate between tables. Write failures
 * from any step end up in one stored first failure, which decides the result of Close.
 */
#include "kernel/exchange/dgn/DgnDbLink.h"

#include "kernel/base/Format.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString sessionName = QStringLiteral("BDE");
const QString ErrInit = QStringLiteral("Chyba inicializace IDA-%s (%s)!");
const QString ErrCatlog = QStringLiteral("Chyba založení MSCatlog !");

TidaField field(const char* Name, TidaFieldType Type, uint16_t Size)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, fmData, QString::fromLatin1(Name));
}

TidaIndex index(const char* Name)
{
    return TidaIndex::Make(QString::fromLatin1(Name), QString::fromLatin1(Name), QString::fromLatin1(Name), false,
                           false, false, false);
}

QString withDbf(const QString& Name)
{
    return Name + QStringLiteral(".DBF");
}

// Cuts the extension in either case, so "roads.dbf" gives "roads"; a name without it comes back
// unchanged.
QString withoutDbf(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive) ? Name.left(Name.size() - 4) : Name;
}

// Drops just the last suffix: "A.B.DBF" gives "A.B.dbf". The claims and the failure messages both
// build their paths with it.
QString fileNameOfTable(const QString& Name)
{
    return QFileInfo(Name).completeBaseName() + QStringLiteral(".dbf");
}

// The files of the dBase table Name in Folder: those there now whatever the
// case of their names (the driver replaces them), and the ones it makes.
QStringList tableFiles(const QString& Folder, const QString& Name)
{
    const QString base = QFileInfo(Name).completeBaseName();
    const QDir dir(Folder);
    QStringList files;
    // These three paths are listed even when no such file exists yet, so that newly made files are
    // covered too.
    files << dir.filePath(fileNameOfTable(Name));
    for (const char* ext : {"cpg", "dbt"})
        files << dir.filePath(base + QLatin1Char('.') + QLatin1String(ext));
    // The pattern also finds longer names: for ROADS it matches ROADS.OLD.DBF, whose complete base
    // name ROADS.OLD then fails the comparison. Paths already listed above are not added twice.
    for (const QFileInfo& f : dir.entryInfoList({base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        if (f.completeBaseName().compare(base, Qt::CaseInsensitive) == 0 &&
            QStringList{QStringLiteral("dbf"), QStringLiteral("cpg"), QStringLiteral("dbt")}.contains(
                f.suffix(), Qt::CaseInsensitive) &&
            !files.contains(f.absoluteFilePath()))
            files << f.absoluteFilePath();
    return files;
}

} // namespace

// Names stay within the 10 characters a dBase field name can hold. openLinkTable sets TABLENAME
// and ENTITYNUM by name, so a rename has to be made there as well.
TidaFields DgnMsCatlogFields()
{
    return {field("TABLENAME", idaAnsiString, 32), field("ENTITYNUM", idaWord32, 10),
            field("SCREENFORM", idaAnsiString, 64), field("REPORTTABL", idaAnsiString, 64),
            field("SQLREVIEW", idaAnsiString, 240), field("FENCEFILTE", idaAnsiString, 240),
            field("DASTABLE", idaAnsiString, 32), field("FORMTABLE", idaAnsiString, 64)};
}

TidaIndices DgnMsCatlogIndices()
{
    return {index("ENTITYNUM")};
}

// writeLinkRecord sets these fields by name, so both lists must change together. MSLINK holds the
// number that the element's linkage carries.
TidaFields DgnLinkTableFields()
{
    return {field("MSLINK", idaWord32, 10), field("MAPID", idaWord32, 10), field("GID", idaDouble, 14),
            field("KINDID", idaByte, 3),    field("LEVELID", idaWord16, 10), field("SPECID", idaInt32, 10),
            field("CISID", idaWord32, 10)};
}

TidaIndices DgnLinkTableIndices()
{
    return {index("MSLINK")};
}

// LinkObject puts the name straight into a file name in the design file's folder, so anything that
// could lead out of it is refused. The test for ".." applies anywhere in the name: "A.B" passes,
// "A..B" does not.
bool DgnPlainTableName(const QString& Name)
{
    if (Name.trimmed().isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name.contains(u':') ||
        Name.contains(QStringLiteral("..")) || QDir::isAbsolutePath(Name))
        return false;
    // The trimmed test above refuses only names made wholly of white space; this one catches a tab
    // or line break inside a name.
    for (const QChar c : Name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// SessionName may already be filled when opening fails, so callers must test the returned pointer
// and not the name.
std::shared_ptr<IidaSession> DgnDbfSession(const std::shared_ptr<IidaManager>& Ida, QString& SessionName)
{
    SessionName.clear();
    try {
        if (!Ida)
            return nullptr;
        // An existing session of the type is taken whatever its name; one is added only when the
        // search finds nothing.
        SessionName = Ida->SessionFindByType(stBDE);
        if (SessionName.isEmpty()) {
            TidaSessionConfig cfg;
            cfg.Name = sessionName;
            cfg.DBType = stBDE;
            cfg.ConnType = ctLocalServer;
            cfg.AutoStart = true;
            if (Ida->SessionExists(sessionName) || Ida->SessionAdd(cfg))
                SessionName = sessionName;
        }
        return SessionName.isEmpty() ? nullptr : Ida->SessionOpen(SessionName);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<IidaDatabase> DgnDbfFolderDatabase(const std::shared_ptr<IidaSession>& Session,
                                                   const QString& DbName, const QString& Folder)
{
    if (!Session)
        throw std::runtime_error("no session");
    // The old registration has to go before the create, since it may still point to the folder of
    // another export.
    if (Session->DatabaseExists(DbName) && !Session->DatabaseDelete(DbName))
        throw std::runtime_error("database not unregistered");
    if (!Session->DatabaseCreate(DbName, QVariantList{Folder}))
        throw std::runtime_error("database not created");
    const std::shared_ptr<IidaDatabase> db = Session->DatabaseOpen(DbName);
    if (!db)
        throw std::runtime_error("database not opened");
    return db;
}

// With no name given and a program file "geo.exe", the database prepared later is called TMP_geo.
tDgnDbLink::tDgnDbLink(std::shared_ptr<IidaManager> Ida, const QString& DgnFileName, const QString& ProgramName)
    : FIda(std::move(Ida)), FDgnFileName(DgnFileName), FProgramName(ProgramName)
{
    if (FProgramName.isEmpty())
        FProgramName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// An exception leaving a destructor would end the program, so it is swallowed. A write failure
// found here reaches nobody; a caller who needs the result calls Close beforehand.
tDgnDbLink::~tDgnDbLink()
{
    try {
        Close();
    } catch (...) {
    }
}

// Can be called again: closed tables are reset and skipped, and the stored failure gives the same
// answer. It belongs after the last LinkObject, because a new link table needs TblMsc for its
// catalogue row.
bool tDgnDbLink::Close()
{
    for (IidaTablePtr* t : {&TblDBF, &TblMsc})
        if (*t) {
            // The header with the record count goes out at the close.
            (*t)->Close();
            // Has to stand between the close, which can still cause a failure, and the reset,
            // which drops the table being asked.
            noteWriteFailure(*t);
            t->reset();
        }
    return FWriteFailedFile.isEmpty();
}

void tDgnDbLink::writeFailed(const QString& File, const QString& Cause)
{
    // An empty file name means no failure so far, so File must not be empty.
    if (FWriteFailedFile.isEmpty()) {
        FWriteFailedFile = File;
        FWriteFailure = Cause;
    }
}

// Returns true even when an earlier failure is already stored; writeFailed then leaves that one in
// place.
bool tDgnDbLink::noteWriteFailure(const IidaTablePtr& Table)
{
    const int error = DbfWriteErrno(Table);
    if (error == 0)
        return false;
    writeFailed(QDir(QFileInfo(FDgnFileName).absolutePath()).filePath(fileNameOfTable(Table->GetName())),
                WriteFailureText(error));
    return true;
}

bool tDgnDbLink::createTable(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices)
{
    const QString folder = QFileInfo(FDgnFileName).absolutePath();
    const QStringList files = tableFiles(folder, Name);
    if (OutputFiles)
        for (const QString& f : files)
            OutputFiles->Replacing(f);
    return FDatabase->TableCreate(Name, QString(), Fields, Indices, TidaTableInfo(), true, QString());
}

void tDgnDbLink::SetMakeDbLink(bool Value)
{
    if (!Value) {
        FMakeDbLink = false;
        return;
    }
    // Switching off keeps the tables and counters, so switching on again continues the numbering
    // and does not make the catalogue anew. After a failed prepare FPrepared is still false, and
    // the next call tries again.
    if (FMakeDbLink)
        return;
    if (FPrepared || prepare())
        FMakeDbLink = true;
}

bool tDgnDbLink::prepare()
{
    FErrMsg.clear();
    const std::shared_ptr<IidaSession> session = DgnDbfSession(FIda, BDESess);
    if (!session) {
        FErrMsg = Format(ErrInit, {sessionName, FIda ? FIda->GetLastErrorText() : QString()});
        return false;
    }
    FDbName = QStringLiteral("TMP_") + FProgramName;
    try {
        FDatabase = DgnDbfFolderDatabase(session, FDbName, QFileInfo(FDgnFileName).absolutePath());
        if (!createTable(DgnMsCatlogTable, DgnMsCatlogFields(), MakeIdxFile ? DgnMsCatlogIndices() : TidaIndices()))
            throw std::runtime_error("catalogue not created");
        TblMsc = FDatabase->TableOpen(DgnMsCatlogTable, QString(), {}, {}, TidaTableInfo(), {}, nullptr, nullptr);
        if (!TblMsc)
            throw std::runtime_error("catalogue not opened");
    } catch (const std::exception&) {
        // Both pointers are cleared so that no half-prepared state remains; LinkObject refuses to
        // work without FDatabase.
        FDatabase = nullptr;
        TblMsc = nullptr;
        FErrMsg = ErrCatlog;
        return false;
    }
    FTblNames.clear();
    FIdEntity = 0;
    FPrepared = true;
    return true;
}

// Makes Name the open link table in one of three ways: it is open already, it was made earlier and
// is reopened, or it is created and entered in the catalogue.
bool tDgnDbLink::openLinkTable(const IGrfObjectPtr& GrfObj, const QString& Name)
{
    // With the upper-case key, "Roads.dbf" and "ROADS.DBF" share one table and one counter.
    const QString key = Name.toUpper();
    if (TblDBF && TblDBF->GetName().compare(Name, Qt::CaseInsensitive) == 0)
        return true;
    try {
        // A table this export made goes on under the name it was made with,
        // whatever the case of the name asked for now.
        if (FTblNames.contains(key) && FDatabase->TableExists(FTblNames[key].first)) {
            if (TblDBF) {
                TblDBF->Close();
                // The outgoing table must be asked before TblDBF is overwritten, or its failed
                // write would go unnoticed.
                noteWriteFailure(TblDBF);
            }
            TblDBF = FDatabase->TableOpen(FTblNames[key].first, QString(), {}, {}, TidaTableInfo(), {}, nullptr,
                                          nullptr);
            return TblDBF != nullptr;
        }
        TidaFields fields = DgnLinkTableFields();
        // The structure follows the kind and level of the object that first names the table; later
        // objects reuse the table as it was made.
        if (AddStructTbl)
            AddStructTbl(fields, GrfObj->GetKind(), GrfObj->GetLevel(), withoutDbf(Name));
        if (TblDBF) {
            TblDBF->Close();
            noteWriteFailure(TblDBF);
        }
        TblDBF = nullptr;
        if (!createTable(Name, fields, MakeIdxFile ? DgnLinkTableIndices() : TidaIndices())) {
            // The folder holds the design file being made: a link table that
            // cannot be made beside it is a write that failed, not an object
            // left without its linkage.
            writeFailed(QDir(QFileInfo(FDgnFileName).absolutePath()).filePath(fileNameOfTable(Name)),
                        FDatabase->GetLastErrorText());
            return false;
        }
        TblDBF = FDatabase->TableOpen(Name, QString(), {}, {}, TidaTableInfo(), {}, nullptr, nullptr);
        if (!TblDBF)
            return false;
        // Entered only once the table is open, so after a failed open the next object goes through
        // the creation again.
        FTblNames[key] = {Name, 0};
        const uint16_t entity = EntityNum ? EntityNum(GrfObj, MSCatlog) : 0;
        // With MakeIdxFile, two tables sharing entity number 7 get one catalogue row, that of the
        // first; without it, each new table adds its own row.
        const bool listed =
            MakeIdxFile && TblMsc->Locate({QStringLiteral("ENTITYNUM")}, {QVariant(uint32_t(entity))}, false);
        if (!listed) {
            TidaRecordBuffer rec(TblMsc);
            rec.Set(QStringLiteral("TABLENAME"), withoutDbf(Name));
            rec.Set(QStringLiteral("ENTITYNUM"), uint32_t(entity));
            if (!TblMsc->RecordAdd(rec.Data()) && !noteWriteFailure(TblMsc))
                return true; // the table is there; the catalogue misses a row
        }
        return true;
    } catch (const std::exception&) {
        TblDBF = nullptr;
        return false;
    }
}

bool tDgnDbLink::writeLinkRecord(const IGrfObjectPtr& GrfObj, int32_t MsLink)
{
    try {
        TidaRecordBuffer rec(TblDBF);
        rec.Set(QStringLiteral("MSLINK"), uint32_t(MsLink));
        rec.Set(QStringLiteral("MAPID"), uint32_t(GetMapID ? GetMapID(GrfObj, MSCatlog) : 0));
        rec.Set(QStringLiteral("GID"), double(GrfObj->GetGid()));
        rec.Set(QStringLiteral("KINDID"), GrfObj->GetKind());
        rec.Set(QStringLiteral("LEVELID"), GrfObj->GetLevel());
        rec.Set(QStringLiteral("SPECID"), GrfObj->GetSpecif());
        rec.Set(QStringLiteral("CISID"), uint32_t(GrfObj->GetNumber()));
        // Runs after the standard fields are set and before the record is added, so the
        // application works on the same buffer that is stored.
        if (AddDbData)
            AddDbData(TblDBF, GrfObj, rec.Data());
        if (TblDBF->RecordAdd(rec.Data()))
            return true;
        noteWriteFailure(TblDBF);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// GetTblName is required, while the entity and map numbers fall back to 0 without their callbacks.
// A refused object leaves Param untouched and uses up no number.
bool tDgnDbLink::LinkObject(const IGrfObjectPtr& GrfObj, tDbLinkParam& Param)
{
    if (!FMakeDbLink || !GrfObj || !FDatabase || !GetTblName)
        return false;
    const QString name = GetTblName(GrfObj->GetKind(), GrfObj->GetLevel(), MSCatlog);
    if (name.isEmpty() || !DgnPlainTableName(name))
        return false;
    const QString table = withDbf(name);
    if (!openLinkTable(GrfObj, table) || !TblDBF)
        return false;
    // The counter of a table made in this file; a table the export did not
    // make counts on the export's own counter.
    int32_t msLink;
    const auto it = FTblNames.find(table.toUpper());
    // Counters start at 0 and are raised before use: two objects in ROADS and then one in RIVERS
    // get 1, 2 and 1.
    if (it != FTblNames.end())
        msLink = ++it->second;
    else
        msLink = ++FIdEntity;
    Param = tDbLinkParam();
    Param.MsTypEntit = 4;
    Param.MsFeature = 0;
    Param.EntNum = EntityNum ? EntityNum(GrfObj, MSCatlog) : 0;
    Param.MsLink = msLink;
    // An object on level 0 still takes a number but gets no record: if the second of three objects
    // is on level 0, the table holds MSLINK 1 and 3.
    if (GrfObj->GetLevel() != 0)
        writeLinkRecord(GrfObj, msLink);
    return true;
}
