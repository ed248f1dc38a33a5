/*
 * Stores the DSPS survey actions as table rows and keeps the ascending list of their numbers in a
 * stream of the same table. Calls that touch rows or the list take Work() first and test FTable
 * after it; the private list helpers rely on their caller's Work(). Writing or deleting a row
 * patches the list, and Actions() rebuilds it by query when its length differs from the row count.
 * FromRecord and ToRecord address columns by TDatField, so that enum and Fields() have to stay in
 * step. Lookups by another index put the Id index back afterwards.
 */
#include "kernel/layers/dsps/DspsDatFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>

using namespace dspstables;

namespace {

// Names of the two indices that the lookups activate. They must equal the names given in
// Indices(), which is why that list uses these constants for its first two entries.
const QString IndexId = QStringLiteral("Id");
const QString IndexEc = QStringLiteral("Ec");

// Column positions as passed to GetTrueValue and SetValue. The order is that of the entries in
// Fields(): dfSelect is 0, dfDocuments 1, dfId 2 and so on. A column added, removed or moved in
// one place needs the same change in the other, otherwise records are read from and written to the
// wrong columns.
enum TDatField : int {
    dfSelect, dfDocuments, dfId, dfRectY1, dfRectX1, dfRectY2, dfRectX2, dfCount, dfEc, dfRok, dfPorCis,
    dfArchCis, dfNazev, dfStav, dfDatumPrevzeti, dfDatumRealizace, dfKatastr, dfKatastrNazev, dfInvestor,
    dfDruhZamereni, dfPoznamka, dfCreationTime, dfCreationUser, dfUpdateTime, dfUpdateUser
};

// Compares without regard to case, so a column is recognised however the caller spells it,
// "documents" as well as "Documents".
bool isField(const QString& FieldName, const char* Name)
{
    return FieldName.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// Null while there is no Map; StoredProcedure tests the result before it asks for a layer.
ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// Gives an empty name instead of failing when the Map or its user administration is absent.
QString userName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

} // namespace

// ---------------------------------------------------------------- the action list's stored form

QByteArray dspstables::EncodeActions(const QList<int32_t>& Actions)
{
    // One extra 4-byte slot holds the count. The list [3, 7] takes (2 + 1) * 4 = 12 bytes: 2, then
    // 3, then 7, each with its low byte first. An empty list still takes 4 bytes, all zero, and
    // decodes as a valid empty list.
    QByteArray bytes(int((Actions.size() + 1) * 4), '\0');
    auto* p = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<int32_t>(int32_t(Actions.size()), p);
    // Number i goes to slot i + 1, because slot 0 is the count.
    for (int i = 0; i < Actions.size(); ++i)
        qToLittleEndian<int32_t>(Actions[i], p + 4 * (i + 1));
    return bytes;
}

bool dspstables::DecodeActions(const QByteArray& Bytes, QList<int32_t>& Actions)
{
    // Cleared before any check, so a false result leaves an empty list and not the caller's former
    // content.
    Actions.clear();
    if (Bytes.size() < 4)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(Bytes.constData());
    const int32_t count = qFromLittleEndian<int32_t>(p);
    // The room is found by dividing the byte count, so a huge stored count cannot overflow a
    // multiplication. With 12 bytes there is room for (12 - 4) / 4 = 2 numbers and a count of 2
    // passes; with 11 bytes there is room for 1 and the same count is refused. Bytes beyond the
    // counted numbers are ignored.
    if (count < 0 || (qint64(Bytes.size()) - 4) / 4 < count)
        return false;
    Actions.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        Actions << qFromLittleEndian<int32_t>(p + 4 * (i + 1));
    return true;
}

// ---------------------------------------------------------------- definition

const TidaFields& TDspsDatFile::Fields()
{
    // Built once at the first call and shared by reference afterwards. Entries marked fmCalculated
    // (Select, Documents, Katastr_Nazev) hold no stored data, so FromRecord and ToRecord leave
    // them out.
    static const TidaFields fields = {
        TidaField::Make(QStringLiteral("Select"), QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Výběr")),
        TidaField::Make(QStringLiteral("Documents"), QString(), idaInt32, 0, fmCalculated,
                        QStringLiteral("Připojené dokumenty")),
        TidaField::Make(QStringLiteral("Id"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo akce")),
        TidaField::Make(QStringLiteral("RectY1"), QString(), idaWord32, 0, fmData, QStringLiteral("Mez Y1")),
        TidaField::Make(QStringLiteral("RectX1"), QString(), idaWord32, 0, fmData, QStringLiteral("Mez X1")),
        TidaField::Make(QStringLiteral("RectY2"), QString(), idaWord32, 0, fmData, QStringLiteral("Mez Y2")),
        TidaField::Make(QStringLiteral("RectX2"), QString(), idaWord32, 0, fmData, QStringLiteral("Mez X2")),
        TidaField::Make(QStringLiteral("Count"), QString(), idaInt32, 0, fmData, QStringLiteral("Počet objektů")),
        TidaField::Make(QStringLiteral("Ec"), QStringLiteral("Id"), idaAnsiString, 32, fmData,
                        QStringLiteral("Evidenční číslo")),
        TidaField::Make(QStringLiteral("Rok"), QString(), idaWord16, 0, fmData, QStringLiteral("Rok")),
        TidaField::Make(QStringLiteral("PorCis"), QString(), idaInt32, 0, fmData,
                        QStringLiteral("Pořadové číslo DSPS")),
        TidaField::Make(QStringLiteral("ArchCis"), QString(), idaInt32, 0, fmData, QStringLiteral("Archivní číslo")),
        TidaField::Make(QStringLiteral("Nazev"), QString(), idaAnsiString, 50, fmData, QStringLiteral("Název akce")),
        TidaField::Make(QStringLiteral("Stav"), QString(), idaByte, 0, fmData, QStringLiteral("Stav")),
        TidaField::Make(QStringLiteral("DatumPrevzeti"), QStringLiteral("Datum"), idaDate, 0, fmData,
                        QStringLiteral("Datum převzetí")),
        TidaField::Make(QStringLiteral("DatumRealizace"), QString(), idaDate, 0, fmData,
                        QStringLiteral("Datum realizace")),
        TidaField::Make(QStringLiteral("Katastr"), QString(), idaInt32, 0, fmData, QStringLiteral("Katastr")),
        TidaField::Make(QStringLiteral("Katastr_Nazev"), QString(), idaInt32, 0, fmCalculated,
                        QStringLiteral("Název katastru")),
        TidaField::Make(QStringLiteral("Investor"), QString(), idaAnsiString, 45, fmData, QStringLiteral("Investor")),
        TidaField::Make(QStringLiteral("DruhZamereni"), QString(), idaInt32, 0, fmData,
                        QStringLiteral("Druh zaměření")),
        TidaField::Make(QStringLiteral("Poznamka"), QString(), idaAnsiText, 0, fmData, QStringLiteral("Poznámka")),
        TidaField::Make(QStringLiteral("CreationTime"), QString(), idaDateTime, 0, fmData,
                        QStringLiteral("Datum založení")),
        TidaField::Make(QStringLiteral("CreationUser"), QString(), idaWord32, 0, fmData, QStringLiteral("Založil")),
        TidaField::Make(QStringLiteral("UpdateTime"), QString(), idaDateTime, 0, fmData,
                        QStringLiteral("Datum aktualizace")),
        TidaField::Make(QStringLiteral("UpdateUser"), QString(), idaWord32, 0, fmData,
                        QStringLiteral("Aktualizoval")),
    };
    return fields;
}

// Only the Id index is primary and unique, so two actions may carry the same Ec and a lookup by it
// gives one of them. The Rok, PorCis, Nazev and Investor indices end with Id, which gives rows
// with equal leading values a fixed order.
const TidaIndices& TDspsDatFile::Indices()
{
    // Options 0x101: primary and unique; 0x100: case-insensitive alone.
    static const TidaIndices indices = {
        TidaIndex::Make(IndexId, QStringLiteral("Id"), QStringLiteral("Číslo akce"), true, true, false, false),
        TidaIndex::Make(IndexEc, QStringLiteral("Ec"), QStringLiteral("Evidenční číslo"), false, false, false, false),
        TidaIndex::Make(QStringLiteral("Rok"), QStringLiteral("Rok;PorCis;Id"), QStringLiteral("Rok, Pořadové číslo"),
                        false, false, false, false),
        TidaIndex::Make(QStringLiteral("PorCis"), QStringLiteral("PorCis;Id"), QStringLiteral("Pořadové číslo"), false,
                        false, false, false),
        TidaIndex::Make(QStringLiteral("Nazev"), QStringLiteral("Nazev;Id"), QStringLiteral("Název akce"), false,
                        false, false, false),
        TidaIndex::Make(QStringLiteral("Investor"), QStringLiteral("Investor;Id"), QStringLiteral("Investor"), false,
                        false, false, false),
    };
    return indices;
}

TidaTableInfo TDspsDatFile::TableInfo()
{
    return TidaTableInfo::Make(ftDspsDb, DatTableVersion, DatRecordSize);
}

TidaTableOpenOptions TDspsDatFile::OpenOptions(bool CanCreate)
{
    // Restructuring is permitted in both cases; creating the table is added only when the caller
    // asks for it.
    return CanCreate ? IdaTableChecks({ooCanRestructure, ooCanCreate}) : IdaTableChecks({ooCanRestructure});
}

// ---------------------------------------------------------------- opening

IDspsDatFilePtr TDspsDatFile::Attach(const QString& Database, const QString& Table, bool CanCreate)
{
    if (!CheckMapInterfaces(QStringLiteral("TDspsDatFile.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    auto file = TIdaFile::Attach<TDspsDatFile>(ida->GetSession(ida->GetDefaultSession()), Database, Table, QString(),
                                               Fields(), Indices(), TableInfo(), OpenOptions(CanCreate));
    // Attaches the link table right away, so FDocFile is normally set before the caller gets the
    // file.
    file->DocFile();
    return file;
}

IDspsDatFilePtr TDspsDatFile::Open(const QString& Database, const QString& Table, TIdaError& Error, bool CanCreate)
{
    // Error starts as a failure, so the early return below, which never reaches the table, does
    // not leave an old or successful value with the caller.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TDspsDatFile.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    auto file = OpenedOrNull(TIdaFile::Open<TDspsDatFile>(ida->GetSession(ida->GetDefaultSession()), Database, Table,
                                                          QString(), Fields(), Indices(), TableInfo(),
                                                          OpenOptions(CanCreate), Error),
                             Error, idaError);
    // The link table is attached only for a file that did open; after a failure the caller gets
    // null and the reason in Error.
    if (file)
        file->DocFile();
    return file;
}

// Attaches the link table at the first call and hands out the same object until Close() drops it.
// Without a Map or its database manager it returns null and keeps nothing, so a later call tries
// again. It uses FDatabaseName, which keeps the links in the same database as the actions.
IDocumentLinkFilePtr TDspsDatFile::DocFile()
{
    if (!FDocFile && Map && Map->GetIda())
        FDocFile = TDocumentLinkFile::Attach(Map->GetIda()->GetDefaultSession(), FDatabaseName, DocTable, QString());
    return FDocFile;
}

void TDspsDatFile::Close()
{
    // The link file is released before the table itself closes. A DocFile() call after this
    // attaches a new one.
    FDocFile.reset();
    TIdaFile::Close();
}

bool TDspsDatFile::TableExists()
{
    // Work() comes first because a file made by Attach is opened only when needed; FTable says
    // something about the table only once that has been tried.
    const auto work = Work();
    return FTable != nullptr;
}

// ---------------------------------------------------------------- records

TDspsDatRec TDspsDatFile::FromRecord(IidaDataSource& Table, const void* Record)
{
    // GetTrueValue gives the stored value. That matters for DruhZamereni, CreationUser and
    // UpdateUser, which are stored as numbers but for which StoredProcedure supplies a text.
    auto v = [&](int Field) { return Table.GetTrueValue(Record, Field); };
    TDspsDatRec r;
    r.Id = v(dfId).toInt();
    r.Rect.P1.Y = v(dfRectY1).toUInt();
    r.Rect.P1.X = v(dfRectX1).toUInt();
    r.Rect.P2.Y = v(dfRectY2).toUInt();
    r.Rect.P2.X = v(dfRectX2).toUInt();
    r.Count = v(dfCount).toInt();
    r.Ec = v(dfEc).toString();
    r.Rok = uint16_t(v(dfRok).toUInt());
    r.PorCis = v(dfPorCis).toInt();
    r.ArchCis = v(dfArchCis).toInt();
    r.Nazev = v(dfNazev).toString();
    r.Stav = uint8_t(v(dfStav).toUInt());
    r.DatumPrevzeti = v(dfDatumPrevzeti).toDouble();
    r.DatumRealizace = v(dfDatumRealizace).toDouble();
    r.Katastr = v(dfKatastr).toInt();
    r.Investor = v(dfInvestor).toString();
    r.DruhZamereni = v(dfDruhZamereni).toInt();
    r.Poznamka = v(dfPoznamka).toString();
    r.Historie.CreationTime = v(dfCreationTime).toDouble();
    r.Historie.CreationUser = v(dfCreationUser).toUInt();
    r.Historie.UpdateTime = v(dfUpdateTime).toDouble();
    r.Historie.UpdateUser = v(dfUpdateUser).toUInt();
    return r;
}

// The counterpart of FromRecord: both must cover the same columns, since a field left out here
// would be lost when a record is read, changed and written back. It fills the buffer only;
// RecordWrite does the storing.
void TDspsDatFile::ToRecord(IidaDataSource& Table, const TDspsDatRec& R, void* Record)
{
    Table.SetValue(Record, dfId, R.Id);
    Table.SetValue(Record, dfRectY1, R.Rect.P1.Y);
    Table.SetValue(Record, dfRectX1, R.Rect.P1.X);
    Table.SetValue(Record, dfRectY2, R.Rect.P2.Y);
    Table.SetValue(Record, dfRectX2, R.Rect.P2.X);
    Table.SetValue(Record, dfCount, R.Count);
    Table.SetValue(Record, dfEc, R.Ec);
    Table.SetValue(Record, dfRok, uint(R.Rok));
    Table.SetValue(Record, dfPorCis, R.PorCis);
    Table.SetValue(Record, dfArchCis, R.ArchCis);
    Table.SetValue(Record, dfNazev, R.Nazev);
    Table.SetValue(Record, dfStav, uint(R.Stav));
    Table.SetValue(Record, dfDatumPrevzeti, R.DatumPrevzeti);
    Table.SetValue(Record, dfDatumRealizace, R.DatumRealizace);
    Table.SetValue(Record, dfKatastr, R.Katastr);
    Table.SetValue(Record, dfInvestor, R.Investor);
    Table.SetValue(Record, dfDruhZamereni, R.DruhZamereni);
    Table.SetValue(Record, dfPoznamka, R.Poznamka);
    Table.SetValue(Record, dfCreationTime, R.Historie.CreationTime);
    Table.SetValue(Record, dfCreationUser, R.Historie.CreationUser);
    Table.SetValue(Record, dfUpdateTime, R.Historie.UpdateTime);
    Table.SetValue(Record, dfUpdateUser, R.Historie.UpdateUser);
}

// Shared by both RecordRead calls. Rec is reset before anything else, so after a false result it
// holds defaults and not the data of an earlier action.
bool TDspsDatFile::readBy(const QString& Index, const QVariant& Key, TDspsDatRec& Rec)
{
    Rec = TDspsDatRec();
    const auto work = Work();
    if (!FTable)
        return false;
    // A range left by an earlier user of this table would hide rows from the search, so it is
    // removed before the index is chosen.
    FTable->RangeClear();
    FTable->SetActiveIndex(Index);
    // The buffer belongs to this call; FromRecord copies the values out of it before it goes away.
    TidaRecordBuffer record(FTable);
    const bool found = FTable->RecordFindF({Key}, record.Data(), true);
    if (found)
        Rec = FromRecord(*FTable, record.Data());
    // Done for a miss as well as for a hit, so a search by Ec does not leave the table ordered by
    // Ec.
    FTable->SetActiveIndex(IndexId);
    return found;
}

bool TDspsDatFile::RecordRead(int32_t Id, TDspsDatRec& Rec)
{
    return readBy(IndexId, Id, Rec);
}

bool TDspsDatFile::RecordRead(const QString& Ec, TDspsDatRec& Rec)
{
    return readBy(IndexEc, Ec, Rec);
}

bool TDspsDatFile::RecordExists(int32_t Id)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IndexId);
    // Only positions on the key and reads no record, which makes it cheaper than RecordRead for a
    // plain test. The Id index stays active, so nothing has to be put back.
    return FTable->SeekF({Id}, true);
}

bool TDspsDatFile::EcExists(const QString& Ec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IndexEc);
    // The result is kept in a variable because the index has to be switched back before returning.
    const bool found = FTable->SeekF({Ec}, true);
    FTable->SetActiveIndex(IndexId);
    return found;
}

// Stores the row first and the list second, so the list never gains a number whose row failed to
// be written. The result speaks of the row alone: a list that could not be written does not turn
// it into false.
bool TDspsDatFile::RecordWrite(const TDspsDatRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer record(FTable);
    ToRecord(*FTable, Rec, record.Data());
    // SeekF decides between the two ways and also places the table on the row that RecordModify
    // replaces, so nothing may move the position between them.
    const bool written = FTable->SeekF({Rec.Id}, true) ? FTable->RecordModify(record.Data(), true)
                                                        : FTable->RecordAdd(record.Data());
    if (!written)
        return false;
    bool ok = false;
    // ok is not looked at. If the list cannot be read it comes back empty and is written as just
    // this number; Actions() then finds, say, 1 number against 5 rows and rebuilds it.
    QList<int32_t> list = readList(ok);
    if (!list.contains(Rec.Id)) {
        list << Rec.Id;
        // The new number is appended and may belong anywhere: [2, 5] with 3 becomes [2, 5, 3] and
        // is sorted to [2, 3, 5]. Changing an existing action finds its number listed and skips
        // the write.
        std::sort(list.begin(), list.end());
        writeList(list);
    }
    return true;
}

bool TDspsDatFile::RecordDelete(int32_t Id)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IndexId);
    // SeekF must succeed first, because RecordDelete() without arguments removes the row the table
    // stands on. The list is left alone unless the row is really gone.
    if (!FTable->SeekF({Id}, true) || !FTable->RecordDelete())
        return false;
    bool ok = false;
    QList<int32_t> list = readList(ok);
    // Removes each occurrence, so a number listed twice does not survive its row. The remaining
    // order is unchanged and needs no sorting.
    list.removeAll(Id);
    writeList(list);
    return true;
}

