#include "accidents/export/ExportMSController.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppTable.h"
#include "accidents/data/RzvPackage.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/Records.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaAttach.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaScratchStore.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlLiterals.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <list>
#include <tuple>
#include <optional>
#include <utility>

const QString TExportMSController::ExpDbName = QStringLiteral("ExpNehDb");
const QString TExportMSController::LocalSession = QStringLiteral("local");
const QString TExportMSController::ArchiveMS = QStringLiteral("STRET2010_QVM_QVM.ZIP");
const QString TExportMSController::ArchiveProt = QStringLiteral("NEHODY2010_QVM.ZIP");
const QString TExportMSController::MsgCreateDb = QStringLiteral("Chyba založení dočasné databáze !");
const QString TExportMSController::MsgDeleteTable = QStringLiteral("Chyba vymazání původní tabulky: ");
const QString TExportMSController::MsgCompress = QStringLiteral("Chyba komprimace: ");
const QString TExportMSController::MsgWithErrors = QStringLiteral("Export byl dokončen s chybami (%d).");
const QString TExportMSController::MsgDateErr = QStringLiteral("Chyba naplnění položka DATUMNEH -> ");
const QString TExportMSController::MsgRegLabel = QStringLiteral("REGISTRAČNÍ ZNAČKA :");
const QString TExportMSController::MsgOwnerLabel = QStringLiteral("VLASTNÍK:");
const QString TExportMSController::MsgMajitel = QStringLiteral("MAJITEL");

std::function<TConnectionRec()> TExportMSController::ProtocolConnection = [] {
    const ILayerGRFPtr layer = GrfLayer();
    const auto app = layer ? std::dynamic_pointer_cast<IDaradGrfAppInterface>(layer->GetApp()) : nullptr;
    TCfgRec* cfg = app ? app->GetCfg() : nullptr;
    return cfg ? cfg->RZVParam.ProtocolCon : TConnectionRec();
};

namespace {

const QString keyExportSet = QStringLiteral("ExportSet");
const QString keyComp = QStringLiteral("Comprimace");
const QString keyExpDbName = QStringLiteral("ExpDbName");
const QString keyLastExp = QStringLiteral("LastExp");
const QString keyFldProt = QStringLiteral("FldProt");
constexpr int cMaxRows = 256;
// The places written together.
constexpr int cPlacesTogether = 1000;
// The time-out of a statement that copies the places from store to store.
constexpr int cCopyTimeoutMs = 300000;

const QString tableGrf = QStringLiteral("NEHODY");
const QString tableMS = QStringLiteral("NEHODY_NehRzv");
const QString tablePop = QStringLiteral("NEHODY_PopRzv");
// The stores of the two kinds while they are packed.
const QString dbMS = QStringLiteral("ExpNehDbMS");
const QString dbProt = QStringLiteral("ExpNehDbProt");

const QString msgNoRecord = QStringLiteral("datový záznam nenalezen: ");
const QString msgObjectWrite = QStringLiteral("chyba uložení gr.objektu nehody: ");
const QString msgRecordWrite = QStringLiteral("chyba uložení datového záznamu nehody: ");
const QString msgObjectRead = QStringLiteral("chyba čtení gr.objektu: ");
const QString msgProtocolWrite = QStringLiteral("Chyba uložení protokolu: ");
const QString captionNotExported = QStringLiteral("Export míst střetů");
const QString questionAbort = QStringLiteral("Chcete skutečně přerušit průběh?");

// A stored value Column of the field F as reading it into a record and
// writing the record back stores it (a value missing where the record holds
// zero or an empty text, a zero time or an empty text of a memo field
// stored as none); empty for a field whose round trip SQL does not
// write so.
QString asWritten(const TidaField& F, const QString& Column)
{
    switch (F.DataType) {
    case idaBoolean:
        return QStringLiteral("(coalesce(%1, 0) <> 0)").arg(Column);
    case idaAutoInc:
    case idaByte:
    case idaWord16:
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32:
    case idaInt64:
        return QStringLiteral("coalesce(%1, 0)").arg(Column);
    case idaSingle:
    case idaDouble:
    case idaExtended:
    case idaTime:
        return QStringLiteral("coalesce(%1, 0.0)").arg(Column);
    case idaDate:
        return Column;
    case idaDateTime:
        return QStringLiteral("nullif(%1, 0)").arg(Column);
    case idaUniChar:
    case idaAnsiChar:
    case idaUniString:
    case idaAnsiString:
        return QStringLiteral("coalesce(%1, '')").arg(Column);
    case idaUniText:
    case idaAnsiText:
        return QStringLiteral("nullif(%1, '')").arg(Column);
    case idaBlob:
    case idaPicture:
        return QStringLiteral("CASE WHEN length(%1) = 0 THEN NULL ELSE %1 END").arg(Column);
    default:
        return QString();
    }
}

QString withSeparator(const QString& Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

IidaManagerPtr ida()
{
    return Map ? Map->GetIda() : nullptr;
}

} // namespace

// The collision places of a range of identifiers read forward in their
// order, beside a walk through the objects of the same range in the same
// order: each object's place is found by going on, where finding it by its
// key costs a search and a statement per object.
class TExportMSController::TPlacesInOrder
{
public:
    TPlacesInOrder(const IidaDataSourcePtr& Source, const TGrfIdt& From, const TGrfIdt& To) : FSource(Source)
    {
        FSource->SetActiveIndex(QStringLiteral("Idt"));
        FOpen = FSource->RangeApplyF(apptable::IdtKey(From), apptable::IdtKey(To)) && FSource->First();
    }
    ~TPlacesInOrder()
    {
        FSource->RangeClear();
        FSource->ActivatePrimaryIndex();
    }
    TPlacesInOrder(const TPlacesInOrder&) = delete;
    TPlacesInOrder& operator=(const TPlacesInOrder&) = delete;

