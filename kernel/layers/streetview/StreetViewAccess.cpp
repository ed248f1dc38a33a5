/*
 * Defines the layout of a usage log table, appends rows to it and opens it for browsing. The
 * functions for fields, indices and table info are the single description that both ways of
 * opening share. TStreetViewAccessFile may create or restructure the table and writes the rows;
 * the opener goes through it first and then opens a plain data source for the browser. Both turn
 * stored values into shown ones with DecodeStreetViewAccessValue.
 */
#include "kernel/layers/streetview/StreetViewAccess.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/WizardDecode.h"

const QString cStreetViewAccessTable = QStringLiteral("StreetViewAccess");

namespace {

const QString cAppName = QStringLiteral("AppName");
const QString cUser = QStringLiteral("User");
const QString cDate = QStringLiteral("Date");
const QString cTime = QStringLiteral("Time");

// Sets the attributes that differ between the columns of this table and gives all the others one
// fixed value.
TWizardField Column(const QString& Name, TWizardDataType Type, int Width, TWizardAlignment Alignment,
                    TAgregationType Agregation)
{
    return TWizardField::Make(Name, Type, QString(), wvShow, QString(), false, QString(), Width, Alignment,
                              Agregation, 0, false, wfNone, false, QString());
}

IAscPtr RegistryAsc()
{
    return Map ? Map->GetAsc() : nullptr;
}

} // namespace

const TidaFields& StreetViewAccessFields()
{
    // Built on the first call and then returned by reference. The user is stored as a number; the
    // name appears only when a value is decoded for display.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make(cAppName, QString(), idaAnsiString, 100, fmData, QStringLiteral("Název aplikace")),
        TidaField::Make(cUser, QString(), idaWord32, 0, fmData, QStringLiteral("Uživatel")),
        TidaField::Make(cDate, QString(), idaDate, 0, fmData, QStringLiteral("Datum")),
        TidaField::Make(cTime, QString(), idaTime, 0, fmData, QStringLiteral("Čas")),
    });
    return f;
}

const TidaIndices& StreetViewAccessIndices()
{
    // Each index holds all four fields, so two rows collide only when they agree in all of them:
    // the same user at the same instant in another application is a separate row. The first index
    // leads with the application, the second with the user.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(cAppName, QStringLiteral("AppName;User;Date;Time"), QStringLiteral("Název aplikace"), true,
                        true, false, false),
        TidaIndex::Make(cUser, QStringLiteral("User;AppName;Date;Time"), QStringLiteral("Uživatel"), false, true,
                        false, false),
    });
    return i;
}

const TWizardFields& StreetViewAccessWizards()
{
    // The names must match those in StreetViewAccessFields, because decoding finds its column by
    // name. The user column alone has a type other than wtUnchanged.
    static const TWizardFields w = {
        Column(cAppName, wtUnchanged, 0, waDefault, agList),
        Column(cUser, wtUser, 100, waLeftJustify, agCase),
        Column(cDate, wtUnchanged, 0, waLeftJustify, agInterval),
        Column(cTime, wtUnchanged, 0, waLeftJustify, agInterval),
    };
    return w;
}

// Used only by the wrapper's Open; the browser's table is opened without these two options.
TidaTableOpenOptions StreetViewAccessOpenOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

TidaTableInfo StreetViewAccessTableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 0), 24, Owner, AppName);
}

QString StreetViewAccessDatabase()
{
    const IAscPtr asc = RegistryAsc();
    return asc ? asc->GetAppModuleProxy(amStreetView) : QString();
}