// Takes the last row in Id order and adds one: rows 1, 2 and 9 give 10. Gaps are not filled, and
// nothing is reserved, so the number stays free until a record is written with it.
int32_t TDspsDatFile::LastFreeNumber()
{
    const auto work = Work();
    if (!FTable)
        return 0;
    FTable->RangeClear();
    // Last() means the highest number only while the Id index is active.
    FTable->SetActiveIndex(IndexId);
    if (!FTable->Last())
        return 1;
    TidaRecordBuffer record(FTable);
    if (!FTable->RecordRead(record.Data(), false))
        return 1;
    return FTable->GetTrueValue(record.Data(), dfId).toInt() + 1;
}

// ---------------------------------------------------------------- the action list

QList<int32_t> TDspsDatFile::readList(bool& Ok)
{
    // Ok tells a valid empty list from a missing or damaged one; the returned list is empty in
    // both cases.
    QList<int32_t> list;
    Ok = false;
    if (!FTable)
        return list;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A table without the stream, or with one shorter than its count says,
    // has no list: the caller rebuilds it from the rows.
    if (FTable->TableStreamRead(ActionsStream, buffer))
        Ok = DecodeActions(data, list);
    return list;
}

bool TDspsDatFile::writeList(const QList<int32_t>& List)
{
    if (!FTable)
        return false;
    // A named variable because QBuffer keeps a pointer to the bytes, which must live until
    // TableStreamWrite has read them.
    QByteArray data = EncodeActions(List);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return FTable->TableStreamWrite(ActionsStream, buffer);
}

