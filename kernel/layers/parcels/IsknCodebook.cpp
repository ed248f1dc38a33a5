/*
 * Looks up the cadastre's tables and turns their codes and ids into texts and records. Most
 * look-ups take a table from the caller and pass it through GetCodebookTable, which uses it if it
 * is the right one and otherwise opens its own by OpenIsknTable. They then find a record by the
 * primary index, by FindFirst or by a range on a named index, and read its fields into a result.
 * Failure shows as false, an empty text or the caller's default. A table passed in is worked on
 * directly, so its active index may differ after the call.
 */
#include "kernel/layers/parcels/IsknCodebook.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknRecordRead.h"

#include <QBuffer>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The width of the MAPLIS record the map-sheet look-up tests.
constexpr uint16_t MaplisRecordSize = 28;

const QString Ended = QStringLiteral("#");

// A code that names nothing: an empty text or the number 0.
bool EmptyCode(const QVariant& Code)
{
    if (Code.isNull() || !Code.isValid())
        return true;
    // Text is judged by its length and not by its number: a code such as "A" would convert to 0
    // and be taken for empty, while the text "0" still counts as a code.
    if (Code.typeId() == QMetaType::QString || Code.typeId() == QMetaType::QByteArray)
        return Code.toString().isEmpty();
    return Code.toDouble() == 0;
}

// The name, with "#" when the validity ended before today.
QString NameWithValidity(IidaDataSource& T, const void* Rec, const char* NameField)
{
    const iskn::TFieldReader f(T, Rec);
    QString name;
    f.Read(NameField, name);
    double until = 0;
    f.Read("PLATNOST_DO", until);
    // An end of 0 means no end is set. The comparison is strict, so a validity that ends today
    // still gives the plain name and one that ended yesterday gets the mark.
    if (until != 0 && until < Date())
        name += Ended;
    return name;
}

} // namespace

// ---------------------------------------------------------------- tables

QString IsknDatabaseName()
{
    return Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltPar) : QString();
}

IidaTablePtr OpenIsknTable(tBlockType Block, TVersion Version, uint16_t RecordSize, bool AddSelect,
                           TidaTableOpenOptions Options)
{
    // Only the database manager is required. Without the server client the table is still tried,
    // with the owner and application name left as Make set them and an empty database name.
    if (!CheckMapInterfaces(QStringLiteral("OpenIsknTable"), cmiIda))
        return nullptr;
    TidaTableInfo info = TidaTableInfo::Make(ftISKN, Version, RecordSize);
    if (const IAscPtr asc = Map->GetAsc()) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    // A size of 0 means the caller does not care about the record's width; any other size adds the
    // test to the caller's options.
    if (RecordSize != 0)
        Options.Include(ooTestRecordSize);
    // The expected fields and indexes are built only for the tests that compare them; otherwise
    // empty lists go to TableOpen.
    const TidaFields fields = Options.Contains(ooTestFields) ? GetIsknTableFields(Block, AddSelect) : TidaFields();
    const TidaIndices indexes = Options.Contains(ooTestIndices) ? GetIsknIndexes(Block) : TidaIndices();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->TableOpen(ida->GetDefaultSession(), IsknDatabaseName(), BlockTypeToStr(Block), QString(), fields,
                          indexes, info, Options, nullptr, nullptr);
}

IidaTablePtr OpenIsknTable(tBlockType Block, uint16_t RecordSize, bool Test)
{
    TidaTableOpenOptions options{ooTestType};
    if (Test) {
        options.Include(ooTestFields);
        options.Include(ooTestIndices);
    }
    return OpenIsknTable(Block, TVersion(), RecordSize, false, options);
}

IidaTablePtr GetCodebookTable(tBlockType Block, const IidaTablePtr& T)
{
    // The name is compared without regard to case. A null table or one of another block is no
    // error, it only costs an open here, so a caller with many look-ups does better to pass the
    // right table.
    if (T && AnsiSameText(T->GetName(), BlockTypeToStr(Block)))
        return T;
    return OpenIsknTable(Block, 0, false);
}