    // The place of Idt; false when it has none. The identifiers come in
    // ascending order.
    bool Find(const TGrfIdt& Idt, TNehodaRzvRec& Rec)
    {
        const auto key = [](const TGrfIdt& I) { return std::make_tuple(I.Kind, I.Level, I.Specif, I.Number); };
        while (FAt < FPlaces.size() || Refill()) {
            const TNehodaRzvRec& r = FPlaces[FAt];
            if (key(r.Idt) > key(Idt))
                return false;
            ++FAt;
            if (key(r.Idt) == key(Idt)) {
                Rec = r;
                return true;
            }
        }
        return false;
    }

private:
    bool Refill()
    {
        FPlaces.clear();
        FAt = 0;
        if (!FOpen)
            return false;
        TidaRecordArray rows(FSource, cBlock);
        int count = 0;
        if (!FSource->RecordsRead(rows.Data(), cBlock, count, true, rdForward) || count <= 0) {
            FOpen = false;
            return false;
        }
        for (int k = 0; k < count; ++k) {
            TNehodaRzvRec r;
            if (ReadRow(tNehodaRzvDef::Fields(), rows.At(k), r))
                FPlaces.append(r);
            FSource->RecordNull(rows.At(k));
        }
        return !FPlaces.isEmpty();
    }

    static constexpr int cBlock = 1000;
    IidaDataSourcePtr FSource;
    bool FOpen = false;
    QList<TNehodaRzvRec> FPlaces;
    qsizetype FAt = 0;
};

TExportMSController::TExportMSController(const QString& aDatabaseName, const QString& aTableName,
                                         const QString& aPassword)
    : TExportController(aDatabaseName, aTableName, aPassword)
{
}

TExportMSController::~TExportMSController()
{
    ReleaseOutput();
}

tFldProts TExportMSController::DefaultMapping()
{
    tFldProts rows;
    for (int k = 0; k < FieldCount; ++k)
        rows.append({int16_t(k), -1});
    return rows;
}

// ---------------------------------------------------------------- configuration

void TExportMSController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    FExportSet = tExportDefSet(Cfg->ReadByte(section, keyExportSet, FExportSet) & 3);
    FComp = Cfg->ReadBoolean(section, keyComp, FComp);
    FExpDbName = Cfg->ReadString(section, keyExpDbName, FExpDbName);
    FLastExp = Cfg->ReadDateTime(section, keyLastExp, FLastExp);
    tFldProts rows;
    for (int i = 0; i < cMaxRows; ++i) {
        const QString value = Cfg->ReadString(section, keyFldProt + QString::number(i), QString());
        if (value.isEmpty())
            break;
        const QStringList parts = value.split(QLatin1Char('|'));
        if (parts.size() != 2)
            continue;
        bool ok1 = false;
        bool ok2 = false;
        int nx = parts[0].trimmed().toInt(&ok1);
        int lotus = parts[1].trimmed().toInt(&ok2);
        if (!ok1)
            nx = -1;
        if (!ok2)
            lotus = -1;
        if (uint16_t(nx) >= FieldCount)
            continue;
        rows.append({int16_t(nx), int16_t(lotus)});
    }
    // A shorter stored mapping is completed, so that the conversion never
    // reads a position the list lacks.
    for (int k = int(rows.size()); k < FieldCount; ++k)
        rows.append({int16_t(k), -1});
    FldsProt = rows;
}

void TExportMSController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    Cfg->Write(section, keyExportSet, QVariant::fromValue(uint(FExportSet)));
    Cfg->WriteBoolean(section, keyComp, FComp);
    Cfg->WriteDateTime(section, keyLastExp, FLastExp);
    Cfg->WriteString(section, keyExpDbName, FExpDbName);
    for (int k = 0; k < FldsProt.size() && k < cMaxRows; ++k)
        Cfg->WriteString(section, keyFldProt + QString::number(k),
                         QString::number(FldsProt[k].Nx) + QLatin1Char('|') + QString::number(FldsProt[k].Lotus));
    for (int i = int(FldsProt.size()); i < cMaxRows; ++i) {
        const QString key = keyFldProt + QString::number(i);
        if (Cfg->ReadString(section, key, QString()).isEmpty())
            break;
        Cfg->WriteString(section, key, QString());
    }
}

// ---------------------------------------------------------------- the protocols

