/*
 * Roads are kept here one record per number, and this code defines the columns, index and browser
 * columns and moves a road between TRoadRec and the table's record memory. Reading, adding and
 * writing go through helpers of the base class, which call back into the two record converters;
 * deletion and the name search work on FTable directly. Code that uses FTable directly first takes
 * Work(), then tests the pointer, then sets the index. Lengths, document counts and class names
 * are not stored as shown: StoredProcedure supplies them when a column's value is asked for.
 */
#include "kernel/layers/roads/tables/RoadFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/TempTable.h"

#include <QScopeGuard>
#include <cmath>

using namespace streetnet;

namespace {

// Positions must follow the column order of RoadFields exactly, because record memory is reached
// by number. The three data columns take 0 to 2, the history columns 3 to 6, and Documents starts
// the calculated ones at 7. A column added in one place must be added at the same place in the
// other.
enum TRoadField : int {
    rfRoadNumber, rfRoadClass, rfComment, rfCreationTime, rfCreationUser, rfUpdateTime, rfUpdateUser, rfDocuments,
    rfLengthInv, rfLengthTotal, rfLengthMap, rfSelect
};

const QString IndexRoadNumber = QStringLiteral("RoadNumber");
const QString FindNamesFilter = QStringLiteral("FindNames");

const QString ModifyFailed = QStringLiteral("TRoadFile: Chyba při změně silnice");
const QString AddFailed = QStringLiteral("TRoadFile: Chyba při přidávání silnice");

// A road's length of the kind, summed by the road-network layer; 0
// without that layer.
qint64 LayerRoadLength(const QString& RoadNumber, TRoadLengthType Type)
{
    // Each link of the chain may be null, so each is tested before the next is asked. The layer's
    // sum is rounded to a whole number, halves away from zero: 1234.5 gives 1235.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerRdn> rdn = layers ? layers->GetRdn() : nullptr;
    return rdn ? std::llround(rdn->RoadLength(RoadNumber, Type)) : 0;
}

} // namespace

const TidaFields& RoadFields()
{
    // Built once at the first call and returned by reference afterwards. The fmCalculated columns
    // occupy positions in the enum too, although RecToRecord writes none of them.
    static const TidaFields fields = MakeIdaFields({
        Field("RoadNumber", "", idaAnsiString, 7, fmData, "Číslo silnice"),
        Field("RoadClass", "", idaByte, 0, fmData, "Třída silnice"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + MakeIdaFields({
        Field("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
        Field("LengthInv", "", idaDouble, 0, fmCalculated, "Délka staničení"),
        Field("LengthTotal", "", idaDouble, 0, fmCalculated, "Celková délka"),
        Field("LengthMap", "", idaDouble, 0, fmCalculated, "Mapová délka"),
        Field("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
    });
    return fields;
}

const TidaIndices& RoadIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexRoadNumber, QStringLiteral("RoadNumber"), QStringLiteral("Číslo silnice"), true, true,
                        false, false),
    });
    return indices;
}

const TWizardFields& RoadWizards()
{
    static const TWizardFields wizards = Columns({
        {"RoadNumber", wtUnchanged, wvShow, "RoadNumber", 0, waDefault, agList, wfEqualText},
        {"RoadClass", wtRdnRoadClass, wvShow, "", 200, waLeftJustify, agCase},
        {"Comment", wtUnchanged, wvShow, "", 0, waDefault, agList},
    }) + HistoryColumns() + Columns({
        {"Documents", wtUnchanged, wvShow, "", 20, waDefault, agCase, wfNone, false, 2, true},
        {"LengthInv", wtUnchanged, wvHide, "", 0, waDefault, agSum},
        {"LengthTotal", wtUnchanged, wvHide, "", 0, waDefault, agSum},
        {"LengthMap", wtUnchanged, wvHide, "", 0, waDefault, agSum},
        {"Select", wtSelect, wvNever, "", 20, waDefault, agList, wfNone, false, 1, true},
    });
    return wizards;
}

IRoadFilePtr TRoadFile::OpenTemp(const QString& DatabaseName, const QString& TablePrefix, TIdaError& Error)
{
    return OpenTempTable<TRoadFile>(RegistryCaller(), DatabaseName, TablePrefix, Fields(), Indices(), [] {
        // Without an Asc object the table is described with owner 0 and an empty name.
        const IAscPtr asc = Map->GetAsc();
        return TableInfo(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString());
    }, Error);
}

void TRoadFile::RecToRecord(const TRoadRec& Rec, void* Record) const
{
    // FTable is dereferenced untested, so callers must have an open table. WriteHistory gets just
    // the first history position, which is why the four history columns must stay together and in
    // order.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, rfRoadNumber, Rec.RoadNumber);
    t.SetValue(Record, rfRoadClass, int(Rec.RoadClass));
    t.SetValue(Record, rfComment, Rec.Comment);
    WriteHistory(t, Record, rfCreationTime, Rec.History);
}

void TRoadFile::RecordToRec(const void* Record, TRoadRec& Rec) const
{
    IidaDataSource& t = *FTable;
    Rec.RoadNumber = t.GetTrueValue(Record, rfRoadNumber).toString();
    // The code is cut to one byte, the width of the stored column, before it becomes an enum
    // value.
    Rec.RoadClass = TRoadClass(uint8_t(t.GetTrueValue(Record, rfRoadClass).toUInt()));
    Rec.Comment = t.GetTrueValue(Record, rfComment).toString();
    ReadHistory(t, Record, rfCreationTime, Rec.History);
}

bool TRoadFile::ReadRoad(const QString& RoadNumber, TRoadRec& Rec)
{
    // The reset leaves no old contents behind when the road is missing. It also means RoadNumber
    // must not refer to Rec's own RoadNumber, which would be emptied before the search.
    Rec = TRoadRec();
    return ReadKey(IndexRoadNumber, {RoadNumber}, Rec);
}

bool TRoadFile::WriteRoad(const TRoadRec& Rec, bool SetHistory)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The key handed over below is looked up in the active index, so the primary one is set first.
    // As the number is the key, writing a record under a changed number leaves the road with the
    // old number in place.
    FTable->ActivatePrimaryIndex();
    return WriteStamped(FTable, Rec, SetHistory, {Rec.RoadNumber}, ToRecord(), ModifyFailed, AddFailed);
}