QList<int32_t> TDspsDatFile::Actions()
{
    const auto work = Work();
    if (!FTable)
        return {};
    bool ok = false;
    QList<int32_t> list = readList(ok);
    // Only the lengths are compared, which avoids reading the rows. A readable list of 4 numbers
    // beside 5 rows is rebuilt, as is any list that failed to decode.
    if (ok && list.size() == FTable->GetRecordCount())
        return list;
    RecalcActions();
    // Read back from the stream and returned without a second length test, so one call rebuilds at
    // most once.
    return readList(ok);
}

void TDspsDatFile::RecalcActions()
{
    const auto work = Work();
    if (!FTable)
        return;
    QList<int32_t> list;
    // The table name is quoted as an identifier because it comes from the caller. ORDER BY
    // supplies the ascending order that the list promises, so no sort follows.
    const QString sql = QStringLiteral("Select Id From ") + SqlQuotedIdent(FTableName) + QStringLiteral(" ORDER BY Id");
    const IidaDatabasePtr db = FTable->GetDatabase();
    const IidaQueryPtr query = db ? db->ExecQuery(FPassword, sql, RecalcTimeOut) : nullptr;
    if (query) {
        // The position within the query's result, which has a single column; dfId counts the
        // columns of the table and would not fit here.
        const int id = query->FieldIndex(QStringLiteral("Id"));
        IidaDataSource& source = *query;
        TIdaFile::ReadRecords(pmNone, QString(), query, QString(), false, rdForward,
                              [&](void* Rec) { list << source.GetTrueValue(Rec, id).toInt(); });
        query->Close();
    } else {
        WriteLogLine(mtErr, QStringLiteral("TDspsDatFile.RecalcActions: Chyba při vykonání Sql dotazu na tabulku ") +
                                FTableName);
    }
    // Reached after a failed query too, with an empty list. If the table has rows, the length test
    // in Actions() then fails and the next call tries again.
    if (!writeList(list))
        WriteLogLine(mtErr, QStringLiteral("TDspsDatFile.RecalcActions: Chyba při zápisu akcí u tabulky ") +
                                FTableName);
}