tNehodaPopisRec TExportMSController::ConvertProtocol(const tProtocolRow& Row, const tFldProts& Mapping,
                                                     bool& DateFailed)
{
    DateFailed = false;
    const auto mapped = [&](int k) { return k < Mapping.size() && Mapping[k].Lotus >= 0; };
    const auto col = [&](int k) -> QString {
        if (!mapped(k))
            return QString();
        const int c = Mapping[k].Lotus;
        return c < Row.size() ? Row[c].second : QString();
    };
    const int reg = int(MsgRegLabel.size());
    tNehodaPopisRec r;
    r.IdNeh = col(0);
    if (mapped(2)) {
        const QString d = col(2);
        r.DatumNeh = ParseDateTimeStr(d, d.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('.'));
        DateFailed = r.DatumNeh == 0;
    }
    r.SpecMista = col(3);
    r.Pricina = col(4);
    r.Podezrely = col(5);
    {
        const QString t = col(6);
        const qsizetype p = t.toUpper().indexOf(MsgRegLabel);
        if (p >= 0)
            r.Vozidlo = t.left(p).trimmed();
    }
    // The label and the one character after it go.
    const auto afterLabel = [reg](QString& Text, QString& Upper) {
        const qsizetype p = Upper.indexOf(MsgRegLabel);
        if (p >= 0) {
            Text.remove(0, p + reg + 1);
            Upper.remove(0, p + reg + 1);
        }
    };
    {
        QString t = col(7);
        QString u = t.toUpper();
        afterLabel(t, u);
        const qsizetype q = u.indexOf(MsgOwnerLabel);
        if (q >= 0)
            r.SPZ = t.left(q).trimmed();
    }
    {
        QString t = col(8);
        QString u = t.toUpper();
        afterLabel(t, u);
        const qsizetype q = u.indexOf(MsgOwnerLabel);
        if (q >= 0)
            r.Vlastnik = t.mid(q + MsgOwnerLabel.size() + 1).trimmed();
    }
    {
        const QString t = col(9);
        const qsizetype m = t.toUpper().indexOf(MsgMajitel);
        r.Skoda = m >= 0 ? t.left(m).trimmed() : t;
    }
    {
        const QString t = col(10);
        const qsizetype m = t.toUpper().indexOf(MsgMajitel);
        if (m >= 0)
            r.Majitel = t.mid(m + MsgMajitel.size());
    }
    r.VztahVoz = col(11);
    if (r.VztahVoz.endsWith(QLatin1Char(':')))
        r.VztahVoz.chop(1);
    r.Vyrizeno = col(12);
    r.AdresaRidic = col(14);
    if (mapped(PopisField)) {
        r.Popis = col(PopisField);
        for (int k = FieldCount; k < Mapping.size(); ++k)
            if (Mapping[k].Lotus != -1)
                r.Popis += col(k);
    }
    return r;
}

void TExportMSController::SaveProtocolCallBack(const tProtocolRow& Row, bool& Abort, QString& ErrorText)
{
    (void)Abort;
    ErrorText.clear();
    bool dateFailed = false;
    tNehodaPopisRec r = ConvertProtocol(Row, FldsProt, dateFailed);
    if (!r.IdNeh.isEmpty() && FDb)
        r.GrfObj = FDb->ExistsMS(r.IdNeh);
    if (dateFailed) {
        const int c = FldsProt.size() > 2 ? FldsProt[2].Lotus : -1;
        WriteLogLine(mtErr, MsgDateErr + (c >= 0 && c < Row.size() ? Row[c].second : QString()));
    }
    if (!FDbPop || !FDbPop->RecordWrite(r)) {
        ErrorText = msgProtocolWrite + r.IdNeh;
        ++FErrors;
    }
}

// ---------------------------------------------------------------- the collision places

void TExportMSController::ObjectError(const QString& Text)
{
    ++FErrors;
    ProgressError(Text);
}

void TExportMSController::SaveObjectCallBack(const IGrfObjectPtr& GrfObj)
{
    TNehodaRzvRec rec;
    if (FCookie) {
        rec = *FCookie;
    } else if (FInOrder) {
        if (!FInOrder->Find(GrfObj->GetIdt(), rec)) {
            ObjectError(msgNoRecord + GrfIdtToStr(GrfObj->GetIdt()));
            return;
        }
    } else {
        bool found = false;
        const IidaDataSourcePtr source = FDb->GetDataSource();
        if (source) {
            // The index stays chosen between the objects of a run.
            if (source->GetActiveIndex() != QStringLiteral("Idt"))
                source->SetActiveIndex(QStringLiteral("Idt"));
            TidaRecordBuffer buffer(source);
            if (source->RecordFindF(apptable::IdtKey(GrfObj->GetIdt()), buffer.Data(), true))
                found = ReadRow(tNehodaRzvDef::Fields(), buffer.Data(), rec);
        }
        if (!found) {
            ObjectError(msgNoRecord + GrfIdtToStr(GrfObj->GetIdt()));
            return;
        }
    }
    FPendingObjects.append(GrfObj);
    FPendingRecords.append(rec);
    if (FPendingObjects.size() >= cPlacesTogether)
        WritePending();
}

void TExportMSController::WritePlace(const IGrfObjectPtr& GrfObj, const TNehodaRzvRec& Rec)
{
    // The output starts empty: a place is added, and rewritten only when
    // the run meets it again.
    if (!FTargetFile->ObjectInsert(GrfObj, true) && !FTargetFile->ObjectWrite(GrfObj, true)) {
        ObjectError(msgObjectWrite + Rec.IdNeh);
        return;
    }
    if (!FDbTarget->RecordAdd(Rec) && !FDbTarget->RecordWrite(Rec)) {
        ObjectError(msgRecordWrite + Rec.IdNeh);
        return;
    }
    // The export date is written when the whole run has succeeded.
    FExported.append(Rec.Idt);
}