bool TRoadFile::AddRoad(const TRoadRec& Rec, bool SetHistory)
{
    return AddNew(Rec, SetHistory, AddFailed);
}

bool TRoadFile::DeleteRoad(const QString& RoadNumber)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    // RecordDelete works on the record the seek stopped at, so nothing may move the table between
    // the two calls. A missing road ends here with false.
    if (!FTable->SeekF({RoadNumber}, true))
        return false;
    return FTable->RecordDelete();
}

void TRoadFile::FindNames(const QString& Pattern, TMatchMode FindMode, const QString& KeyName, const IXmlNodePtr& Node)
{
    if (!Node)
        return;
    const auto work = Work();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexRoadNumber);
    // Set only when the filter was really applied, so a failed FilterApply returns without
    // removing anything. The guard below is declared after work and therefore runs before it is
    // released, while the table is still held.
    bool filtered = false;
    const auto unfilter = qScopeGuard([&] {
        if (filtered)
            FTable->FilterRemove(FindNamesFilter);
    });
    // A key range from the pattern to the pattern and "ž" misses numbers
    // that sort after it under the store's collation ("Ch…" for "C") and
    // depends on letter case: the prefix is matched letter by letter.
    if (FindMode == mmStartsWith && !Pattern.isEmpty() &&
        !(filtered = FTable->FilterApply(FindNamesFilter, BeginsWith(QStringLiteral("RoadNumber"), Pattern))))
        return;
    IidaDataSource& t = *FTable;
    // For the pattern "35" and the roads 35, 351 and 42, two elements are written, one for 35 and
    // one for 351.
    EachRecordInBlocks(*FTable, {rfRoadNumber}, [&](const void* rec) {
        const IXmlNodePtr item = Node->Write(KeyName, QVariant());
        item->Write(QStringLiteral("name"), t.GetTrueValue(rec, rfRoadNumber).toString());
    });
}

void TRoadFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable)
        return;
    // Column names are matched without regard to case. A name that fits no branch leaves Value as
    // it came in.
    const QString lower = FieldName.toLower();
    const QString number = FTable->GetTrueValue(Rec, rfRoadNumber).toString();
    if (lower == QLatin1String("roadclass")) {
        NameOfCode(Value, RdnRoadClassNames);
    } else if (lower == QLatin1String("lengthinv")) {
        Value = LayerRoadLength(number, rlStationing);
    } else if (lower == QLatin1String("lengthtotal")) {
        Value = LayerRoadLength(number, rlTotal);
    } else if (lower == QLatin1String("lengthmap")) {
        Value = LayerRoadLength(number, rlMap);
    } else if (lower == QLatin1String("documents")) {
        // Documents are linked to objects, not to road numbers, so the number is first turned into
        // an object identifier.
        Value = CountDocs(FDocFile, RoadNumberToIdt(number));
    } else if (lower == QLatin1String("creationuser") || lower == QLatin1String("updateuser")) {
        CommonValue(lower, Value);
    }
}