// ---------------------------------------------------------------- code books

bool tIsknCodebook::GetRecord(tBlockType, const IidaTablePtr& T, const QVariant& Code, void* aRec)
{
    if (!T || !aRec)
        return false;
    // Code is matched against the first field of the primary index, so this serves tables whose
    // primary key begins with their code.
    T->ActivatePrimaryIndex();
    // The buffer may have served an earlier look-up; clearing it keeps that record's values out of
    // this one.
    T->RecordNull(aRec);
    return T->RecordFindF({Code}, aRec, true);
}

QString tIsknCodebook::GetText(tBlockType aType, const IidaTablePtr& T, const QVariant& Code,
                               const QString& aDefault)
{
    // Tested before the table is fetched, so an unset code costs no open.
    if (EmptyCode(Code))
        return aDefault;
    const IidaTablePtr table = GetCodebookTable(aType, T);
    if (!table)
        return aDefault;
    TidaRecordBuffer rec(table);
    if (!GetRecord(aType, table, Code, rec.Data()))
        return aDefault;
    // The default stands for an empty code, a missing table or record, and a block not listed
    // here. A record that is found but has an empty name gives the empty name, not the default. A
    // new block must be added to the group that fits it: the second one reads PLATNOST_DO to mark
    // ended names, the first does not.
    switch (aType) {
    case btKATUZE: case btZPVYPO: case btOBCE: case btOKRESY: case btTYPPRE: case btCHAROS: case btTYPJED:
    case btZPVYJE: case btDUL:
        return table->GetTrueValue(rec.Data(), QStringLiteral("NAZEV")).toString();
    case btDRUPOZ: case btZPURVY: case btCASOBC: case btTYPBUD: case btZPVYBU: case btTYPRAV:
        return NameWithValidity(*table, rec.Data(), "NAZEV");
    case btMAPLIS:
        return table->GetTrueValue(rec.Data(), QStringLiteral("OZNACENI_MAPOVEHO_LISTU")).toString();
    default:
        return aDefault;
    }
}

bool tIsknCodebook::GetTypJpv(const IidaTablePtr& T, const QString& Kod, int& Tpr_Kod, QString& Nazev)
{
    // Both results are reset before the first return, so after false they hold 0 and an empty text
    // and not the values of an earlier call.
    Tpr_Kod = 0;
    Nazev.clear();
    if (Kod.isEmpty())
        return false;
    const IidaTablePtr table = GetCodebookTable(btTYPRAV, T);
    if (!table)
        return false;
    TidaRecordBuffer rec(table);
    if (!GetRecord(btTYPRAV, table, Kod, rec.Data()))
        return false;
    const iskn::TFieldReader f(*table, rec.Data());
    f.Read("TPR_KOD", Tpr_Kod);
    // The bare name, without the "#" that GetText adds for an ended validity of the same code
    // book.
    f.Read("NAZEV", Nazev);
    return true;
}

QString tIsknCodebook::GetTypParcely(uint8_t Kod)
{
    switch (Kod) {
    case 1: return QStringLiteral("Celá parcela");
    case 3: return QStringLiteral("Díl parcely");
    case 4: return QStringLiteral("Skupina parcel");
    default: return QString();
    }
}

void tIsknCodebook::GetTypParcelyLst(QMap<uint8_t, QString>& aLst)
{
    aLst.clear();
    // These must be the codes GetTypParcely knows; another one would enter the list with an empty
    // text.
    for (uint8_t k : {1, 3, 4})
        aLst.insert(k, GetTypParcely(k));
}

// T must be the source that RealRec was read from, since the fields are found in the record by
// that source's layout.
tKatuze tIsknCodebook::GetKatuzeLogicRec(IidaDataSource& T, const void* RealRec)
{
    tKatuze r;
    const iskn::TFieldReader f(T, RealRec);
    f.Read("KOD", r.Kod);
    f.Read("OBCE_KOD", r.Obce_Kod);
    f.Read("NAZEV", r.Nazev);
    f.Read("PLATNOST_OD", r.Platnost_Od);
    f.Read("PLATNOST_DO", r.Platnost_Do);
    f.Read("CISLO", r.Cislo);
    f.Read("CISELNA_RADA", r.Ciselna_Rada);
    return r;
}