void TExportMSController::WritePending()
{
    const QList<IGrfObjectPtr> objects = std::exchange(FPendingObjects, {});
    const QList<TNehodaRzvRec> records = std::exchange(FPendingRecords, {});
    if (objects.isEmpty())
        return;
    // New places go in together, a few statements for all of them; a place
    // met again (or any refusal) sends the batch one by one, each place then
    // added or rewritten as before.
    if (!FTargetFile->ObjectsInsert(QList<IMapObjectPtr>(objects.begin(), objects.end()), true)) {
        for (int k = 0; k < objects.size(); ++k)
            WritePlace(objects[k], records[k]);
        return;
    }
    if (FDbTarget->RecordsAdd(records)) {
        for (const TNehodaRzvRec& r : records)
            FExported.append(r.Idt);
        return;
    }
    for (const TNehodaRzvRec& r : records) {
        if (!FDbTarget->RecordAdd(r) && !FDbTarget->RecordWrite(r))
            ObjectError(msgRecordWrite + r.IdNeh);
        else
            FExported.append(r.Idt);
    }
}

bool TExportMSController::AttachSource()
{
    const IidaDataSourcePtr records = FDb ? FDb->GetDataSource() : nullptr;
    const IidaDataSourcePtr objects = GetSourceFile() ? GetSourceFile()->GetDataSource() : nullptr;
    const IidaDataSourcePtr target = FTargetFile ? FTargetFile->GetDataSource() : nullptr;
    // Both source tables in one store, reached under the source's name.
    return records && objects && target && records->GetDatabase() && objects->GetDatabase() == records->GetDatabase() &&
           records->GetDatabase()->GetName() == FSourceDatabaseName &&
           IdaAttachForReading(target->GetDatabase(), records->GetDatabase());
}

// The rows of the objects and of their records go from the source's store
// into the output's by INSERT ... SELECT, as the objects read and written
// one by one would give them: the objects of kind 1 on level 11 that have
// a record, in the order of their identifiers, stamped with the time and
// user of the write; their records as they are. The objects' stored form
// is copied only where it is the one that reading and writing the object
// gives (the present version); otherwise, or where the two stores' tables
// differ in their columns, nothing is written and the objects go one by
// one. An object without its record is an error of its own, as there.
bool TExportMSController::CopyAllPlaces(int& Result)
{
    Result = 0;
    const IidaDataSourcePtr target = FTargetFile->GetDataSource();
    const IidaDataSourcePtr targetRecords = FDbTarget->GetDataSource();
    const IidaDataSourcePtr sourceObjects = GetSourceFile()->GetDataSource();
    const IidaDataSourcePtr sourceRecords = FDb->GetDataSource();
    const IidaDatabasePtr db = target ? target->GetDatabase() : nullptr;
    if (!db || !targetRecords || !sourceObjects || !sourceRecords)
        return false;
    const auto stored = [](const IidaDataSource& T) {
        QList<std::tuple<QString, int, int>> columns;
        for (const TidaField& f : T.GetFieldList())
            if (f.Mode == fmData)
                columns.append({f.Name.toUpper(), int(f.DataType), int(f.DataSize)});
        return columns;
    };
    if (stored(*target) != stored(*sourceObjects) || stored(*targetRecords) != stored(*sourceRecords))
        return false;
    const auto q = [](const QString& Name) { return SqlQuotedIdent(Name); };
    const QString from = q(FSourceDatabaseName) + QLatin1Char('.');
    const QString objects = from + q(FSourceTableName);
    const QString records = from + q(FSourceTableName + cNehRzvSuffix);
    const QString key = QStringLiteral("\"Kind\", \"Level\", \"Specif\", \"Number\"");
    const auto same = [](const QString& A, const QString& B) {
        return QStringLiteral("%2.\"Kind\" = %1.\"Kind\" AND %2.\"Level\" = %1.\"Level\" AND %2.\"Specif\" = "
                              "%1.\"Specif\" AND %2.\"Number\" = %1.\"Number\"")
            .arg(A, B);
    };
    const QString places = QStringLiteral("o.\"Kind\" = 1 AND o.\"Level\" = 11");
    const QString hasRecord = QStringLiteral("EXISTS (SELECT 1 FROM %1 r WHERE %2)").arg(records, same(QStringLiteral("o"), QStringLiteral("r")));
    const QString password = FSourcePassword;
    const auto run = [&](const QString& Sql) { return db->ExecQuery(password, Sql, cCopyTimeoutMs); };
    const auto each = [&](const QString& Sql, const std::function<void(const IidaQueryPtr&, void*)>& Row) {
        const IidaQueryPtr query = run(Sql);
        if (!query)
            return false;
        TIdaFile::ReadRecords(pmNone, QString(), query, QString(), false, rdForward,
                              [&](void* Rec) { Row(query, Rec); });
        return true;
    };
    int count = 0;
    bool otherForm = true;
    if (!each(QStringLiteral("SELECT count(*), coalesce(sum(o.\"Version\" <> %1), 0) FROM %2 o WHERE %3")
                  .arg(CurrentObjectVersion.ToWord())
                  .arg(objects, places),
              [&](const IidaQueryPtr& Q, void* Rec) {
                  count = Q->GetValue(Rec, 0).toInt();
                  otherForm = Q->GetValue(Rec, 1).toInt() != 0;
              }) ||
        otherForm)
        return false;
    // The stamp of the write, as each object written would get it.
    const TGrfFile::TStamp stamp = TGrfFile::CurrentStamp();
    const QString time = QString::number(stamp.Time, 'g', 17);
    const QString user = stamp.HasUser ? QString::number(stamp.User) : QStringLiteral("coalesce(o.\"UpdateUser\", 0)");
    QStringList names, values;
    for (const TidaField& f : target->GetFieldList()) {
        if (f.Mode != fmData)
            continue;
        const QString c = q(f.Name);
        const QString stored = asWritten(f, QStringLiteral("o.") + c);
        if (stored.isEmpty())
            return false;
        names << c;
        if (SameText(f.Name, QStringLiteral("UpdateTime")))
            values << time;
        else if (SameText(f.Name, QStringLiteral("UpdateUser")))
            values << user;
        else if (SameText(f.Name, QStringLiteral("CreationTime")) || SameText(f.Name, QStringLiteral("CreationUser")))
            values << QStringLiteral("CASE WHEN coalesce(o.%1, 0) = 0 THEN %2 ELSE o.%1 END")
                          .arg(c, SameText(f.Name, QStringLiteral("CreationTime")) ? time : user);
        else
            values << stored;
    }
    QStringList recordNames, recordValues;
    for (const TidaField& f : targetRecords->GetFieldList())
        if (f.Mode == fmData) {
            const QString stored = asWritten(f, QStringLiteral("r.") + q(f.Name));
            if (stored.isEmpty())
                return false;
            recordNames << q(f.Name);
            recordValues << stored;
        }
    ProgressInit(pmProgress, count, QString(), questionAbort);
    TProgressDoneGuard done;
    if (ProgressInterrupted()) {
        Result = 1;
        return true;
    }
    // A failure gives back what this copy wrote: the objects then go one by one.
    TWriteTransaction copy(db);
    IidaQueryPtr copiedObjects;
    if (!copy.Started() ||
        !(copiedObjects = run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 o WHERE %5 AND %6 ORDER BY o.\"Kind\", "
                                             "o.\"Level\", o.\"Specif\", o.\"Number\"")
                                  .arg(q(tableGrf), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                       objects, places, hasRecord))) ||
        !run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 r WHERE r.\"Kind\" = 1 AND r.\"Level\" = 11 AND "
                            "EXISTS (SELECT 1 FROM %5 o WHERE %6) ORDER BY r.\"Kind\", r.\"Level\", r.\"Specif\", "
                            "r.\"Number\"")
                 .arg(q(tableMS), recordNames.join(QStringLiteral(", ")), recordValues.join(QStringLiteral(", ")), records, objects,
                      same(QStringLiteral("r"), QStringLiteral("o")))))
        return false;
    QList<TGrfIdt> exported;
    const auto idtOf = [](const IidaQueryPtr& Q, void* Rec) {
        return TGrfIdt::Make(uint8_t(Q->GetValue(Rec, 0).toUInt()), uint16_t(Q->GetValue(Rec, 1).toUInt()),
                             Q->GetValue(Rec, 2).toInt(), Q->GetValue(Rec, 3).toInt());
    };
    if (!each(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(key, q(tableMS)),
              [&](const IidaQueryPtr& Q, void* Rec) { exported.append(idtOf(Q, Rec)); }) ||
        !copy.Commit())
        return false;
    FExported = exported;
    // The objects without their records, each an error as where each object
    // looks for its own; none when every object of the places went (read in
    // the same transaction as the count).
    if (copiedObjects->GetRowsAffected() != count)
        each(QStringLiteral("SELECT %1 FROM %2 o WHERE %3 AND NOT %4 ORDER BY %1").arg(key, objects, places, hasRecord),
             [&](const IidaQueryPtr& Q, void* Rec) { ObjectError(msgNoRecord + GrfIdtToStr(idtOf(Q, Rec))); });
    ProgressIncrement(count);
    if (ProgressInterrupted())
        Result = 1;
    return true;
}