IStreetViewAccessLogPtr TStreetViewAccessFile::Open(TIdaError& Error)
{
    // Set in advance so that the early return below already carries its reason.
    Error = TIdaError(idaNotImplemented);
    // Must come first: the lines below use Map, the database manager and the server client without
    // testing them.
    if (!CheckMapInterfaces(QStringLiteral("TStreetViewAccessFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    std::shared_ptr<TStreetViewAccessFile> file = TIdaFile::Open<TStreetViewAccessFile>(
        ida->GetSession(ida->GetDefaultSession()), asc->GetAppModuleProxy(amStreetView), cStreetViewAccessTable,
        QString(), StreetViewAccessFields(), StreetViewAccessIndices(),
        StreetViewAccessTableInfo(asc->GetAppOwner(), asc->GetAppName()), StreetViewAccessOpenOptions(), Error);
    // The client is handed over after opening, and NewRecord takes the application name and the
    // time from it.
    if (file)
        file->FAsc = asc;
    return file;
}

TStreetViewAccessRec TStreetViewAccessFile::NewRecord() const
{
    TStreetViewAccessRec rec;
    const std::shared_ptr<ISysAdminMgr> sys = Map ? Map->GetSysAdmin() : nullptr;
    rec.AppName = FAsc ? FAsc->GetAppName() : QString();
    rec.User = sys ? sys->ActiveUser() : 0;
    // The server is asked once and the value is split, so date and time belong to the same
    // instant. Two calls around midnight could pair the old date with a time just after 00:00,
    // placing the row a day early. Without a client the time is 0 and the name empty, and without
    // the administration service the user is 0.
    const TDateTime now = FAsc ? FAsc->ServerTime() : 0;
    rec.Date = DateOf(now);
    rec.Time = TimeOf(now);
    return rec;
}

bool TStreetViewAccessFile::RecordAdd()
{
    // The same function that callers use for a preview fills the row, so the two cannot differ in
    // their rules.
    const TStreetViewAccessRec entry = NewRecord();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    rec.Set(cAppName, entry.AppName);
    rec.Set(cUser, QVariant::fromValue(entry.User));
    rec.Set(cDate, entry.Date);
    rec.Set(cTime, entry.Time);
    return FTable->RecordAdd(rec.Data());
}

void TStreetViewAccessFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName,
                                            QVariant& Value)
{
    (void)FieldIndex;
    // Without a record there is nothing to decode and Value stays as it came.
    if (Rec)
        DecodeStreetViewAccessValue(FieldName, Value);
}

void DecodeStreetViewAccessValue(const QString& FieldName, QVariant& Value)
{
    // Field names are compared without regard to case; a name that matches no column leaves Value
    // unchanged.
    for (const TWizardField& w : StreetViewAccessWizards())
        if (w.Name.compare(FieldName, Qt::CaseInsensitive) == 0) {
            DecodeWizardValue(w, Value);
            return;
        }
}

QString TStreetViewAccessOpener::DatabaseName() const
{
    return StreetViewAccessDatabase();
}

bool TStreetViewAccessOpener::Open(TIdaError& Error, std::shared_ptr<IidaDataSource>& File)
{
    // Cleared first, so every failing path leaves the caller with a null source.
    File.reset();
    // The wrapper creates or restructures the table; the browser then gets a
    // table of its own whose value hook outlives no wrapper.
    const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(Error);
    if (!log)
        return false;
    // The wrapper's own table is closed before the same table is opened again; the object itself
    // lives on and still supplies the database name below.
    log->Close();
    // These services are used untested because the successful Open above has just checked them.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(log->GetDatabaseName()) : nullptr;
    if (!db) {
        // Without a session there is no last error to ask for, so a fixed code takes its place.
        Error = session ? session->GetLastError() : TIdaError(idaSessNotFound);
        return false;
    }
    File = db->TableOpen(
        cStreetViewAccessTable, QString(), StreetViewAccessFields(), StreetViewAccessIndices(),
        StreetViewAccessTableInfo(asc->GetAppOwner(), asc->GetAppName()), IdaTableChecks(),
        [](const void* Rec, int, const QString& FieldName, QVariant& Value) {
            if (Rec)
                DecodeStreetViewAccessValue(FieldName, Value);
        },
        {});
    if (!File)
        Error = db->GetLastError();
    return File != nullptr;
}

TWizardFields TStreetViewAccessOpener::Wizards() const
{
    return StreetViewAccessWizards();
}

void InstallStreetViewAccessOpener()
{
    StreetViewAccessFile = std::make_shared<TStreetViewAccessOpener>();
}
