/*
 * Stores map objects as rows of a database table and reads them back, keeping statistics and
 * archive in step with the writes. An object travels through TGrfFileRec to a raw row and back,
 * with both directions sharing one set of column positions. Add, insert and replace meet in
 * WriteObject, which changes row and statistics in one transaction and informs the archive after
 * the commit. New numbers come from a lock record in the same table, from a block reserved
 * beforehand, or from the application server for a synchronised table. Close gives reserved
 * numbers back, so it needs the table still open.
 */
#include "kernel/grffiles/GrfFile.h"

#include "kernel/ida/IdaRecordBuffer.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/grffiles/ObjIdtLock.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"

#include <QBuffer>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringList>

#include <limits>
#include <vector>

namespace {

// Time-outs of the statements, in milliseconds.
constexpr int ExistsQueryTimeoutMs = 60000;
// The identifier of the identifier-lock record.
const TGrfIdt IdtLockIdt = TGrfIdt::Make(IdtLockKind, 0, 0, 0);

// Positions of the data columns in a row.
enum : int {
    // The order must match the first seventeen entries of Fields(), because rows are read and
    // written by position: fiData is 16 and Data is the seventeenth field there. The calculated
    // fields follow it and have no position here. A column added in one of the two places alone
    // would shift everything behind it.
    fiKind, fiLevel, fiSpecif, fiNumber, fiRectY1, fiRectX1, fiRectY2, fiRectX2, fiCreationTime,
    fiCreationUser, fiUpdateTime, fiUpdateUser, fiExpireTime, fiVersion, fiStore1, fiStore2, fiData
};

// The first and the last graphic kind.
constexpr uint8_t FirstGrfKind = 1;
// ObjectReadGrf accepts kinds 1 to 9; kind 10 is refused before the table is touched.
constexpr uint8_t LastGrfKind = 9;

// Guards Warned, which all files of the process share. The entries have the form database\table,
// so a file that is closed and opened again does not repeat its warning until
// ClearWarnedVersionFiles runs.
QMutex WarnedLock;
QStringList Warned;

// One row of a table in caller-owned memory, released on every path.
class TRow
{
public:
    // The buffer starts zeroed, because a row is filled field by field or by a find, and the
    // destructor hands it to RecordNull in whatever state it is.
    explicit TRow(const IidaDataSourcePtr& Table) : FTable(Table), FBytes(size_t(Table->GetRecordSize()), 0) {}
    // A row can hold more than plain bytes, such as the object's data stream, so freeing the
    // vector is not enough: the table has to clear the values first. Copying is deleted for the
    // same reason, since two copies would clear the same values twice.
    ~TRow() { FTable->RecordNull(Data()); }
    TRow(const TRow&) = delete;
    TRow& operator=(const TRow&) = delete;
    void* Data() { return FBytes.data(); }

private:
    // Shared ownership keeps the data source alive until the destructor has used it. For a query
    // that is closed explicitly, the row must still go first, as ExistsByQuery arranges.
    IidaDataSourcePtr FTable;
    std::vector<char> FBytes;
};

// The values follow the field order of the index Idt, Kind;Level;Specif;Number. ObjectExists cuts
// this list from the end to seek by a prefix, so list and index have to change together.
QVariantList IdtKey(const TGrfIdt& Idt)
{
    return {QVariant(uint(Idt.Kind)), QVariant(uint(Idt.Level)), QVariant(Idt.Specif), QVariant(Idt.Number)};
}

// Why a row cannot hold the rectangle, or empty when it can. The file keeps
// rectangles in unsigned columns: a negative coordinate would be stored
// wrapped, as a rectangle over nearly the whole axis, which reads by area
// would then return where the object is not.
QString RectRefusal(const TMapRectI& Rect)
{
    // Both corners are checked and the first negative value names the axis. Coordinates are
    // divided by 1000 for the text: a Y of -1500 is reported as "Y = -1.500 m".
    const std::pair<const char*, int32_t> values[] = {
        {"Y", Rect.P1.Y}, {"X", Rect.P1.X}, {"Y", Rect.P2.Y}, {"X", Rect.P2.X}};
    for (const auto& [axis, value] : values)
        if (value < 0)
            return QStringLiteral("objekt se zápornou souřadnicí nelze uložit (%1 = %2 m)")
                .arg(QLatin1String(axis), QString::number(value / 1000.0, 'f', 3));
    return QString();
}

// A failure's reason as the user reads it: a store that reports no error
// of its own ("bez chyby") gives no reason.
QString Reason(const QString& Text)
{
    // A default TIdaError is turned into text and compared, so the "no error" wording is
    // recognised without being repeated here.
    return Text.isEmpty() || Text == IdaErrorToStr(TIdaError()) ? QStringLiteral("neznámá chyba") : Text;
}

// Major and minor are joined by a dot, without padding: version 4 and 1 gives "4.1".
QString VersionText(TVersion V) { return QString::number(V.Major) + u'.' + QString::number(V.Minor); }

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& TGrfFile::Fields()
{
    // Built once and shared by all files. The fmData entries are the stored columns and must stay
    // in the order of the fi positions; the fmCalculated ones stand behind them, so adding another
    // calculated field at the end moves no stored column.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("RectY1", "", idaWord32, 0, fmData, "Mez Y1"),
        TidaField::Make("RectX1", "", idaWord32, 0, fmData, "Mez X1"),
        TidaField::Make("RectY2", "", idaWord32, 0, fmData, "Mez Y2"),
        TidaField::Make("RectX2", "", idaWord32, 0, fmData, "Mez X2"),
        TidaField::Make("CreationTime", "", idaDateTime, 0, fmData, "Datum založení"),
        TidaField::Make("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmData, "Datum aktualizace"),
        TidaField::Make("UpdateUser", "", idaWord32, 0, fmData, "Aktualizoval"),
        TidaField::Make("ExpireTime", "", idaDateTime, 0, fmData, "Datum vypršení platnosti"),
        TidaField::Make("Version", "", idaWord16, 0, fmData, "Verze"),
        TidaField::Make("Store1", "Unused1", idaInt32, 0, fmData, "Rezerva 1"),
        TidaField::Make("Store2", "Unused2", idaInt32, 0, fmData, "Rezerva 2"),
        TidaField::Make("Data", "", idaBlob, 0, fmData, "Data objektu"),
        TidaField::Make("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
        TidaField::Make("Lock", "", idaUniString, 0, fmCalculated, "Zámek"),
        TidaField::Make("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
        TidaField::Make("DocumentsName", "", idaAnsiString, 0, fmCalculated, "Názvy připojených dokumentů"),
        TidaField::Make("ObjectName", "", idaUniText, 0, fmCalculated, "Název objektu"),
        TidaField::Make("Gid", "", idaInt64, 0, fmCalculated, "Grafický identifikátor"),
        TidaField::Make("Text", "", idaUniText, 0, fmCalculated, "Text"),
        TidaField::Make("Position", "", idaUniText, 0, fmCalculated, "Souřadnice"),
        TidaField::Make("LineLength", "", idaDouble, 0, fmCalculated, "Délka"),
        TidaField::Make("AreaSize", "", idaDouble, 0, fmCalculated, "Výměra"),
        TidaField::Make("Clip", "", idaUniText, 0, fmCalculated, "Ořez"),
    });
    return fields;
}

const TidaIndices& TGrfFile::Indices()
{
    // The names "Idt" and "Specif" are passed to SetActiveIndex in ObjectExists, so a rename has
    // to be made there too. The field order decides which seeks are possible: Idt serves Kind,
    // Kind and Level, and so on, while Specif serves a specif code with or without a level.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false),
        TidaIndex::Make("Rect", "Kind;Level;RectY1", "Meze", false, false, false, false),
        TidaIndex::Make("Specif", "Specif;Level", "Specifikace", false, false, false, false),
    });
    return indices;
}