bool tIsknCodebook::GetKatuzeRecs(const IidaTablePtr& T, tKatuzeRecs& aRecs, bool SortByName)
{
    aRecs.clear();
    const IidaTablePtr table = GetCodebookTable(btKATUZE, T);
    if (!table)
        return false;
    // An empty table counts as failure, so true tells the caller that there was something to read.
    const int count = table->GetRecordCount();
    if (count <= 0)
        return false;
    const QString index = SortByName ? QStringLiteral("NAZEV") : QStringLiteral("KOD");
    // Checked before the index is made active: a table without the wanted order gives false rather
    // than a list in some other order.
    if (table->IndexIndex(index) < 0)
        return false;
    table->SetActiveIndex(index);
    table->First();
    return iskn::ReadWhole(*table, count, [&](const void* Rec) { aRecs << GetKatuzeLogicRec(*table, Rec); });
}

// ---------------------------------------------------------------- texts

QString PlotNumberToStr(const TPlotNumber& Number) { return Number.ToString(); }

QString ParNumberToStr(int32_t Tribe, uint16_t Sap, uint8_t Part)
{
    // The parts that are 0 are left out with their separators: 123, 4 and 2 give "123/4-2", 123, 0
    // and 2 give "123-2", and 123 alone gives "123".
    QString s = QString::number(Tribe);
    if (Sap != 0)
        s += u'/' + QString::number(Sap);
    if (Part != 0)
        s += u'-' + QString::number(Part);
    return s;
}

QString ParNumberToStr(const tPar& Par)
{
    return ParNumberToStr(Par.Kmenove_Cislo_Par, Par.Poddeleni_Cisla_Par, Par.Dil_Parcely);
}

QString ParGraphicTypeToStr(uint16_t Type)
{
    switch (Type) {
    case 1: return QStringLiteral("parcelní číslo");
    case 2: return QStringLiteral("liniová hranice");
    case 3: return QStringLiteral("plošná hranice");
    case 4: return QStringLiteral("budovy");
    case 5: return QStringLiteral("bloková mapa");
    case 6: return QStringLiteral("nespecifikovaná kresba");
    default: return QString();
    }
}

bool GetTelNumber(const IidaTablePtr& T, const QString& TelId, uint32_t& Number)
{
    Number = 0;
    const IidaTablePtr table = GetCodebookTable(btTEL, T);
    // The column is checked as well as the table, so a table without body numbers gives false
    // instead of a number of 0 that looks found.
    if (!table || table->FieldIndex(QStringLiteral("CISLO_TEL")) < 0)
        return false;
    TidaRecordBuffer rec(table);
    if (!iskn::FindFirst(*table, QStringLiteral("ID"), TelId, rec.Data()))
        return false;
    Number = table->GetTrueValue(rec.Data(), QStringLiteral("CISLO_TEL")).toUInt();
    return true;
}

bool GetBudRec(const IidaTablePtr& T, const QString& BudId, tBud& Rec)
{
    // After a failure Rec holds the id asked for and defaults in its other fields, with nothing
    // left from an earlier building.
    Rec = tBud();
    Rec.Id = BudId;
    const IidaTablePtr table = GetCodebookTable(btBUD, T);
    if (!table)
        return false;
    TidaRecordBuffer rec(table);
    if (!iskn::FindFirst(*table, QStringLiteral("ID"), BudId, rec.Data()))
        return false;
    const iskn::TFieldReader f(*table, rec.Data());
    f.ReadLeading(Rec.Id, Rec);
    f.Read("TYPBUD_KOD", Rec.TypBud_Kod);
    f.Read("CASOBCE_KOD", Rec.CasObce_Kod);
    f.Read("CISLO_DOMOVNI", Rec.Cislo_Domovni);
    f.ReadCurrency("CENA_NEMOVITOSTI", Rec.Cena_Nemovitosti);
    f.Read("ZPVYBU_KOD", Rec.ZpVybu_Kod);
    f.Read("TEL_ID", Rec.Tel_Id);
    f.Read("DOCASNA_STAVBA", Rec.Docasna_Stavba);
    f.Read("JE_SOUCASTI", Rec.Je_Soucasti);
    f.Read("PS_ID", Rec.PS_ID);
    return true;
}