int TExportMSController::ExportNotExported()
{
    ProgressInit(pmProgress, int(FDb->NotExportCount()), captionNotExported, questionAbort);
    TProgressDoneGuard done;
    // The records are taken first and the objects read afterwards, so that
    // nothing written during the walk changes what it visits.
    QList<TNehodaRzvRec> records;
    const IidaDataSourcePtr source = FDb->GetDataSource();
    if (!source)
        return 2;
    source->SetActiveIndex(QStringLiteral("DAT_EXPORT"));
    if (source->RangeApplyF({TDateTime(0)}, {TDateTime(0)})) {
        TidaRecordBuffer buffer(source);
        for (bool more = source->First(); more; more = source->Next()) {
            TNehodaRzvRec r;
            if (source->RecordRead(buffer.Data(), true) && ReadRow(tNehodaRzvDef::Fields(), buffer.Data(), r))
                records.append(r);
        }
        source->RangeClear();
    }
    source->ActivatePrimaryIndex();
    for (const TNehodaRzvRec& r : records) {
        const IGrfObjectPtr obj = GetSourceFile()->ObjectReadGrf(r.Idt);
        if (!obj) {
            ObjectError(msgObjectRead + GrfIdtToStr(r.Idt));
        } else {
            FCookie = &r;
            SaveObjectCallBack(obj);
            FCookie = nullptr;
        }
        if (ProgressInterrupted())
            return 1;
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- the output

bool TExportMSController::DropTable(const QString& Database, const QString& Table)
{
    const IidaManagerPtr m = ida();
    // From here on the table is the run's.
    if (!m->TableExists(LocalSession, Database, Table) || m->TableDelete(LocalSession, Database, Table)) {
        FMadeTables.append(Table);
        return true;
    }
    OutputFailed(StoreFile(Database), MsgDeleteTable + Table + QStringLiteral(" (") + m->GetLastErrorText() + QLatin1Char(')'));
    return false;
}

void TExportMSController::TableWriteFailed(const QString& Db, const QString& Table, const IidaDatabasePtr& Store)
{
    // What the store says, where it still holds the failure after the
    // rollback.
    const QString error = Store && Store->GetLastError().Number != idaNone ? Store->GetLastErrorText().trimmed() : QString();
    OutputFailed(StoreFile(Db), QStringLiteral("Chyba zápisu výstupní tabulky: ") + Table +
                                    (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')')));
}

QString TExportMSController::StoreFile(const QString& Db) const
{
    const QString folder = !FComp ? FDestFileName : Db == FProtDb ? FProtFolder : FMSFolder;
    return withSeparator(folder) + EngineStoreFileName;
}

void TExportMSController::OutputFailed(const QString& File, const QString& Cause)
{
    if (!FFailedFile.isEmpty())
        return;
    FFailedFile = File;
    FFailedCause = Cause.trimmed().isEmpty() ? WriteFailureText(0) : Cause;
}

bool TExportMSController::PrepareDatabase(const QString& Name, const QString& Folder)
{
    const IidaSessionPtr local = ida() ? ida()->SessionOpen(LocalSession) : nullptr;
    if (!local) {
        MessageError(MsgCreateDb);
        return false;
    }
    errno = 0;
    if (!QDir().mkpath(Folder)) {
        OutputFailed(Folder, WriteFailureText(errno));
        return false;
    }
    if (local->DatabaseExists(Name))
        local->DatabaseDelete(Name);
    if (!local->DatabaseCreate(Name, QVariantList{Folder})) {
        OutputFailed(StoreFile(Name), local->GetLastErrorText());
        return false;
    }
    return true;
}

void TExportMSController::ReleaseOutput()
{
    if (FDbTarget)
        FDbTarget->Close();
    FDbTarget.reset();
    if (FTargetFile)
        FTargetFile->Close();
    FTargetFile.reset();
    if (FDbPop)
        FDbPop->Close();
    FDbPop.reset();
}

bool TExportMSController::WriteExportDates(QString* Why)
{
    if (FExported.isEmpty() || !FDb)
        return true;
    return FDb->WriteExportDates(FExported, Now(), Why);
}

bool TExportMSController::CompressOutput()
{
    if (!FComp)
        return true;
    ReleaseOutput();
    const IidaSessionPtr local = ida()->GetSession(LocalSession);
    const QString dest = withSeparator(FDestFileName);
    const auto pack = [&](const QString& Db, const QString& Folder, const QString& Archive) {
        // The store is closed before it is packed: its data are then all
        // in its file.
        local->DatabaseClose(Db);
        local->DatabaseDelete(Db);
        QStringList files;
        for (const QFileInfo& f : QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName() == EngineStoreFileName)
                files << f.absoluteFilePath();
        if (files.isEmpty()) {
            MessageError(QStringLiteral("Nebyl nalezen soubor: ") + Folder + QLatin1Char('/') + EngineStoreFileName);
            return false;
        }
        QString error;
        // An earlier archive comes back when the run does not end whole.
        FOutputFiles.Replacing(dest + Archive);
        if (!RzvPack(dest + Archive, files, error)) {
            MessageError(MsgCompress + dest + Archive + QStringLiteral(" (") + error + QLatin1Char(')'));
            return false;
        }
        QDir(Folder).removeRecursively();
        return true;
    };
    try {
        if ((FExportSet & ExportDefBit(edMS)) && !pack(FMSDb, FMSFolder, ArchiveMS))
            return false;
        if ((FExportSet & ExportDefBit(edProt)) && !pack(FProtDb, FProtFolder, ArchiveProt))
            return false;
    } catch (const Exception& E) {
        MessageError(MsgCompress + E.Message());
        return false;
    }
    return true;
}

bool TExportMSController::PerformProcessing()
{
    ResetOutput();
    FFailedFile.clear();
    FFailedCause.clear();
    FKept = false;
    FStoreWasThere = false;
    FMadeTables.clear();
    const bool done = RunExport();
    if (FKept) {
        FOutputFiles.Clear();
        return done;
    }
    // Nothing of a run that did not end whole stays: its store, which
    // would pass for an export, goes (of a store that was there before,
    // the tables of the kinds the run began to replace), and an archive it
    // replaced gets its earlier file.
    ReleaseOutput();
    bool takenBack = true;
    if (!FComp) {
        const IidaManagerPtr m = ida();
        // Once the run has replaced one table of a kind, the earlier export
        // of that kind is no whole one either: its tables all go.
        QStringList cut;
        if (FStoreWasThere && m) {
            if ((FExportSet & ExportDefBit(edMS)) && (FMadeTables.contains(tableGrf) || FMadeTables.contains(tableMS)))
                cut << tableGrf << tableMS;
            if ((FExportSet & ExportDefBit(edProt)) && FMadeTables.contains(tablePop))
                cut << tablePop;
        }
        for (const QString& table : std::as_const(cut))
            if (m->TableExists(LocalSession, ExpDbName, table) && !m->TableDelete(LocalSession, ExpDbName, table))
                takenBack = false;
        if (const IidaSessionPtr local = m ? m->GetSession(LocalSession) : nullptr)
            local->DatabaseClose(ExpDbName);
    }
    takenBack = FOutputFiles.Undo() && takenBack;
    if (!FFailedFile.isEmpty())
        MessageErrorFmt(MsgWriteFailed, {FFailedFile, FFailedCause, takenBack ? MsgOutputTakenBack : MsgOutputLeft});
    return false;
}

bool TExportMSController::RunExport()
{
    FLastResult = -1;
    FErrors = 0;
    FCopiedInStore = false;
    FExported.clear();
    FPendingObjects.clear();
    FPendingRecords.clear();
    ReleaseOutput();
    const IidaManagerPtr m = ida();
    const IidaSessionPtr local = m ? m->SessionOpen(LocalSession) : nullptr;
    const QString dest = withSeparator(FDestFileName);
    if (!local || FDestFileName.isEmpty()) {
        MessageError(MsgCreateDb);
        return false;
    }
    if (local->DatabaseExists(ExpDbName))
        local->DatabaseDelete(ExpDbName);
    // Packed, each kind goes into a store of its own in a working folder
    // beside the archives, and nothing is written into the folder itself
    // but the archives.
    if (!QFileInfo(FDestFileName).isDir()) {
        MessageError(MsgCreateDb);
        return false;
    }
    FMSDb = FComp ? dbMS : ExpDbName;
    FProtDb = FComp ? dbProt : ExpDbName;
    FMSFolder = dest + QStringLiteral(".stret-export");
    FProtFolder = dest + QStringLiteral(".nehody-export");
    if (!FComp) {
        // The store's files that this run makes are its output; one there
        // before (whoever made it) is never removed.
        const QString store = StoreFile(ExpDbName);
        FStoreWasThere = QFileInfo::exists(store);
        for (const char* side : {"", "-wal", "-shm", "-journal", "-locks"})
            if (const QString f = store + QLatin1String(side); !QFileInfo::exists(f))
                FOutputFiles.Claim(f);
        if (!local->DatabaseCreate(ExpDbName, QVariantList{FDestFileName})) {
            OutputFailed(store, local->GetLastErrorText());
            return false;
        }
    }
    // What a killed run left (its working stores, a half archive) goes
    // before the run, and what this run works in goes after it, whatever
    // its end: the folder then holds only the archives.
    const auto dropWork = [this, local, dest] {
        ReleaseOutput();
        for (const auto& [db, folder] : {std::pair{FMSDb, FMSFolder}, std::pair{FProtDb, FProtFolder}}) {
            local->DatabaseClose(db);
            if (local->DatabaseExists(db))
                local->DatabaseDelete(db);
            QDir(folder).removeRecursively();
        }
        for (const QString& archive : {ArchiveMS, ArchiveProt})
            QFile::remove(RzvPartFile(dest + archive));
    };
    if (FComp)
        dropWork();
    const auto dropWorkAfter = qScopeGuard([this, dropWork] {
        if (FComp)
            dropWork();
    });
    if (FComp && ((FExportSet & ExportDefBit(edMS)) && !PrepareDatabase(FMSDb, FMSFolder)))
        return false;
    if (FComp && ((FExportSet & ExportDefBit(edProt)) && !PrepareDatabase(FProtDb, FProtFolder)))
        return false;

    TIdaError error;
    const QString placesTable = FSourceTableName + cNehRzvSuffix;
    FDb = TNehodaRZV::Open(m->GetSession(m->GetDefaultSession()), FSourceDatabaseName, placesTable, false, error);
    if (!FDb) {
        MessageOpenTableError(FSourceDatabaseName, placesTable, error);
        return false;
    }
    const IAscPtr asc = Map->GetAsc();
    int result = 0;
    if (FExportSet & ExportDefBit(edMS)) {
        if (!DropTable(FMSDb, tableGrf))
            return false;
        FTargetFile = TGrfFile::FreeOpen(ltGrf, LocalSession, FMSDb, tableGrf, QString(), asc ? asc->GetAppOwner() : 0,
                                         asc ? asc->GetAppName() : QString(), TidaTableOpenOptions{ooCanCreate}, error);
        if (!FTargetFile) {
            OutputFailed(StoreFile(FMSDb), tableGrf + QStringLiteral(": ") + IdaErrorToStr(error));
            return false;
        }
        for (int kind = 128; kind <= 141; ++kind)
            if (const IMapObjectPtr def = GetSourceFile()->ObjectRead(TGrfIdt::Make(uint8_t(kind), 0, 0, 0)))
                FTargetFile->ObjectWrite(def, true);
        if (!DropTable(FMSDb, tableMS))
            return false;
        FDbTarget = TNehodaRZV::Open(local, FMSDb, tableMS, true, error);
        if (!FDbTarget) {
            OutputFailed(StoreFile(FMSDb), tableMS + QStringLiteral(": ") + IdaErrorToStr(error));
            return false;
        }
        // Before the output's transaction, which attaches no other store.
        const bool bySql = FCopyInStore && FExportSrc == esAll && FAllCount >= 1 && AttachSource();
        // The output's writes go in one transaction of its store: one
        // commit instead of one per row.
        const IidaTablePtr targetTable = std::dynamic_pointer_cast<IidaTable>(FTargetFile->GetDataSource());
        // Packed, the output's store is a working copy deleted once packed:
        // its writes need not wait for the disk.
        if (FComp && targetTable)
            IdaScratchStore(targetTable->GetDatabase());
        TWriteTransaction transaction(targetTable ? targetTable->GetDatabase() : nullptr);
        // The indexes of the output's two tables are made once over all the
        // places rather than row by row (a rollback gives them back).
        QList<IidaDataSourcePtr> deferred;
        for (const IidaDataSourcePtr& table : {IidaDataSourcePtr(targetTable), FDbTarget->GetDataSource()})
            if (IidaBulkFillTarget* bulk = table && transaction.Started() ? IdaBulkFillTarget(*table) : nullptr;
                bulk && bulk->IndexesDefer())
                deferred.append(table);
        // So is the spatial index of the places, filled from their rows in
        // one pass.
        std::optional<TGrfRectIndexDeferral> spatialHeld;
        if (transaction.Started())
            spatialHeld.emplace(targetTable);
        // And the stamping of each table's change time, once for all its
        // rows instead of a look-up for every row; objects first, as they
        // are written.
        std::list<TidaChangeTimeDeferral> stampsHeld;
        if (transaction.Started())
            for (const IidaDataSourcePtr& table : {IidaDataSourcePtr(targetTable), FDbTarget->GetDataSource()})
                stampsHeld.emplace_back(table.get());
        const auto restoreSpatial = [&] { return !spatialHeld || spatialHeld->Restore(); };
        const TGrfIdt from = TGrfIdt::Make(1, 11, 0, 0);
        const TGrfIdt to = TGrfIdt::Make(1, 11, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
        switch (FExportSrc) {
        case esSel: {
            const ILayerGRFPtr layer = GrfLayer();
            const ISelectFilePtr select = layer ? layer->SelectFile() : nullptr;
            FCookie = nullptr;
            if (FSelCount >= 1 && select)
                result = select->ReadObjects(pmProgress, QString(), QStringLiteral("source.level=11"),
                                             [this](const IGrfObjectPtr& O) { SaveObjectCallBack(O); });
            break;
        }
        case esAll:
            FCookie = nullptr;
            if (bySql && (FCopiedInStore = CopyAllPlaces(result))) {
                // The system information of the objects copied, taken whole.
                FTargetFile->CalcSystemInfo();
                break;
            }
            if (FAllCount >= 1 && FDb->GetDataSource()) {
                // The objects come in the order of their identifiers, and
                // their places beside them.
                FInOrder = std::make_unique<TPlacesInOrder>(FDb->GetDataSource(), from, to);
                result = GetSourceFile()->ReadObjects(pmProgress, QString(), from, to, QString(),
                                                      [this](const IGrfObjectPtr& O) { SaveObjectCallBack(O); });
                FInOrder.reset();
            }
            break;
        case esNotExp:
            if (FMSCount >= 1)
                result = ExportNotExported();
            break;
        }
        WritePending();
        const IidaDatabasePtr targetDb = targetTable ? targetTable->GetDatabase() : nullptr;
        for (TidaChangeTimeDeferral& held : stampsHeld)
            if (!held.Restore()) {
                TableWriteFailed(FMSDb, &held == &stampsHeld.front() ? tableGrf : tableMS, targetDb);
                return false;
            }
        if (!restoreSpatial()) {
            TableWriteFailed(FMSDb, tableGrf, targetDb);
            return false;
        }
        for (const IidaDataSourcePtr& table : deferred)
            if (!IdaBulkFillTarget(*table)->IndexesRebuild()) {
                TableWriteFailed(FMSDb, tableMS, targetDb);
                return false;
            }
        if (transaction.Started() && !transaction.Commit()) {
            TableWriteFailed(FMSDb, tableMS, targetDb);
            return false;
        }
    }
    if (FExportSet & ExportDefBit(edProt)) {
        if (!DropTable(FProtDb, tablePop))
            return false;
        FDbPop = TNehodaPopis::Open(local, FProtDb, tablePop, true, error);
        if (!FDbPop) {
            OutputFailed(StoreFile(FProtDb), tablePop + QStringLiteral(": ") + IdaErrorToStr(error));
            return false;
        }
        TWriteTransaction transaction(FDbPop->GetDataSource() ? FDbPop->GetDataSource()->GetDatabase() : nullptr);
        result = TbrwRZVDb::ReadRecs(ProtocolConnection(), [this](const TProtocolData& Row, bool& Abort, QString& Text) {
            SaveProtocolCallBack(Row, Abort, Text);
        });
        if (transaction.Started() && !transaction.Commit()) {
            TableWriteFailed(FProtDb, tablePop, FDbPop->GetDataSource() ? FDbPop->GetDataSource()->GetDatabase() : nullptr);
            return false;
        }
    }
    FLastResult = result;
    if (result == 1) {
        MessageInfo(MsgInterrupted);
        return false;
    }
    if (result == 2) {
        MessageError(MsgReadError);
        return false;
    }
    if (!CompressOutput()) {
        FLastResult = -1;
        return false;
    }
    // The package is whole: it stays, whatever becomes of the dates.
    FKept = true;
    ReleaseOutput();
    if (QString why; !WriteExportDates(&why)) {
        MessageError(QStringLiteral("Chyba zápisu data exportu: ") + why);
        FLastResult = -1;
        return false;
    }
    if (FErrors > 0) {
        MessageWarningFmt(MsgWithErrors, {FErrors});
        return false;
    }
    FLastExp = Now();
    MessageInfo(MsgDone);
    return true;
}