const TWizardFields& TGrfFile::WizardFields()
{
    // Fills the arguments that are the same for all fields here, so that the table below shows
    // just what differs. LinkIndex is given for Number alone, which names the index Idt.
    auto w = [](const char* Name, TWizardDataType Type, TWizardVisible Visible, int32_t Width,
                TWizardAlignment Alignment, TAgregationType Agregation, int32_t Position, bool ReadOnly, bool Clip,
                const char* LinkIndex = "") {
        return TWizardField::Make(QString::fromUtf8(Name), Type, QString(), Visible, QString::fromUtf8(LinkIndex),
                                  false, QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone, Clip,
                                  QString());
    };
    // The first argument has to be the name of a field in Fields(). The position numbers 1 to 5 go
    // to Select, Lock, Documents, Kind and ObjectName; the other fields pass 0. Kind, though a
    // stored column, thus comes after three calculated ones.
    static const TWizardFields fields = MakeWizardFields({
        w("Kind", wtGrfKind, wvShow, 24, waLeftJustify, agCase, 4, false, false),
        w("Level", wtGrfLevel, wvHide, 0, waLeftJustify, agCase, 0, false, false),
        w("Specif", wtGrfSpecif, wvHide, 0, waDefault, agList, 0, false, false),
        w("Number", wtGrfNumber, wvHide, 0, waDefault, agList, 0, false, false, "Idt"),
        w("RectY1", wtRectY1, wvHide, 100, waDefault, agMin, 0, false, false),
        w("RectX1", wtRectX1, wvHide, 100, waDefault, agMin, 0, false, false),
        w("RectY2", wtRectY2, wvHide, 100, waDefault, agMax, 0, false, false),
        w("RectX2", wtRectX2, wvHide, 100, waDefault, agMax, 0, false, false),
        w("CreationTime", wtCreationTime, wvShow, 150, waLeftJustify, agInterval, 0, false, false),
        w("CreationUser", wtCreationUser, wvShow, 100, waLeftJustify, agCase, 0, false, false),
        w("UpdateTime", wtUpdateTime, wvShow, 150, waLeftJustify, agInterval, 0, false, false),
        w("UpdateUser", wtUpdateUser, wvShow, 100, waLeftJustify, agCase, 0, false, false),
        w("ExpireTime", wtUnchanged, wvHide, 120, waDefault, agCase, 0, false, false),
        w("Version", wtUnchanged, wvHide, 0, waDefault, agCase, 0, false, false),
        w("Store1", wtUnchanged, wvHide, 0, waDefault, agList, 0, false, false),
        w("Store2", wtUnchanged, wvHide, 0, waDefault, agList, 0, false, false),
        w("Data", wtUnchanged, wvHide, 0, waDefault, agList, 0, false, false),
        w("Select", wtSelect, wvShow, 24, waDefault, agCase, 1, true, false),
        w("Lock", wtLock, wvShow, 24, waDefault, agCase, 2, true, false),
        w("Documents", wtDocuments, wvShow, 24, waDefault, agSum, 3, true, false),
        w("DocumentsName", wtDocumentsName, wvHide, 100, waDefault, agList, 0, true, false),
        w("ObjectName", wtUnchanged, wvShow, 150, waDefault, agList, 5, false, false),
        w("Gid", wtUnchanged, wvHide, 100, waDefault, agList, 0, true, false),
        w("Text", wtUnchanged, wvHide, 100, waDefault, agList, 0, true, false),
        w("Position", wtUnchanged, wvHide, 200, waDefault, agList, 0, true, false),
        w("LineLength", wtUnchanged, wvHide, 80, waDefault, agSum, 0, true, true),
        w("AreaSize", wtUnchanged, wvHide, 80, waDefault, agSum, 0, true, true),
        w("Clip", wtClip, wvHide, 60, waDefault, agList, 0, true, false),
    });
    return fields;
}

TidaTableInfo TGrfFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    // Type, version and record size are constants of the class; owner and application name vary
    // with the caller. PublicAttach passes 0 and an empty name.
    return TidaTableInfo::Make(TableType, TableVersion, TableRecordSize, Owner, AppName);
}

// ---------------------------------------------------------------- rows

void TGrfFile::IdtToRow(IidaDataSource& Table, const TGrfIdt& Idt, void* Row)
{
    // Sets the four key fields and leaves the rest of the row alone, which is enough for a find by
    // the primary index and is also the first step of RecToRow.
    Table.SetValue(Row, fiKind, uint(Idt.Kind));
    Table.SetValue(Row, fiLevel, uint(Idt.Level));
    Table.SetValue(Row, fiSpecif, Idt.Specif);
    Table.SetValue(Row, fiNumber, Idt.Number);
}

void TGrfFile::RecToRow(IidaDataSource& Table, const TGrfFileRec& Rec, void* Row)
{
    IdtToRow(Table, Rec.Idt, Row);
    // The casts to unsigned do not check anything. Rows of objects pass RectRefusal in ObjectRow
    // beforehand; a caller that comes here directly must bring coordinates that are not negative.
    Table.SetValue(Row, fiRectY1, uint(Rec.Rect.P1.Y));
    Table.SetValue(Row, fiRectX1, uint(Rec.Rect.P1.X));
    Table.SetValue(Row, fiRectY2, uint(Rec.Rect.P2.Y));
    Table.SetValue(Row, fiRectX2, uint(Rec.Rect.P2.X));
    Table.SetValue(Row, fiCreationTime, Rec.History.CreationTime);
    Table.SetValue(Row, fiCreationUser, uint(Rec.History.CreationUser));
    Table.SetValue(Row, fiUpdateTime, Rec.History.UpdateTime);
    Table.SetValue(Row, fiUpdateUser, uint(Rec.History.UpdateUser));
    Table.SetValue(Row, fiExpireTime, Rec.ExpireTime);
    Table.SetValue(Row, fiVersion, uint(Rec.Version.ToWord()));
    Table.SetValue(Row, fiStore1, Rec.Store1);
    Table.SetValue(Row, fiStore2, Rec.Store2);
    // A record without data stores an empty value. That happens for records built as a search key,
    // as in ObjectDelete and ReadIdtLock, where the identifier alone matters.
    Table.SetValue(Row, fiData, Rec.Data ? QVariant::fromValue(Rec.Data) : QVariant());
}

uint8_t TGrfFile::RowKind(IidaDataSource& Table, const void* Row)
{
    return uint8_t(Table.GetTrueValue(Row, fiKind).toUInt());
}

TGrfIdt TGrfFile::RowIdt(IidaDataSource& Table, const void* Row)
{
    // Reads the four key columns without touching the data stream, which makes it cheaper than
    // RowToRec when just the identifier is wanted.
    return TGrfIdt::Make(uint8_t(Table.GetTrueValue(Row, fiKind).toUInt()),
                         uint16_t(Table.GetTrueValue(Row, fiLevel).toUInt()),
                         Table.GetTrueValue(Row, fiSpecif).toInt(), Table.GetTrueValue(Row, fiNumber).toInt());
}

TGrfFileRec TGrfFile::RowToRec(IidaDataSource& Table, const void* Row)
{
    // The inverse of RecToRow, column by column: a field added to one has to be added to the
    // other. The version is packed into one word by ToWord there and unpacked by FromWord here.
    TGrfFileRec rec;
    rec.Idt.Kind = uint8_t(Table.GetTrueValue(Row, fiKind).toUInt());
    rec.Idt.Level = uint16_t(Table.GetTrueValue(Row, fiLevel).toUInt());
    rec.Idt.Specif = Table.GetTrueValue(Row, fiSpecif).toInt();
    rec.Idt.Number = Table.GetTrueValue(Row, fiNumber).toInt();
    rec.Rect.P1.Y = Table.GetTrueValue(Row, fiRectY1).toUInt();
    rec.Rect.P1.X = Table.GetTrueValue(Row, fiRectX1).toUInt();
    rec.Rect.P2.Y = Table.GetTrueValue(Row, fiRectY2).toUInt();
    rec.Rect.P2.X = Table.GetTrueValue(Row, fiRectX2).toUInt();
    rec.History.CreationTime = Table.GetTrueValue(Row, fiCreationTime).toDouble();
    rec.History.CreationUser = Table.GetTrueValue(Row, fiCreationUser).toUInt();
    rec.History.UpdateTime = Table.GetTrueValue(Row, fiUpdateTime).toDouble();
    rec.History.UpdateUser = Table.GetTrueValue(Row, fiUpdateUser).toUInt();
    rec.ExpireTime = Table.GetTrueValue(Row, fiExpireTime).toDouble();
    rec.Version = TVersion::FromWord(uint16_t(Table.GetTrueValue(Row, fiVersion).toUInt()));
    rec.Store1 = Table.GetTrueValue(Row, fiStore1).toInt();
    rec.Store2 = Table.GetTrueValue(Row, fiStore2).toInt();
    const IStreamPtr data = Table.GetTrueValue(Row, fiData).value<IStreamPtr>();
    // The object reads a stream of its own: the row keeps its stream and its
    // position untouched. A row's stream over memory lends its bytes (they
    // are copied only if either side writes), which saves a copy of every
    // object that a redraw reads; any other stream is read out.
    const auto* memory = dynamic_cast<const TMemoryIStream*>(data.get());
    // A row without data gives a null stream, not an empty one, so a reader can tell the two
    // apart.
    rec.Data = data ? NewMemoryIStream(memory ? memory->Data() : IdaStreamContent(data)) : nullptr;
    return rec;
}

// ---------------------------------------------------------------- opening

TGrfFile::TGrfFile(TLayerType LayerType, const IidaSessionPtr& Session, TIdaOpenMode OpenMode,
                   const TIdaFullName& FullName, const TidaTableInfo& Info, TidaTableOpenOptions OpenOptions)
    : TIdaFile(Session, OpenMode, FullName, Fields(), Indices(), Info, OpenOptions)
    , FLayerType(LayerType)
{
}