QString GetMapSheetName(const IidaTablePtr& T, const QString& MapSheetId)
{
    // GetCodebookTable is not used here because it opens without tests. A table opened on this
    // path must pass the tests of record size, fields and indexes; one passed in by the caller is
    // taken by its name alone.
    const IidaTablePtr table = T && AnsiSameText(T->GetName(), BlockTypeToStr(btMAPLIS))
                                   ? T
                                   : OpenIsknTable(btMAPLIS, MaplisRecordSize, true);
    if (!table)
        return QString();
    TidaRecordBuffer rec(table);
    if (!iskn::FindFirst(*table, QStringLiteral("ID"), MapSheetId, rec.Data()))
        return QString();
    return table->GetTrueValue(rec.Data(), QStringLiteral("OZNACENI_MAPOVEHO_LISTU")).toString();
}

QString GetRizeniText(const IidaTablePtr& T, const QString& RizeniId)
{
    const IidaTablePtr table = GetCodebookTable(btRIZENI, T);
    if (!table)
        return QString();
    TidaRecordBuffer rec(table);
    if (!iskn::FindFirst(*table, QStringLiteral("ID"), RizeniId, rec.Data()))
        return QString();
    const QString unknown = QStringLiteral("??");
    const QVariant type = table->GetTrueValue(rec.Data(), QStringLiteral("TYPRIZ_KOD"));
    const QVariant number = table->GetTrueValue(rec.Data(), QStringLiteral("PORADOVE_CISLO"));
    const QVariant year = table->GetTrueValue(rec.Data(), QStringLiteral("ROK"));
    const QString typeText = type.isNull() || type.toString().isEmpty() ? unknown : type.toString();
    // An unset number reads as 0 from the store; numbers start at 1.
    const QString numberText = number.isNull() || number.toInt() == 0 ? unknown : QString::number(number.toInt());
    // ROK is read as a date and not as a bare year, so YearOf takes the year out of it; a date of
    // 0 is unset.
    const QString yearText =
        year.isNull() || year.toDouble() == 0 ? unknown : QStringLiteral("%1").arg(YearOf(year.toDouble()), 4, 10, QChar(u'0'));
    // Type "V", number 123, a date in 2005 and an id ending in 701 give "V-123/2005-701". An id
    // shorter than three characters is used whole.
    return typeText + u'-' + numberText + u'/' + yearText + u'-' + RizeniId.right(3);
}

tLongIDs GetTelParIds(const IidaTablePtr& T, const QString& TelId)
{
    tLongIDs ids;
    // An empty id names no body, so no range is set for it.
    if (TelId.isEmpty())
        return ids;
    const IidaTablePtr table = GetCodebookTable(btPAR, T);
    if (!table || table->IndexIndex(QStringLiteral("TEL_ID")) < 0)
        return ids;
    table->SetActiveIndex(QStringLiteral("TEL_ID"));
    if (!table->RangeApplyF({TelId}, {TelId}))
        return ids;
    // Made only once the range stands. It lifts the range on each way out below, so a table that
    // belongs to the caller is not left narrowed to this body.
    const iskn::TRangeScope range(*table);
    const int count = table->GetRecordCount();
    if (count <= 0)
        return ids;
    table->First();
    // Looked up once, so that the records are read by position and not by a search for the name in
    // each of them.
    const int idField = table->FieldIndex(QStringLiteral("ID"));
    iskn::ReadWhole(*table, count, [&](const void* Rec) { ids << table->GetTrueValue(Rec, idField).toString(); });
    return ids;
}

// ---------------------------------------------------------------- table stream