// ---------------------------------------------------------------- calculated columns

void TDspsDatFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Gives the display text or number of a column. A field without a branch below leaves Value as
    // it came in.
    if (!FTable)
        return;
    const ILayerMgrPtr mgr = layers();
    if (isField(FieldName, "Katastr_Nazev")) {
        const std::shared_ptr<ILayerCad> cad = mgr ? mgr->GetCad() : nullptr;
        // Without the cadastre layer the name is empty; the number itself stays available in the
        // Katastr column.
        Value = cad ? cad->GetName(FTable->GetTrueValue(Rec, dfKatastr).toInt(), QString()) : QString();
    } else if (isField(FieldName, "CreationUser") || isField(FieldName, "UpdateUser")) {
        Value = userName(FTable->GetTrueValue(Rec, FieldName).toUInt());
    } else if (isField(FieldName, "DruhZamereni")) {
        const int32_t code = FTable->GetTrueValue(Rec, dfDruhZamereni).toInt();
        const QString fallback = QStringLiteral("??? (") + QString::number(code) + u')';
        const std::shared_ptr<ILayerDsps> dsp = mgr ? mgr->GetDsp() : nullptr;
        Value = dsp ? dsp->KindLocationName(code, fallback) : fallback;
    } else if (isField(FieldName, "Documents")) {
        const IDocumentLinkFilePtr docs = DocFile();
        // Counts the links of all document types under the action's identifier (0, 0, 0, Id);
        // without a link table the count is 0.
        Value = docs ? docs->CountDocs(ActionDocIdt(FTable->GetTrueValue(Rec, dfId).toInt()), AllDocumentTypes,
                                       QStringLiteral("*"))
                     : 0;
    }
}