void TGrfFile::AttachDocFile()
{
    // The links live in a table beside the graphic one, under the same database and password: the
    // file "Plan" gets "Plan_Doc". Close drops this attachment before the file itself closes.
    FDocFile = TDocumentLinkFile::Attach(GetSessionName(), FDatabaseName, FTableName + QStringLiteral("_Doc"),
                                         FPassword);
}

namespace {

// The database manager's session by name, or null with Error.
IidaSessionPtr SessionOf(const QString& Name, TIdaError& Error)
{
    // An empty name means the manager's default session. Map is used without a check, so callers
    // run CheckMapInterfaces with cmiIda first.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida->SessionOpen(Name.isEmpty() ? ida->GetDefaultSession() : Name);
    // The manager's own error is preferred; when it reports none, the caller still gets
    // idaSessNotFound, so a null session does not come back with an error that says nothing
    // happened.
    if (!session)
        Error = ida->GetLastError().Number != idaNone ? ida->GetLastError() : TIdaError(idaSessNotFound);
    return session;
}

const TidaTableOpenOptions TestOptions = IdaTableChecks();

TidaTableOpenOptions PublicOptions(TLayerType LayerType)
{
    // Files of the layer type ltSgf are opened without permission to convert their structure; the
    // other layer types get it. BeforeRestructure then asks the user before a conversion.
    TidaTableOpenOptions o = TestOptions;
    if (LayerType != ltSgf)
        o.Include(ooCanRestructure);
    return o;
}

IGrfFilePtr OpenCore(const QString& Caller, uint8_t Services, TLayerType LayerType, const QString& Session,
                     const QString& Database, const QString& Table, const QString& Password, uint32_t Owner,
                     const QString& AppName, TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    // Error is set before the check, so that a missing service leaves idaNotImplemented behind.
    // Once the check has passed it is cleared, and from then on it tells of the session or of an
    // exception.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, Services))
        return nullptr;
    Error = TIdaError();
    try {
        // Creating the file can throw, and so can the services behind the session. Both become a
        // null result with Error filled, so callers of the Open methods need no handler of their
        // own for them.
        const IidaSessionPtr session = SessionOf(Session, Error);
        if (!session)
            return nullptr;
        return TGrfFile::Create(LayerType, session, omOpen, MakeIdaFullName(Database, Table, Password),
                                TGrfFile::TableInfo(Owner, AppName), OpenOptions);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

} // namespace

IGrfFilePtr TGrfFile::Open(const QString& Database, const QString& Table, const QString& Password, bool CanCreate,
                           TIdaError& Error)
{
    const QString caller = QStringLiteral("TGrfFile.Open");
    // Checked here as well as in OpenCore, because the application server's client is asked for
    // owner and name before OpenCore is reached.
    if (!CheckMapInterfaces(caller, cmiAsc | cmiIda)) {
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    // Restructuring and the application test are switched on here regardless of layer type, which
    // is fixed as ltGrf; creating a missing table is left to the caller. PublicOpen, by contrast,
    // derives its options from the layer type and does not include creation.
    TidaTableOpenOptions options = TestOptions;
    options.Include(ooCanRestructure);
    options.Include(ooTestApp);
    if (CanCreate)
        options.Include(ooCanCreate);
    const IAscPtr asc = Map->GetAsc();
    return OpenCore(caller, cmiAsc | cmiIda, ltGrf, QString(), Database, Table, Password, asc->GetAppOwner(),
                    asc->GetAppName(), options, Error);
}

IGrfFilePtr TGrfFile::PublicOpen(TLayerType LayerType, const QString& Database, const QString& Table,
                                 const QString& Password, TIdaError& Error)
{
    const QString caller = QStringLiteral("TGrfFile.Open");
    if (!CheckMapInterfaces(caller, cmiAsc | cmiIda)) {
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    const IAscPtr asc = Map->GetAsc();
    return OpenCore(caller, cmiAsc | cmiIda, LayerType, QString(), Database, Table, Password, asc->GetAppOwner(),
                    asc->GetAppName(), PublicOptions(LayerType), Error);
}

IGrfFilePtr TGrfFile::FreeOpen(TLayerType LayerType, const QString& Session, const QString& Database,
                               const QString& Table, const QString& Password, uint32_t Owner, const QString& AppName,
                               TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    // Just the database service is required, because owner and application name come from the
    // caller. This is the way in for code that runs without the application server's client, or
    // that opens a file under another session or owner.
    return OpenCore(QStringLiteral("TGrfFile.FreeOpen"), cmiIda, LayerType, Session, Database, Table, Password,
                    Owner, AppName, OpenOptions, Error);
}

IGrfFilePtr TGrfFile::PublicAttach(TLayerType LayerType, const QString& Database, const QString& Table,
                                   const QString& Password)
{
    if (!CheckMapInterfaces(QStringLiteral("TGrfFile.PublicAttach"), cmiIda))
        return nullptr;
    // Attaching reports no reason: a missing service, a missing session and an exception all end
    // in null. Code that has to tell the user why should use one of the methods with an Error
    // argument.
    try {
        TIdaError error;
        const IidaSessionPtr session = SessionOf(QString(), error);
        if (!session)
            return nullptr;
        return Create(LayerType, session, omAttach, MakeIdaFullName(Database, Table, Password),
                      TableInfo(0, QString()), PublicOptions(LayerType));
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TGrfFile::Exists(const QString& Database, const QString& Table)
{
    if (!CheckMapInterfaces(QStringLiteral("TGrfFile.Exists"), cmiIda))
        return false;
    // Asks the manager through the default session without opening a file, so neither a conversion
    // question nor a version warning can appear.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->TableExists(ida->GetDefaultSession(), Database, Table);
}

// ---------------------------------------------------------------- hooks

QStringList TGrfFile::WarnedVersionFiles()
{
    // The list is copied while the lock is held, so the caller can walk its copy while other files
    // add to the shared one.
    QMutexLocker guard(&WarnedLock);
    return Warned;
}

void TGrfFile::ClearWarnedVersionFiles()
{
    QMutexLocker guard(&WarnedLock);
    Warned.clear();
}

QVariantList TGrfFile::IdtKeyOf(const TGrfIdt& Idt)
{
    return IdtKey(Idt);
}

void TGrfFile::AfterOpen()
{
    // Reads by area go through the spatial index: a new table gets it at
    // once, an older one (or one just converted) the first time it opens.
    if (!EnsureGrfRectIndex(*FTable))
        WriteLogLineFmt(mtWrn, QStringLiteral("TGrfFile.AfterOpen: spatial index not made (%s) [%s]"),
                        {FTable->GetLastErrorText(), FTableName});
    // A new table starts with the statistics of no objects, so that every
    // write keeps them current from the first object on.
    if (!LoadSystemInfoInternal() && FTable->GetStateOptions().Contains(soCreated)) {
        // Statistics are written here for a table created by this very opening. An older table
        // without them is left as it is, since empty counts would be wrong for the objects it
        // already holds.
        TGrfSystemInfo empty;
        empty.Calculate({}, TVersion::Make(255, 255), TVersion::Make(0, 0));
        if (WriteSystemInfoStream(empty))
            LoadSystemInfoInternal();
    }
    // A warning needs statistics that hold a version above TableVersion. With TableVersion at 4.1,
    // for example, a greatest version of 4.1 passes in silence and 4.2 warns.
    if (!FSysInfo || FSysInfo->GetGlobalMaxVersion() <= TableVersion)
        return;
    const QString key = FDatabaseName + u'\\' + FTableName;
    {
        // Test and append happen under one lock, so two openings of the same file cannot both find
        // it missing. The block ends before the message is shown, and other files are not held up
        // while the user reads it.
        QMutexLocker guard(&WarnedLock);
        if (Warned.contains(key))
            return;
        Warned.append(key);
    }
    const QString text = FormatIdaName(FDatabaseName, FTableName) +
                         QStringLiteral(": soubor obsahuje objekty neznámé verze (") +
                         VersionText(FSysInfo->GetGlobalMaxVersion()) + QStringLiteral(")<br>") +
                         QStringLiteral("Zaktualizujte si verzi programu od dodavatele");
    // The text goes in as an argument of "%s" and not as the format itself, so a percent sign in a
    // database or table name is shown as it stands.
    MessageWarningFmt(QStringLiteral("%s"), {text});
}

bool TGrfFile::BeforeRestructure(const QString&, const QString& DatabaseName, const QString& TableName,
                                 const QString&, TVersion OldVersion)
{
    // The user's answer decides whether the conversion goes ahead.
    QString text = QStringLiteral("Zkonvertovat grafický soubor ") + FormatIdaName(DatabaseName, TableName) +
                   QStringLiteral(" z verze ") + VersionText(OldVersion) + QStringLiteral(" na ") +
                   VersionText(TableVersion) + u'?';
    // A file of version 4.0 gets the extra line about arcs, one of version 4.1 does not.
    if (OldVersion < TVersion::Make(4, 1))
        text += QStringLiteral("<br>(Oblouky nebudou převedeny korektně)");
    return MessageQuestionFmt(QStringLiteral("%s"), {text});
}

void TGrfFile::TableRestructured(IidaTablePtr&) {}

void TGrfFile::Close()
{
    // Has to come first: giving numbers back writes to the lock record, which needs the table and
    // its session. After TIdaFile::Close the reserved numbers would stay used up.
    ReleaseIdtNumbers();
    FDocFile.reset();
    // The statistics are settled just for a file that this instance has written to, and just over
    // a local server or shared memory connection. Other connection types go on to close directly.
    if (FTable && FUpdated && FSession) {
        const TidaConnectionType type = FSession->GetConnectionType();
        if (type == ctLocalServer || type == ctSharedMemory)
            SettleSystemInfo();
    }
    LeaveKeptSystemInfo();
    TIdaFile::Close();
}

// ---------------------------------------------------------------- reading

IMapObjectPtr TGrfFile::ObjectRead(const TGrfIdt& Idt)
{
    QString logText;
    return ObjectRead(Idt, logText);
}

bool TGrfFile::ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj)
{
    QString logText;
    return ObjectRead(Idt, Obj, logText);
}

namespace {
// Reads the row of Idt into Obj, or into a new object of the row's kind when
// Obj is null. Answers the object, or null with LogText.
IMapObjectPtr ReadInto(IidaTable* Table, TLayerType LayerType, const TIdaFullName& FullName, const TGrfIdt& Idt,
                       IMapObjectPtr Obj, QString& LogText)
{
    // A caller may pass the same LogText for several reads, so the text of an earlier failure is
    // removed at once.
    LogText.clear();
    // The text of the identifier only for a read that fails.
    const auto idtText = [&Idt] { return GrfIdtToStr(Idt); };
    // Tested before the table, because ObjectRead passes a null table together with a null
    // identifier and expects the message about the identifier.
    if (Idt.IsNull()) {
        LogText = idtText() + QStringLiteral(" prázdný identifikátor");
        return nullptr;
    }
    if (!Table) {
        LogText = idtText() + QStringLiteral(" soubor nenalezen");
        return nullptr;
    }
    // The aliasing constructor with an empty owner gives a pointer that does not own the table,
    // since TRow wants a shared pointer and this function has a plain one. The caller must keep
    // the table alive for the whole call.
    IidaDataSourcePtr source(std::shared_ptr<void>(), Table);
    TRow row(source);
    Table->ActivatePrimaryIndex();
    // The look-up reads the key alone.
    TGrfFile::IdtToRow(*Table, Idt, row.Data());
    // The find fills the row with the stored record, so the buffer that held just the key now
    // carries all the columns for RowToObject.
    if (!Table->RecordFind(row.Data(), true, 0)) {
        LogText = idtText() + QStringLiteral(" objekt nenalezen");
        return nullptr;
    }
    QString reason;
    Obj = TGrfFile::RowToObject(*Table, row.Data(), LayerType, FullName, std::move(Obj), reason);
    if (!Obj)
        LogText = idtText() + u' ' + reason;
    return Obj;
}
} // namespace

IMapObjectPtr TGrfFile::RowToObject(IidaDataSource& Table, const void* Row, TLayerType LayerType,
                                    const TIdaFullName& FullName, IMapObjectPtr Obj, QString& Reason)
{
    // The kind comes from the row, not from what the caller asked for. An object passed in is
    // filled in place and returned; without one, the factory makes it, and a kind it does not know
    // ends with a reason.
    const TGrfFileRec rec = RowToRec(Table, Row);
    if (!Obj)
        Obj = CreateMapObjectByKind(rec.Idt.Kind);
    if (!Obj) {
        Reason = QStringLiteral("neznámý druh objektu");
        return nullptr;
    }
    // On a failed load the result is null, but an object passed in by the caller may already be
    // partly changed and should not be used further.
    if (!Obj->LoadFromData(rec, Reason))
        return nullptr;
    // Layer type and table are not part of the row, so they are set after the load; an object that
    // skips this would not know which file it came from.
    Obj->SetLayerType(LayerType);
    Obj->SetTable(FullName);
    return Obj;
}

IMapObjectPtr TGrfFile::ObjectRead(const TGrfIdt& Idt, QString& LogText)
{
    // Answered without Work(): a null identifier needs no table, and ReadInto still provides the
    // usual message.
    if (Idt.IsNull())
        return ReadInto(nullptr, FLayerType, GetFullName(), Idt, nullptr, LogText);
    const auto work = Work();
    return ReadInto(FTable.get(), FLayerType, GetFullName(), Idt, nullptr, LogText);
}

bool TGrfFile::ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj, QString& LogText)
{
    if (Idt.IsNull() || !Obj)
        return ReadInto(nullptr, FLayerType, GetFullName(), Idt, nullptr, LogText) != nullptr;
    const auto work = Work();
    return ReadInto(FTable.get(), FLayerType, GetFullName(), Idt, Obj, LogText) != nullptr;
}

IGrfObjectPtr TGrfFile::ObjectReadGrf(const TGrfIdt& Idt)
{
    // This form shows the refusal to the user, whereas the form with LogText returns it as text.
    // Both test the kind before reading, so an identifier-lock record, for instance, is not loaded
    // as a graphic object when its kind lies outside 1 to 9.
    if (Idt.Kind < FirstGrfKind || Idt.Kind > LastGrfKind) {
        MessageError(QStringLiteral("ObjectReadGrf: Pokus o načtení negrafického objektu"));
        return nullptr;
    }
    QString logText;
    return ObjectReadGrf(Idt, logText);
}

IGrfObjectPtr TGrfFile::ObjectReadGrf(const TGrfIdt& Idt, QString& LogText)
{
    if (Idt.Kind < FirstGrfKind || Idt.Kind > LastGrfKind) {
        LogText = GrfIdtToStr(Idt) + QStringLiteral(" pokus o načtení negrafického objektu");
        return nullptr;
    }
    // The cast turns an object that does not implement IGrfObject into null. LogText is then
    // empty, because the read itself succeeded.
    return std::dynamic_pointer_cast<IGrfObject>(ObjectRead(Idt, LogText));
}

// ---------------------------------------------------------------- existence

bool TGrfFile::ObjectExists(const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The seek needs the index Idt with all four values, and another method may have left a
    // different index active.
    FTable->ActivatePrimaryIndex();
    return FTable->SeekF(IdtKey(Idt), true);
}

bool TGrfFile::ExistsByQuery(const QString& Condition)
{
    // The caller must have checked FTable. Condition goes into the statement as it stands, so it
    // has to be built from numbers, as ObjectExists does; the table name is quoted here.
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    IidaQueryPtr query = db->ExecQuery(FPassword,
                                       QStringLiteral("SELECT count(*) FROM ") + SqlQuotedIdent(FTableName) +
                                           QStringLiteral(" WHERE ") + Condition,
                                       ExistsQueryTimeoutMs);
    if (!query)
        return false;
    // Declared before the row on purpose: locals are destroyed in reverse order, so the row is
    // cleared while the query is still open, and the query closes after it.
    const auto close = qScopeGuard([&] { CloseAndNil(query); });
    TRow row(query);
    // The count arrives as the single column of the single row. A row that cannot be read counts
    // as "does not exist", the same as a count of zero.
    return query->First() && query->RecordRead(row.Data(), false) && query->GetTrueValue(row.Data(), 0).toLongLong() > 0;
}

bool TGrfFile::ObjectExists(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number)
{
    const auto work = Work();
    // Zero means "not given" for all four parts. Specif and Number count as given from 1 up, so
    // this search does not serve negative numbers; the form taking a TGrfIdt does.
    const bool hasKind = Kind != 0, hasLevel = Level != 0, hasSpecif = Specif >= 1, hasNumber = Number >= 1;
    if (!FTable || (!hasKind && !hasLevel && Specif == 0 && Number == 0))
        return false;
    // The branches below switch between the indexes Idt and Specif. The guard brings the primary
    // index back on each way out, an exception included.
    const auto primary = qScopeGuard([this] { FTable->ActivatePrimaryIndex(); });
    // The given parts compared with a row found by a prefix seek.
    auto matches = [&](const TGrfFileRec& r, int Parts) {
        return (Parts < 1 || r.Idt.Kind == Kind) && (Parts < 2 || r.Idt.Level == Level) &&
               (Parts < 3 || r.Idt.Specif == Specif);
    };
    auto readCurrent = [&](TGrfFileRec& r) {
        TRow row(FTable);
        if (!FTable->RecordRead(row.Data(), false))
            return false;
        r = RowToRec(*FTable, row.Data());
        return true;
    };

    // Counts how many leading key parts are given without a gap. Kind 2 and Level 5 give 2. Kind
    // 2, Level 5 and Number 7 without a specif also give 2, but then the number stands behind the
    // gap, isPrefix is false and the search goes to a query.
    const int prefix = !hasKind ? 0 : !hasLevel ? 1 : !hasSpecif ? 2 : !hasNumber ? 3 : 4;
    const bool isPrefix = hasKind && (prefix == 4 || (prefix == 3 && !hasNumber) ||
                                      (prefix == 2 && !hasSpecif && !hasNumber) ||
                                      (prefix == 1 && !hasLevel && !hasSpecif && !hasNumber));
    if (isPrefix) {
        FTable->SetActiveIndex(QStringLiteral("Idt"));
        // Kind 2 and Level 5 alone make the key (2, 5): the placeholders for the missing parts are
        // cut off, as they would otherwise be searched for as real values.
        const QVariantList key = IdtKey(TGrfIdt::Make(Kind, Level, Specif, Number)).mid(0, prefix);
        // With all four parts the seek itself decides. A shorter key is sought loosely and may
        // stop at a neighbouring row, so the row found is read and its leading parts are compared
        // before it counts.
        if (prefix == 4)
            return FTable->SeekF(key, true);
        TGrfFileRec r;
        return FTable->SeekF(key, false) && readCurrent(r) && matches(r, prefix);
    }
    // What remains are combinations with a gap, which no index covers from the start. Kind 2 with
    // Number 7 becomes "(kind=2) and (number=7)".
    QStringList conditions;
    if (hasKind)
        conditions << QStringLiteral("(kind=%1)").arg(Kind);
    if (hasLevel)
        conditions << QStringLiteral("(level=%1)").arg(Level);
    if (hasNumber)
        conditions << QStringLiteral("(number=%1)").arg(Number);
    if (!hasSpecif)
        return ExistsByQuery(conditions.join(QStringLiteral(" and ")));
    // A specif code without its kind or level: with the kind or number
    // given as well, only a row matching all of them counts.
    if (hasKind || hasNumber)
        return ExistsByQuery((conditions << QStringLiteral("(specif=%1)").arg(Specif)).join(QStringLiteral(" and ")));
    // From here on a specif code is given, without kind and number. Specif with a level fills the
    // whole index key and is sought exactly; specif alone is a prefix, so the row found is
    // compared again.
    FTable->SetActiveIndex(QStringLiteral("Specif"));
    if (hasLevel)
        return FTable->SeekF({QVariant(Specif), QVariant(uint(Level))}, true);
    TGrfFileRec r;
    return FTable->SeekF({QVariant(Specif)}, false) && readCurrent(r) && r.Idt.Specif == Specif;
}

// ---------------------------------------------------------------- writing

TGrfFile::TStamp TGrfFile::CurrentStamp()
{
    // Falls back to the local clock without the application server's client, and to user 0 without
    // the administration service. HasUser tells that 0 apart from a real answer.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    TStamp s;
    s.Time = asc ? asc->ServerTime() : Now();
    s.HasUser = sysAdmin != nullptr;
    s.User = sysAdmin ? sysAdmin->ActiveUser() : 0;
    return s;
}

TDateTime TGrfFile::StampTime()
{
    // Objects stamped within one transaction share one time. The kept time is valid while the
    // transaction runs and is dropped when it ends, so the next transaction asks the server anew.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return Now();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (FStampTime && db && db->TransactionInProgress())
        return *FStampTime;
    FStampTime.reset();
    // Each request is a round trip to the server: an import of many objects
    // in one transaction asked it for every object.
    const TDateTime time = asc->ServerTime();
    if (!db)
        return time;
    if (!FStampWatch) {
        FStampWatch = std::make_shared<TTransactionWatch>();
        // Level 1 is the outermost transaction. When a nested one ends the time stays, so an
        // import that opens a nested transaction per object still makes one request.
        FStampWatch->Ended = [this](int Level, bool) {
            if (Level == 1)
                FStampTime.reset();
        };
    }
    // The time is kept just when the watch is attached to a running transaction. Outside one
    // nothing would announce the end, and a kept time would grow stale.
    if (db->TransactionWatch(FStampWatch) > 0)
        FStampTime = time;
    return time;
}

void TGrfFile::Stamp(IMapObject& Obj, bool Creation)
{
    // Without the administration service the object keeps the update user it came with.
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    Obj.SetUpdateTime(StampTime());
    if (sysAdmin)
        Obj.SetUpdateUser(sysAdmin->ActiveUser());
    if (!Creation)
        return;
    // Creation values are filled in just when they are zero, so an object moved from another file
    // keeps its original author and date. Update time and user must be set before this, because
    // they are what is copied.
    if (Obj.GetCreationTime() == 0)
        Obj.SetCreationTime(Obj.GetUpdateTime());
    if (Obj.GetCreationUser() == 0)
        Obj.SetCreationUser(Obj.GetUpdateUser());
}

void TGrfFile::Archive(const TGrfIdt& Idt, const QString& ObjectName, const void* OldRow, const void* NewRow)
{
    // The pair of rows tells the kind of change: no old row for an insert, no new row for a
    // delete, both for a replacement. Callers come here after the commit, so the archive does not
    // record a change that was rolled back.
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (archive)
        archive->MemoryObj(FTable, Idt, ObjectName, OldRow, NewRow);
}


QString TGrfFile::ObjectRow(IMapObject& Obj, TGrfFileRec& Rec, void* Row)
{
    // Returns an empty text on success and the reason otherwise. Rec is filled as well as Row,
    // because the statistics work from the record and the table from the row.
    Obj.SaveToData(Rec);
    if (!Rec.Data)
        return QStringLiteral("objekt nelze uložit");
    // Has to precede RecToRow, whose cast would turn a coordinate of -1 into 4294967295.
    if (QString refusal = RectRefusal(Rec.Rect); !refusal.isEmpty())
        return refusal;
    RecToRow(*FTable, Rec, Row);
    return QString();
}

int IGrfFile::ObjectsInsertEach(const std::vector<IMapObjectPtr>& Objs, std::vector<bool>& Written)
{
    // Tries the whole list in one transaction first. If that fails, nothing of it is stored and
    // the objects are written singly, so one bad object among a hundred costs itself and not the
    // other ninety-nine. A list of one goes straight to the single write. False leaves the
    // objects' dates and users as they are.
    const bool together = Objs.size() > 1 && ObjectsInsert(QList<IMapObjectPtr>(Objs.begin(), Objs.end()), false);
    Written.assign(Objs.size(), together);
    if (together)
        return int(Objs.size());
    int count = 0;
    for (size_t i = 0; i < Objs.size(); ++i) {
        // Written keeps a flag per object in the order of Objs. After a lost connection the loop
        // stops, and the objects not reached keep the false they were given above.
        if ((Written[i] = ObjectInsert(Objs[i], false)))
            ++count;
        // Without its server every one left would fail and log the same.
        else if (IdaConnectionLost(this))
            break;
    }
    return count;
}

bool TGrfFile::ObjectsInsert(const QList<IMapObjectPtr>& Objs, bool Updated)
{
    FWriteFailure.clear();
    const auto work = Work();
    if (!FTable) {
        FWriteFailure = QStringLiteral("soubor není otevřen");
        return false;
    }
    if (Objs.isEmpty())
        return true;
    // The whole list is checked before the transaction opens, so an unusable object costs no work
    // in the database.
    for (const IMapObjectPtr& obj : Objs)
        if (!obj || obj->GetIdt().IsNull()) {
            FWriteFailure = obj ? QStringLiteral("objekt nemá identifikátor") : QStringLiteral("žádný objekt k zápisu");
            return false;
        }
    FUpdated = true;
    // Nothing is logged here: the caller that gets false writes the
    // objects one by one, and each write tells its own failure.
    try {
        // Each return ahead of Commit leaves the transaction uncommitted, so rows and statistics
        // are stored together or not at all.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started()) {
            FWriteFailure = Reason(FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText()
                                                         : FTable->GetLastErrorText());
            return false;
        }
        const int count = int(Objs.size());
        // The rows live in one block, which RecordsAdd takes whole. They must outlast the commit,
        // since the archive reads them afterwards.
        TidaRecordArray rows(FTable, count);
        QList<TGrfFileRec> recs(count);
        for (int k = 0; k < count; ++k) {
            if (Updated)
                Stamp(*Objs[k], true);
            if (const QString refusal = ObjectRow(*Objs[k], recs[k], rows.At(k)); !refusal.isEmpty()) {
                FWriteFailure = Reason(refusal);
                return false;
            }
        }
        FTable->ActivatePrimaryIndex();
        // The rows go in by a few statements of many rows each, where one
        // write per object costs a statement, a save point and a look at
        // the statistics each.
        if (!FTable->RecordsAdd(rows.Data(), count)) {
            FWriteFailure = Reason(FTable->GetLastErrorText());
            return false;
        }
        // Belongs to the same transaction as the rows: counts stored separately could differ from
        // the table after a failure in between.
        if (!AddToStoredSystemInfo(recs)) {
            FWriteFailure = Reason(FTable->GetLastErrorText());
            return false;
        }
        if (!transaction.Commit()) {
            FWriteFailure = Reason(FTable->GetDatabase()->GetLastErrorText());
            return false;
        }
        // Runs after the commit, because neither the reservation nor the archive should hear of
        // rows that did not reach the file.
        for (int k = 0; k < count; ++k) {
            NoteWrittenNumber(Objs[k]->GetIdt());
            Archive(Objs[k]->GetIdt(), Objs[k]->GetObjectName(), nullptr, rows.At(k));
        }
        return true;
    } catch (const std::exception& e) {
        FWriteFailure = Reason(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TGrfFile::WriteObject(TWriteKind Kind, const IMapObjectPtr& Obj, bool Updated)
{
    // Indexed by TWriteKind, so the order has to follow that enumeration.
    static const char* const Names[] = {"TGrfFile.ObjectAdd", "TGrfFile.ObjectInsert", "TGrfFile.ObjectReplace"};
    FWriteFailure.clear();
    const QString noIdentity = QStringLiteral("objekt nemá identifikátor");
    if (!Obj) {
        FWriteFailure = QStringLiteral("žádný objekt k zápisu");
        return false;
    }
    if (Kind != wkAdd && Obj->GetIdt().IsNull()) {
        FWriteFailure = noIdentity;
        return false;
    }
    const auto work = Work();
    if (!FTable) {
        FWriteFailure = QStringLiteral("soubor není otevřen");
        return false;
    }
    // Add and insert count as creation and may fill in author and date; a replacement changes the
    // update values alone.
    if (Updated)
        Stamp(*Obj, Kind != wkReplace);
    if (Obj->GetIdt().IsNull()) {
        FWriteFailure = noIdentity;
        return false;
    }

    FUpdated = true;
    // The reason stays the file's last error, for whoever tells the user.
    auto fail = [&](const QString& Text) {
        FWriteFailure = Reason(Text);
        WriteLogLineFmt(mtErr, QStringLiteral("%s: %s [Table: %s Idt: %s]"),
                        {QString::fromLatin1(Names[Kind]), FWriteFailure, FTableName, GrfIdtToStr(Obj->GetIdt())});
        return false;
    };
    try {
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return fail(FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText() : FTable->GetLastErrorText());
        // The number is chosen inside the write transaction and set on the object before
        // ObjectRow, because the record takes its identifier from the object. Chosen earlier, the
        // same number could be found free by another client.
        if (Kind == wkAdd) {
            int32_t number = 0;
            if (!NextIdtNumber(Obj->GetIdt(), number))
                return fail(QStringLiteral("číselná řada objektů je vyčerpána"));
            Obj->SetNumber(number);
        }
        TGrfFileRec rec;
        TRow newRow(FTable);
        if (const QString refusal = ObjectRow(*Obj, rec, newRow.Data()); !refusal.isEmpty())
            return fail(refusal);
        FTable->ActivatePrimaryIndex();
        std::unique_ptr<TRow> oldRow;
        TGrfFileRec oldRec;
        bool written;
        if (Kind == wkReplace) {
            oldRow = std::make_unique<TRow>(FTable);
            // This puts the new record into the old row merely to supply the key. RecordFind then
            // overwrites the buffer with the stored row, which the statistics and the archive need
            // as the former state.
            RecToRow(*FTable, rec, oldRow->Data());
            if (!FTable->RecordFind(oldRow->Data(), true, 0))
                return fail(QStringLiteral("objekt v souboru není"));
            written = FTable->RecordModify(newRow.Data(), true);
            if (written)
                oldRec = RowToRec(*FTable, oldRow->Data());
        } else {
            written = FTable->RecordAdd(newRow.Data());
        }
        if (!written)
            return fail(FTable->GetLastErrorText());
        // Four cases follow. Counted before and after under the same kind and level is a
        // modification; counted just before is a deletion; counted just after is an insertion;
        // counted at neither time changes nothing. For an added or inserted object oldCounted is
        // false, so it can lead just to an insertion.
        const bool oldCounted = Kind == wkReplace && CountedInSystemInfo(oldRec);
        const bool newCounted = CountedInSystemInfo(rec);
        // The same identifier keeps its kind and level; a row that leaves
        // the counted rows leaves the counts.
        const bool samePair =
            oldCounted && newCounted && oldRec.Idt.Kind == rec.Idt.Kind && oldRec.Idt.Level == rec.Idt.Level;
        if (oldCounted && !samePair && !UpdateStoredSystemInfo(utDelete, oldRec))
            return fail(FTable->GetLastErrorText());
        if (newCounted && !UpdateStoredSystemInfo(samePair ? utModify : utInsert, rec, samePair ? &oldRec : nullptr))
            return fail(FTable->GetLastErrorText());
        if (!transaction.Commit())
            return fail(FTable->GetDatabase()->GetLastErrorText());
        NoteWrittenNumber(Obj->GetIdt());
        // Both rows must still be alive here, which is why oldRow is declared outside the branch
        // that fills it.
        Archive(Obj->GetIdt(), Obj->GetObjectName(), oldRow ? oldRow->Data() : nullptr, newRow.Data());
        return true;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

QString TGrfFile::GetLastErrorStr() const
{
    // A failed write is told first, since the table's own error may belong to a later or unrelated
    // call. Inserts, replacements and deletions clear FWriteFailure at their start, so after a
    // success the base class answers again.
    return FWriteFailure.isEmpty() ? TIdaFile::GetLastErrorStr() : FWriteFailure;
}

bool TGrfFile::ObjectAdd(const IMapObjectPtr& Obj, bool Updated) { return WriteObject(wkAdd, Obj, Updated); }
bool TGrfFile::ObjectInsert(const IMapObjectPtr& Obj, bool Updated) { return WriteObject(wkInsert, Obj, Updated); }
bool TGrfFile::ObjectReplace(const IMapObjectPtr& Obj, bool Updated)
{
    return WriteObject(wkReplace, Obj, Updated);
}

bool TGrfFile::ObjectWrite(const IMapObjectPtr& Obj, bool Updated)
{
    if (!Obj)
        return false;
    // The existence test picks the write. An object that appears or vanishes in between makes the
    // chosen write fail with its reason; it is not retried as the other kind.
    return ObjectExists(Obj->GetIdt()) ? ObjectReplace(Obj, Updated) : ObjectInsert(Obj, Updated);
}

bool TGrfFile::ObjectDelete(const TGrfIdt& Idt)
{
    FWriteFailure.clear();
    const auto work = Work();
    if (!FTable) {
        FWriteFailure = QStringLiteral("soubor není otevřen");
        return false;
    }
    FUpdated = true;
    auto fail = [&](const QString& Text) {
        FWriteFailure = Reason(Text);
        WriteLogLineFmt(mtErr, QStringLiteral("TGrfFile.ObjectDelete: %s [table: %s Idt: %s]"),
                        {FWriteFailure, FTableName, GrfIdtToStr(Idt)});
        return false;
    };
    try {
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return fail(FTable->GetLastErrorText());
        // One buffer serves twice: first with the key for the find, then with the stored row. The
        // stored row is needed after the deletion for the statistics, the object's name and the
        // archive.
        TRow oldRow(FTable);
        TGrfFileRec key;
        key.Idt = Idt;
        RecToRow(*FTable, key, oldRow.Data());
        FTable->ActivatePrimaryIndex();
        if (!FTable->RecordFind(oldRow.Data(), true, 0))
            return fail(QStringLiteral("objekt v souboru není"));
        // Takes no key: it removes the record that RecordFind has just found, so no other movement
        // in the table may come between the two.
        if (!FTable->RecordDelete())
            return fail(FTable->GetLastErrorText());
        const TGrfFileRec oldRec = RowToRec(*FTable, oldRow.Data());
        if (CountedInSystemInfo(oldRec) && !UpdateStoredSystemInfo(utDelete, oldRec))
            return fail(FTable->GetLastErrorText());
        if (!transaction.Commit())
            return fail(FTable->GetLastErrorText());
        // The archive should show the name the object had, so the object is rebuilt from the
        // deleted row. When its kind is unknown or its data cannot be loaded, the identifier's
        // text stays as the name; the deletion itself is already committed.
        QString name = GrfIdtToStr(Idt);
        if (const IMapObjectPtr obj = CreateMapObjectByKind(Idt.Kind)) {
            QString reason;
            if (obj->LoadFromData(oldRec, reason)) {
                obj->SetLayerType(FLayerType);
                name = obj->GetObjectName();
            }
        }
        Archive(Idt, name, oldRow.Data(), nullptr);
        return true;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- numbers

bool TGrfFile::NextIdtNumber(const TGrfIdt& Idt, int32_t& Number)
{
    // The range covers one series, that is one kind, level and specif, and its last row in index
    // order holds the largest number. With rows 1, 2 and 7 the answer is 8: gaps are not filled. A
    // series without rows starts at 1.
    constexpr int32_t MaxNumber = std::numeric_limits<int32_t>::max();
    FTable->ActivatePrimaryIndex();
    const QVariantList low = IdtKey(TGrfIdt::Make(Idt.Kind, Idt.Level, Idt.Specif, -MaxNumber));
    const QVariantList high = IdtKey(TGrfIdt::Make(Idt.Kind, Idt.Level, Idt.Specif, MaxNumber));
    if (!FTable->RangeApplyF(low, high))
        return false;
    // The range must not outlive the method, since the finds and seeks of other methods would then
    // see just this series.
    const auto clear = qScopeGuard([this] { FTable->RangeClear(); });
    Number = 1;
    if (!FTable->Last())
        return true;
    TRow row(FTable);
    if (!FTable->RecordRead(row.Data(), false))
        return true;
    const int32_t largest = FTable->GetTrueValue(row.Data(), fiNumber).toInt();
    // Adding 1 to the largest int32_t would overflow, so the series is reported as exhausted, with
    // Number set to 0.
    if (largest == MaxNumber) {
        Number = 0;
        return false;
    }
    Number = largest + 1;
    return true;
}

int32_t TGrfFile::FreeIdtNumber(const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return 0;
    int32_t number = 0;
    // Returns 0 for a failure. A series holding just negative numbers gives a negative or zero
    // answer, for example -4 after -5, and NextUniqueNumber has to allow for it.
    return NextIdtNumber(Idt, number) ? number : 0;
}

std::shared_ptr<IObjIdtLock> TGrfFile::IdtLockOf(const TGrfFileRec* Rec)
{
    // Without a record the result is a new, empty lock. A record that cannot be loaded gives a
    // cleared lock rather than null, so numbering can go on from the largest number in the file.
    // Null means that the factory makes no such object.
    const IObjIdtLockPtr lock = std::dynamic_pointer_cast<IObjIdtLock>(CreateMapObjectByKind(IdtLockKind));
    if (lock && Rec) {
        // The stream may have been read before, as in ReleaseIdtNumbers, and loading starts at the
        // current position.
        if (Rec->Data)
            Rec->Data->Seek(0, IStream::STREAM_SEEK_SET);
        QString reason;
        if (!lock->LoadFromData(*Rec, reason))
            lock->Clear();
    }
    return lock;
}

std::shared_ptr<IObjIdtLock> TGrfFile::ReadIdtLock(bool& Existed, TGrfFileRec* Stored)
{
    TRow row(FTable);
    TGrfFileRec key;
    key.Idt = IdtLockIdt;
    RecToRow(*FTable, key, row.Data());
    FTable->ActivatePrimaryIndex();
    // Existed tells the later write whether to modify or to add the record. Stored is filled just
    // when the record is there.
    Existed = FTable->RecordFind(row.Data(), true, 0);
    if (!Existed)
        return IdtLockOf(nullptr);
    const TGrfFileRec rec = RowToRec(*FTable, row.Data());
    if (Stored)
        *Stored = rec;
    return IdtLockOf(&rec);
}

bool TGrfFile::WriteIdtLockRec(const TGrfFileRec& Rec, bool Existed)
{
    if (!Rec.Data)
        return false;
    Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
    TRow row(FTable);
    RecToRow(*FTable, Rec, row.Data());
    FTable->ActivatePrimaryIndex();
    // Modifying relies on ReadIdtLock having found the record in the same transaction; Existed
    // must be the value it returned.
    return Existed ? FTable->RecordModify(row.Data(), true) : FTable->RecordAdd(row.Data());
}

bool TGrfFile::WriteIdtLock(IObjIdtLock& Lock, bool Existed, QByteArray* Written)
{
    // A lock fresh from the factory has no identifier of its own yet, and the record must be
    // stored under the one that ReadIdtLock looks for. Written, when asked for, receives the exact
    // bytes, by which ReleaseIdtNumbers later recognises an untouched record.
    Lock.SetIdt(IdtLockIdt);
    TGrfFileRec rec;
    Lock.SaveToData(rec);
    if (Written && rec.Data) {
        *Written = IStreamToBytes(rec.Data);
        rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
    }
    return WriteIdtLockRec(rec, Existed);
}

int64_t TGrfFile::NextUniqueNumber(const IObjIdtLock& Lock, const TGrfIdt& Idt, int32_t Free)
{
    // Takes the larger of the number after the last one handed out and the file's free number.
    // Last 12 and free 9 give 13, so the numbers of deleted objects are not used again; last 5 and
    // free 9 give 9. A negative free number is passed over. The 64-bit result lets the caller see
    // an overflow.
    const int64_t last = Lock.GetLastUsedNumber(Idt.Kind, Idt.Level, Idt.Specif);
    return Free < 0 || last + 1 >= Free ? last + 1 : Free;
}

int32_t TGrfFile::LocalUniqueIdtNumber(const TGrfIdt& Idt, QString& LogText)
{
    if (const int32_t reserved = ReservedIdtNumber(Idt))
        return reserved;
    // Free number, lock record and its new state in one write transaction:
    // another client waits until this one has stored what it handed out.
    // A refusal of the database (a full disk) is named: the record's name
    // alone tells a user nothing.
    const auto refused = [this](const QString& What, const QString& Why = QString()) {
        // The reason passed in comes first, then the table's error, then the database's; a text
        // that merely says "no error" is passed over in favour of the next. If none tells
        // anything, What stands alone, without brackets.
        const QString none = IdaErrorToStr(TIdaError());
        const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
        QString reason = Why;
        for (const QString& told : {FTable ? FTable->GetLastErrorText() : QString(),
                                    db ? db->GetLastErrorText() : QString()})
            if (reason.isEmpty() || reason == none)
                reason = told;
        return reason.isEmpty() || reason == none ? What : What + QStringLiteral(" (") + reason + QLatin1Char(')');
    };
    TWriteTransaction transaction(FTable);
    if (!transaction.Started()) {
        LogText = refused(QStringLiteral("Objekt nvoIdtLock nejde zapsat"));
        return 0;
    }
    // Comes before ReadIdtLock, because finding the free number applies a range and moves within
    // the table, while the write below modifies the lock record that was found last.
    const int32_t free = FreeIdtNumber(Idt);
    bool existed = false;
    const IObjIdtLockPtr lock = ReadIdtLock(existed);
    if (!lock) {
        LogText = QStringLiteral("Objekt nvoIdtLock nejde založit");
        return 0;
    }
    const int64_t result = NextUniqueNumber(*lock, Idt, free);
    // Checked in 64 bits before the narrowing below: after 2147483647 has been handed out, the
    // result is 2147483648 and is refused.
    if (result > std::numeric_limits<int32_t>::max()) {
        LogText = QStringLiteral("Objekt nvoIdtLock nejde zapsat");
        return 0;
    }
    lock->SetLastUsedNumber(Idt.Kind, Idt.Level, Idt.Specif, uint32_t(result));
    QString why;
    // A failed write skips the commit. The number is returned just when the record that remembers
    // it is stored; otherwise another client could receive the same one.
    if (!WriteIdtLock(*lock, existed) || !transaction.Commit(&why)) {
        LogText = refused(existed ? QStringLiteral("Objekt nvoIdtLock nejde zapsat")
                                  : QStringLiteral("Objekt nvoIdtLock nejde založit"),
                          why);
        return 0;
    }
    FUpdated = true;
    return int32_t(result);
}

uint64_t TGrfFile::NumberSeries(const TGrfIdt& Idt)
{
    // Packs a series into one key: specif in the low 32 bits, level above it, kind from bit 48.
    // Kind 2, level 5 and specif -1 give 0x00020005FFFFFFFF. Without the cast to uint32_t the sign
    // of a negative specif would fill the upper half and destroy kind and level.
    return uint64_t(Idt.Kind) << 48 | uint64_t(Idt.Level) << 32 | uint32_t(Idt.Specif);
}

void TGrfFile::ReserveIdtNumbers(const TGrfIdts& Idts)
{
    // An earlier reservation is given back first, since FReserved can hold one at a time.
    ReleaseIdtNumbers();
    if (Idts.isEmpty())
        return;
    // A synchronised table takes its numbers from the application server,
    // which hands out no blocks to give back.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    bool synchronised = false;
    QString error;
    if (!asc || !asc->SyncTableExists(FDatabaseName, FTableName, synchronised, error) || synchronised)
        return;
    const auto work = Work();
    if (!FTable)
        return;
    // Counts the identifiers per series and keeps one of each in the order met. A new entry in
    // counts starts at 0, so the comparison is true just the first time.
    QList<TGrfIdt> firsts;
    QHash<uint64_t, int64_t> counts;
    for (const TGrfIdt& idt : Idts)
        if (counts[NumberSeries(idt)]++ == 0)
            firsts.append(idt);
    try {
        // Without a reservation every number is taken one at a time: a
        // failure here changes nothing but the speed.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return;
        QList<int32_t> free;
        // All free numbers are gathered before the lock record is read, because each search moves
        // within the table.
        for (const TGrfIdt& idt : firsts)
            free.append(FreeIdtNumber(idt));
        TIdtReservation reservation;
        const IObjIdtLockPtr lock = ReadIdtLock(reservation.Existed, &reservation.Before);
        if (!lock)
            return;
        constexpr int64_t MaxNumber = std::numeric_limits<int32_t>::max();
        for (int i = 0; i < firsts.size(); ++i) {
            const TGrfIdt& idt = firsts[i];
            const uint64_t series = NumberSeries(idt);
            TIdtBlock block;
            // For three objects in a series whose last number is 10 and whose free number is 9,
            // Next becomes 11, End 13 and Handed 10. The record stores 13 at once, so other
            // clients continue at 14 while this file hands out 11 to 13 from memory.
            block.Next = NextUniqueNumber(*lock, idt, free[i]);
            // Past the greatest number the series is left to the
            // one-at-a-time numbering, which reports it.
            if (block.Next > MaxNumber)
                continue;
            // Near the limit the block is shortened: five objects starting at 2147483645 get the
            // three numbers that are left, and the rest are asked for singly.
            block.End = std::min(block.Next + counts.value(series) - 1, MaxNumber);
            block.Handed = lock->GetLastUsedNumber(idt.Kind, idt.Level, idt.Specif);
            lock->SetLastUsedNumber(idt.Kind, idt.Level, idt.Specif, uint32_t(block.End));
            reservation.Blocks.insert(series, block);
        }
        if (!WriteIdtLock(*lock, reservation.Existed, &reservation.Written) || !transaction.Commit())
            return;
        // The reservation takes effect after the commit alone; a failure earlier leaves FReserved
        // empty.
        FUpdated = true;
        FReserved = std::move(reservation);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TGrfFile.ReserveIdtNumbers: ") + QString::fromUtf8(e.what()));
    }
}

int32_t TGrfFile::ReservedIdtNumber(const TGrfIdt& Idt)
{
    if (!FReserved)
        return 0;
    const uint64_t series = NumberSeries(Idt);
    const auto it = FReserved->Blocks.find(series);
    // Zero sends the caller to one-at-a-time numbering, both for a series without a block and for
    // a block that is used up.
    if (it == FReserved->Blocks.end() || it->Next > it->End)
        return 0;
    // TakenOrder lists a series once, at its first use. Releasing repeats that order, so the lock
    // record ends up with its series in the order of use.
    if (!it->Taken)
        FReserved->TakenOrder.append(series);
    it->Taken = true;
    it->Handed = it->Next++;
    FUpdated = true;
    return int32_t(it->Handed);
}

void TGrfFile::NoteWrittenNumber(const TGrfIdt& Idt)
{
    if (!FReserved)
        return;
    // One at a time the next number follows the file's largest: so does
    // the reservation, for what this file wrote.
    const auto it = FReserved->Blocks.find(NumberSeries(Idt));
    // An object written under a number of its own pushes the block forward: with Next 12 and End
    // 15, writing number 13 makes Next 14. Writing 20 makes it 21, past End, and the block counts
    // as used up. Smaller numbers change nothing.
    if (it != FReserved->Blocks.end() && Idt.Number >= it->Next)
        it->Next = int64_t(Idt.Number) + 1;
}

void TGrfFile::ReleaseIdtNumbers()
{
    if (!FReserved)
        return;
    // Taken out of the member before anything can fail, so the reservation is released at most
    // once and later requests no longer draw on it.
    const TIdtReservation reservation = std::move(*FReserved);
    FReserved.reset();
    const auto work = Work();
    if (!FTable)
        return;
    try {
        // What is not given back stays unused: numbers are skipped, never
        // handed out twice.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return;
        bool existed = false;
        TGrfFileRec stored;
        IObjIdtLockPtr lock = ReadIdtLock(existed, &stored);
        if (!lock || !existed)
            return;
        // Unpacks the key made by NumberSeries and sets the series back to the last number really
        // handed out. For a block of 11 to 13 from which 11 and 12 were taken, that is 12.
        const auto lastHanded = [&](uint64_t Series, IObjIdtLock& Lock) {
            Lock.SetLastUsedNumber(uint8_t(Series >> 48), uint16_t(Series >> 32), int32_t(uint32_t(Series)),
                                   uint32_t(reservation.Blocks.value(Series).Handed));
        };
        bool written = false;
        // Compares the stored bytes with those that ReserveIdtNumbers wrote; equal bytes mean that
        // the earlier state can be put back without losing another client's number.
        if (IStreamToBytes(stored.Data) == reservation.Written) {
            // Nobody numbered since the reservation: the record as numbering
            // one at a time leaves it, series first used in the order used.
            if (reservation.TakenOrder.isEmpty()) {
                // No number was used, so the record returns to what it was before the reservation.
                // If the reservation had created it, it is deleted again; RecordDelete acts on the
                // record that ReadIdtLock has just found.
                written = reservation.Existed ? WriteIdtLockRec(reservation.Before, true) : FTable->RecordDelete();
            } else {
                lock = IdtLockOf(reservation.Existed ? &reservation.Before : nullptr);
                if (!lock)
                    return;
                for (const uint64_t series : reservation.TakenOrder)
                    lastHanded(series, *lock);
                written = WriteIdtLock(*lock, true);
            }
        } else {
            // Others numbered too: only the series still at the end of their
            // reservation go back.
            for (auto it = reservation.Blocks.cbegin(); it != reservation.Blocks.cend(); ++it)
                if (lock->GetLastUsedNumber(uint8_t(it.key() >> 48), uint16_t(it.key() >> 32),
                                            int32_t(uint32_t(it.key()))) == uint32_t(it->End))
                    lastHanded(it.key(), *lock);
            written = WriteIdtLock(*lock, true);
        }
        if (written)
            transaction.Commit();
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TGrfFile.ReleaseIdtNumbers: ") + QString::fromUtf8(e.what()));
    }
}

int32_t TGrfFile::UniqueIdtNumber(const TGrfIdt& Idt, QString& LogText)
{
    // Twelve letters for kinds 1 to 12, read with Kind - 1; other kinds appear as their number.
    // The letter becomes part of the server's key, so changing it would start the numbering of
    // that kind under a new key.
    static const char KindLetters[] = "BLPTEKOSAPLH";
    LogText.clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc) {
        LogText = QStringLiteral("TGrfFile.UniqueIdtNumber: chybí klient aplikačního serveru");
        return 0;
    }
    bool synchronised = false;
    QString error;
    if (!asc->SyncTableExists(FDatabaseName, FTableName, synchronised, error)) {
        LogText = error;
        return 0;
    }
    const auto work = Work();
    if (!FTable)
        return 0;
    try {
        // A table that is not synchronised is numbered through its own lock record, within the
        // database. A synchronised one asks the server, which then keeps the series under the key
        // built below.
        if (!synchronised)
            return LocalUniqueIdtNumber(Idt, LogText);
        if (!asc->SyncTableAccess(FDatabaseName, FTableName, false, error)) {
            LogText = error;
            return 0;
        }
        int32_t candidate = 0;
        NextIdtNumber(Idt, candidate);
        const QString letter = Idt.Kind >= 1 && Idt.Kind <= 12 ? QString(QChar::fromLatin1(KindLetters[Idt.Kind - 1]))
                                                               : QString::number(Idt.Kind);
        // For table "Plan", kind 1, level 5 and specif 100 the key is Plan\B\5\100.
        const QString key = FTableName + u'\\' + letter + u'\\' + QString::number(Idt.Level) + u'\\' +
                            QString::number(Idt.Specif);
        int32_t number = 0;
        TMsgType msgType = mtInf;
        QString msg;
        if (asc->SyncUniqueNumber(FDatabaseName, key, candidate, 1, number, msgType, msg))
            return number;
        // Offline the server cannot vouch for a number, so a random negative one is taken. It
        // stays clear of the positive numbers of the normal series, and the chance of two offline
        // clients choosing the same is small, though not zero.
        if (asc->GetSyncKeyMode() == smOffline)
            return RandomIdtNumber(Idt, true);
        LogText = msg;
        return 0;
    } catch (const std::exception& e) {
        LogText = QString::fromUtf8(e.what());
        return 0;
    }
}

int32_t TGrfFile::RandomIdtNumber(const TGrfIdt& Idt, bool Negative)
{
    // The system generator's value is mixed with the clock to form the seed, so two clients
    // starting in the same millisecond do not draw the same sequence.
    QRandomGenerator random(quint32(CurrentMSecs()) ^ QRandomGenerator::system()->generate());
    for (;;) {
        // The bound is exclusive: r runs from 0 to 2147483646, so r + 1 and its negative both fit
        // into int32_t and zero cannot come out.
        const int32_t r = int32_t(random.bounded(2147483647u));
        const int32_t number = Negative ? -(r + 1) : r + 1;
        // Repeats until a number is free in this file. The number is not reserved, so it counts as
        // taken once the caller has written the object.
        if (!ObjectExists(TGrfIdt::Make(Idt.Kind, Idt.Level, Idt.Specif, number)))
            return number;
    }
}