bool ReadGrfInfo(IidaTable& T, TDateTime& Value)
{
    Value = 0;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    if (!T.TableStreamRead(GrfInfoStream, stream))
        return false;
    const QByteArray bytes = stream.data();
    // Eight bytes make one date. A shorter stream gives false with Value still 0; bytes beyond the
    // eighth are ignored.
    if (bytes.size() < 8)
        return false;
    quint64 bits = 0;
    // The lowest byte is stored first, so the loop starts at the last one: bytes 01 02 followed by
    // zeros give 0x0201. The cast to uint8_t matters, since a negative char would widen to ones in
    // all higher bits and spoil the bytes already read.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | quint64(uint8_t(bytes[i]));
    // The bits are copied, not converted: a cast would turn the integer's value into a date. This
    // needs TDateTime to be eight bytes wide.
    std::memcpy(&Value, &bits, sizeof Value);
    return true;
}

bool WriteGrfInfo(IidaTable& T, TDateTime Value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    QByteArray bytes(8, '\0');
    // Writes the order ReadGrfInfo expects, lowest byte first, whatever the machine's own byte
    // order. A change to one of the two functions must be made in the other.
    for (int i = 0; i < 8; ++i, bits >>= 8)
        bytes[i] = char(bits & 0xFF);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return T.TableStreamWrite(GrfInfoStream, stream);
}

// ---------------------------------------------------------------- legal relations

namespace {

tJPVBase JpvFromRecord(IidaDataSource& T, const void* Rec)
{
    tJPVBase r;
    const iskn::TFieldReader f(T, Rec);
    f.ReadLeading(r.Id, r);
    f.Read("PAR_ID_PRO", r.Par_ID_Pro);
    f.Read("BUD_ID_PRO", r.Bud_ID_Pro);
    f.Read("JED_ID_PRO", r.Jed_ID_Pro);
    f.Read("PAR_ID_K", r.Par_ID_K);
    f.Read("BUD_ID_K", r.Bud_ID_K);
    f.Read("JED_ID_K", r.Jed_ID_K);
    f.Read("TYPRAV_KOD", r.TypRav_Kod);
    f.Read("POPIS_PRAVNIHO_VZTAHU", r.Popis_Pravniho_Vztahu);
    f.Read("TEL_ID", r.Tel_ID);
    f.Read("OPSUB_ID_PRO", r.OpSub_ID_Pro);
    f.Read("OPSUB_ID_K", r.OpSub_ID_K);
    return r;
}

// Every relation of Key on Index that Keep accepts, appended to Recs in
// index order; false when the table lacks the index. The range goes
// afterwards.
bool ReadJpvRange(const IidaTablePtr& T, const QString& Index, const QString& Key, tJPVBases& Recs,
                  const std::function<bool(const tJPVBase&)>& Keep)
{
    if (T->IndexIndex(Index) < 0)
        return false;
    T->SetActiveIndex(Index);
    // A range that cannot be set also gives false, with Recs as it was.
    if (!T->RangeApplyF({Key}, {Key}))
        return false;
    const iskn::TRangeScope range(*T);
    TidaRecordBuffer rec(T);
    for (bool more = T->First(); more; more = T->Next()) {
        // A record that cannot be read is left out; the rest still count.
        if (!T->RecordRead(rec.Data(), true))
            continue;
        const tJPVBase r = JpvFromRecord(*T, rec.Data());
        // Cleared between records, so that nothing of this one is left in the buffer when the next
        // is read.
        T->RecordNull(rec.Data());
        if (Keep(r))
            Recs << r;
    }
    return true;
}

} // namespace

bool GetJpvRecs(const IidaTablePtr& T, const QString& Id, tJPVBases& Recs, int Kind)
{
    Recs.clear();
    static const QString Indexes[] = {QStringLiteral("PAR_ID"), QStringLiteral("BUD_ID"), QStringLiteral("JED_ID")};
    // Kind picks the index below: 0 for a parcel, 1 for a building, 2 for a unit. The check must
    // stay ahead of the array access.
    if (Kind < 0 || Kind > 2)
        return false;
    const IidaTablePtr table = GetCodebookTable(btJPV, T);
    if (!table)
        return false;
    // True means the range could be searched; Recs may still be empty when nothing is recorded for
    // the id.
    return ReadJpvRange(table, Indexes[Kind], Id, Recs, [](const tJPVBase&) { return true; });
}

void RemoveDuplicateJpv(tJPVBases& Recs)
{
    tJPVBases kept;
    QSet<QString> types;
    // The first record of each type stays, so the order on entry decides which one survives: types
    // A, B, A keep the first two. After SortJpvByDate that is the earliest of its type, or an
    // undated one. Records with an empty type count as one type.
    for (const tJPVBase& r : Recs)
        if (!types.contains(r.TypRav_Kod)) {
            types.insert(r.TypRav_Kod);
            kept << r;
        }
    Recs = kept;
}

void SortJpvByDate(tJPVBases& Recs)
{
    // The key runs from year to minute with leading zeros, so comparing texts compares times:
    // "2004.09.30 08:05" comes before "2004.10.01 07:00", which unpadded months would reverse.
    auto key = [](const tJPVBase& r) {
        // A relation without a date gets the empty key and sorts before the dated ones.
        if (!(r.Datum_Vzniku > 0))
            return QString();
        const TDateTimeParts p = DecodeDateTime(r.Datum_Vzniku);
        return QStringLiteral("%1.%2.%3 %4:%5")
            .arg(p.Year, 4, 10, QChar(u'0'))
            .arg(p.Month, 2, 10, QChar(u'0'))
            .arg(p.Day, 2, 10, QChar(u'0'))
            .arg(p.Hour, 2, 10, QChar(u'0'))
            .arg(p.Minute, 2, 10, QChar(u'0'));
    };
    // Seconds are not in the key, so two relations of the same minute compare equal, as do undated
    // ones; the stable sort keeps them in the order they came in.
    std::stable_sort(Recs.begin(), Recs.end(),
                     [&](const tJPVBase& a, const tJPVBase& b) { return key(a) < key(b); });
}

void AddSubjectJpvRecs(const IidaTablePtr& T, tJPVBases& Recs)
{
    const IidaTablePtr table = GetCodebookTable(btJPV, T);
    if (!table)
        return;
    // ReadJpvRange appends to Recs, which could move its elements under a loop running over it.
    // The copy also limits the search to subjects present at the call; those of added relations
    // are not followed further.
    const tJPVBases atCall = Recs;
    for (const tJPVBase& r : atCall)
        if (!r.OpSub_ID_K.isEmpty())
            ReadJpvRange(table, QStringLiteral("OPSUB_ID"), r.OpSub_ID_K, Recs,
                         [](const tJPVBase& s) { return s.Par_ID_K.isEmpty(); });
}

// ---------------------------------------------------------------- parcels of the cadastre

QString GetIsknDataDate()
{
    // Opened without tests of fields or indexes, as only the table's description is wanted and no
    // record is read.
    const IidaTablePtr table = OpenIsknTable(btPAR, 0, false);
    if (!table)
        return QString();
    const TidaTableInfo info = table->GetTableInfo();
    table->Close();
    // A comment on the table wins and is returned as it stands. Otherwise the day of creation is
    // written, 5 March 2024 as "05.03.2024".
    if (!info.Comment.isEmpty())
        return info.Comment;
    int year = 0, month = 0, day = 0;
    DecodeDate(info.Created, year, month, day);
    return QStringLiteral("%1.%2.%3")
        .arg(day, 2, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(year, 4, 10, QChar(u'0'));
}

bool MakeParTempTable(const tLongIDs& Ids, QString& TableName)
{
    // The name is filled in only at the very end, so each failure leaves it empty.
    TableName.clear();
    if (Ids.isEmpty() || !CheckMapInterfaces(QStringLiteral("MakeParTempTable"), cmiIda))
        return false;
    const QString database = IsknDatabaseName();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db)
        return false;
    TIdaError e;
    const IIsknParFilePtr stored = TIsknParFile::Open(database, e, nullptr, QString(), {ooReadOnly, ooTestType});
    if (!stored)
        return false;
    const IidaDataSourcePtr source = stored->GetDataSource();
    if (!source)
        return false;
    const QString name = db->GetUniqueTableName(QStringLiteral("<_Par"), QStringLiteral(">"));
    // The new table takes its fields from the stored one, under a name unique in this database, so
    // repeated calls do not collide.
    const IIsknParFilePtr temp = TIsknParFile::Open2(database, e, source->GetFieldList(), nullptr, name,
                                                     {ooInMemory, ooCanCreate, ooTestType});
    const IidaTablePtr target = temp ? std::dynamic_pointer_cast<IidaTable>(temp->GetDataSource()) : nullptr;
    if (!target)
        return false;
    TidaRecordBuffer found(source);
    TidaRecordBuffer copy(target);
    const TidaFields fields = source->GetFieldList();
    for (const QString& id : Ids) {
        // An id with no parcel is skipped; the others are still copied.
        if (!stored->GetParRec(id, found.Data(), ikPAR))
            continue;
        // Field by field: the two tables need not lay their records out alike.
        target->RecordNull(copy.Data());
        // Only data fields are copied, and only those the target has; calculated ones hold nothing
        // of their own to store.
        for (const TidaField& f : fields)
            if (f.Mode == fmData && target->FieldIndex(f.Name) >= 0)
                target->SetValue(copy.Data(), f.Name, source->GetTrueValue(found.Data(), f.Name));
        target->RecordAdd(copy.Data());
    }
    // When none of the ids led to a record, the caller gets false rather than the name of an empty
    // table.
    if (target->GetRecordCount() <= 0)
        return false;
    TableName = name;
    return true;
}

namespace {

// The four getters below each open the stored table for one call, so a loop over many parcels pays
// for an open each time.
IIsknParFilePtr OpenStoredPar() { return TIsknParFile::Open3(IsknDatabaseName()); }

} // namespace

bool GetParRecById(const QString& Id, tPar& Rec)
{
    const IIsknParFilePtr f = OpenStoredPar();
    return f && f->GetParRec(Id, Rec, ikPAR);
}

bool GetParBufById(const QString& Id, void* Rec)
{
    // Rec is a raw record in the layout of the stored parcel table, and the caller must provide a
    // buffer of that size.
    const IIsknParFilePtr f = OpenStoredPar();
    return f && f->GetParRec(Id, Rec, ikPAR);
}

bool GetParRecByPlotID(const tPlotID& Id, tPar& Rec, uint8_t Druh_Cislovani_Par, bool ZE)
{
    const IIsknParFilePtr f = OpenStoredPar();
    return f && f->GetParRec(Id, Rec, Druh_Cislovani_Par, ZE);
}

bool GetParBufByPlotID(const tPlotID& Id, void* Rec, uint8_t Druh_Cislovani_Par, bool ZE)
{
    const IIsknParFilePtr f = OpenStoredPar();
    return f && f->GetParRec(Id, Rec, Druh_Cislovani_Par, ZE);
}

QString GetOchranaText(const IidaTablePtr& T, const QString& Id, bool Building)
{
    const IidaTablePtr table = GetCodebookTable(btRZO, T);
    if (!table)
        return QString();
    TidaRecordBuffer rec(table);
    // Id is searched among buildings or parcels as Building says. Only the first record found
    // counts, even if the property has several kinds of protection.
    if (!iskn::FindFirst(*table, Building ? QStringLiteral("BUD_ID") : QStringLiteral("PAR_ID"), Id, rec.Data()))
        return QString();
    const QVariant code = table->GetTrueValue(rec.Data(), QStringLiteral("ZPOCHR_KOD"));
    // The record holds just a code, so its name needs a second look-up. T can serve only the first
    // one; the table of kinds is opened on each call that gets this far.
    const IidaTablePtr kinds = OpenIsknTable(btZPOCHN, 0, false);
    if (!kinds)
        return QString();
    TidaRecordBuffer kind(kinds);
    if (!iskn::FindFirst(*kinds, QStringLiteral("KOD"), code, kind.Data()))
        return QString();
    return NameWithValidity(*kinds, kind.Data(), "NAZEV");
}
