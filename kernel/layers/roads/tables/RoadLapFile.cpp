/*
 * Road laps are stored here under their junction pair, with further indices for the object
 * identifier, the reversed pair and the road. Single laps pass through RecToRecord and RecordToRec
 * as whole records, while the lists for a road or a junction are gathered by AppendRange as short
 * TRoadLapInfo entries. The active index decides what a key or range means, so it is chosen before
 * each such access. Coded and calculated columns get their shown values in StoredProcedure, partly
 * from the road and street layers, which may be absent.
 */
#include "kernel/layers/roads/tables/RoadLapFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QHash>
#include <algorithm>
#include <cmath>

using namespace streetnet;

namespace {

// The table's columns in the order of its definition: the record's memory
// is reached by these positions.
enum TRoadLapField : int {
    // The first four positions belong to the columns made by IdtFields, so Junction1 is 4 and the
    // last column, Documents, is 32. Calculated columns such as Tail1 count as well; leaving one
    // out would shift every later position onto the wrong column.
    rfKind, rfLevel, rfSpecif, rfNumber, rfJunction1, rfJunction2, rfRoadNumber, rfRoadChar, rfRoadDirection,
    rfRoadClass, rfTail1, rfTail2, rfInter1, rfInter2, rfInter3, rfInter4, rfRoadOrder, rfStatInclude, rfStatSwap,
    rfStat1, rfStat2, rfMapLength, rfLength, rfStnLengthInv, rfStnLengthStan, rfStnLengthTotal, rfStnLengthMap,
    rfComment, rfCreationTime, rfCreationUser, rfUpdateTime, rfUpdateUser, rfDocuments
};

const QString IndexIdt = QStringLiteral("Idt");
const QString IndexJunction1 = QStringLiteral("Junction1");
const QString IndexJunction2 = QStringLiteral("Junction2");
const QString IndexRoad = QStringLiteral("Road");

const QString ModifyFailed = QStringLiteral("TRoadLapFile: Chyba při změně úseku uliční sítě");
const QString AddFailed = QStringLiteral("TRoadLapFile: Chyba při přidávání úseku uliční sítě");

// The four street-network lengths share one value here, and StnLengthType later tells them apart
// by column name.
enum THookField { hfTail1, hfTail2, hfRoadDirection, hfRoadClass, hfStnLength, hfCommon, hfDocuments };

const QHash<QString, THookField>& HookFields()
{
    // Keys must be in lower case, because StoredProcedure lowers the column name before the
    // search. A column missing from this table keeps its value unchanged.
    static const QHash<QString, THookField> fields = {
        {QStringLiteral("tail1"), hfTail1},
        {QStringLiteral("tail2"), hfTail2},
        {QStringLiteral("roaddirection"), hfRoadDirection},
        {QStringLiteral("roadclass"), hfRoadClass},
        {QStringLiteral("stnlengthinv"), hfStnLength},
        {QStringLiteral("stnlengthstan"), hfStnLength},
        {QStringLiteral("stnlengthtotal"), hfStnLength},
        {QStringLiteral("stnlengthmap"), hfStnLength},
        {QStringLiteral("creationuser"), hfCommon},
        {QStringLiteral("updateuser"), hfCommon},
        {QStringLiteral("documents"), hfDocuments},
    };
    return fields;
}

TStreetLengthType StnLengthType(const QString& LowerName)
{
    if (LowerName == QLatin1String("stnlengthstan"))
        return slStationing;
    if (LowerName == QLatin1String("stnlengthtotal"))
        return slTotal;
    if (LowerName == QLatin1String("stnlengthmap"))
        return slMap;
    // Reached for "stnlengthinv", the one length column not tested above; any other name would be
    // taken as the inventory length too.
    return slInventory;
}

// Gives null when there is no map, so callers test the result before asking for a layer.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& RoadLapFields()
{
    // The order here and in TRoadLapField must agree. The calculated columns stand among the
    // stored ones rather than at the end, so a new column shifts the positions of all that follow
    // it.
    static const TidaFields fields = IdtFields("", "Číslo") + MakeIdaFields({
        Field("Junction1", "", idaInt32, 0, fmData, "Křižovatka I"),
        Field("Junction2", "", idaInt32, 0, fmData, "Křižovatka II"),
        Field("RoadNumber", "", idaAnsiString, 7, fmData, "Silnice"),
        Field("RoadChar", "", idaAnsiString, 1, fmData, "Písmeno"),
        Field("RoadDirection", "", idaByte, 0, fmData, "Směr silnice"),
        Field("RoadClass", "", idaByte, 0, fmData, "Třída silnice"),
        Field("Tail1", "", idaAnsiText, 0, fmCalculated, "Příčná silnice I"),
        Field("Tail2", "", idaAnsiText, 0, fmCalculated, "Příčná silnice II"),
        Field("Inter1", "", idaInt16, 0, fmData, "Mezinárodní tah I"),
        Field("Inter2", "", idaInt16, 0, fmData, "Mezinárodní tah II"),
        Field("Inter3", "", idaInt16, 0, fmData, "Mezinárodní tah III"),
        Field("Inter4", "", idaInt16, 0, fmData, "Mezinárodní tah IV"),
        Field("RoadOrder", "", idaInt32, 0, fmData, "Pořadí v silnici"),
        Field("StatInclude", "StatInclude;StanInclude", idaBoolean, 0, fmData, "Započítat do staničení"),
        Field("StatSwap", "StatSwap;StanSwap", idaBoolean, 0, fmData, "Započítat do staničení opačně"),
        Field("Stat1", "", idaSingle, 0, fmData, "Staničení I"),
        Field("Stat2", "", idaSingle, 0, fmData, "Staničení II"),
        Field("MapLength", "MapLength;Length", idaDouble, 0, fmData, "Mapová délka"),
        Field("Length", "Length;LengthStan", idaDouble, 0, fmData, "Délka"),
        Field("StnLengthInv", "", idaDouble, 0, fmCalculated, "Inventární délka úseků ul. sítě"),
        Field("StnLengthStan", "", idaDouble, 0, fmCalculated, "Délka staničnení úseků ul. sítě"),
        Field("StnLengthTotal", "", idaDouble, 0, fmCalculated, "Celková délka úseků ul. sítě"),
        Field("StnLengthMap", "", idaDouble, 0, fmCalculated, "Mapová délka úseků ul. sítě"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + MakeIdaFields({
        Field("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
    });
    return fields;
}

const TidaIndices& RoadLapIndices()
{
    // The two junction indices hold the same pair in opposite order: a lap from 5 to 9 is found as
    // 5;9 in the first and as 9;5 in the second. That lets JunctionShoulder find laps by either
    // end with a range on the leading column. The road index puts RoadOrder before the junctions,
    // so the laps of one road come out in their order along it.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexIdt, QStringLiteral("Kind;Level;Specif;Number"), QStringLiteral("Číslo objektu"), false,
                        true, false, false),
        TidaIndex::Make(IndexJunction1, QStringLiteral("Junction1;Junction2"), QStringLiteral("Číslo úseku"), true,
                        true, false, false),
        TidaIndex::Make(IndexJunction2, QStringLiteral("Junction2;Junction1"),
                        QStringLiteral("Převrácené číslo úseku"), false, true, false, false),
        TidaIndex::Make(IndexRoad, QStringLiteral("RoadNumber;RoadOrder;Junction1;Junction2"),
                        QStringLiteral("Číslo silnice"), false, true, false, false),
    });
    return indices;
}

const TWizardFields& RoadLapWizards()
{
    // Grouped laps show the lowest Stat1, the highest Stat2 and the sums of the lengths. Two laps
    // with stationing 0 to 100 and 100 to 250 thus give 0 and 250 for the group.
    static const TWizardFields wizards = IdtColumns(wvNever) + Columns({
        {"Junction1", wtUnchanged, wvShow, "Junction1", 0, waDefault, agList, wfEqualNumber},
        {"Junction2", wtUnchanged, wvShow, "Junction2", 0, waDefault, agList, wfEqualNumber},
        {"RoadNumber", wtUnchanged, wvShow, "Road", 0, waDefault, agCase, wfNone, true},
        {"RoadChar", wtUnchanged, wvShow, "", 30, waDefault, agCase},
        {"RoadDirection", wtTrafficDirection, wvShow, "", 100, waLeftJustify, agCase},
        {"RoadClass", wtRdnRoadClass, wvShow, "", 150, waLeftJustify, agCase},
        {"Tail1", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Tail2", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Inter1", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Inter2", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Inter3", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Inter4", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"RoadOrder", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"StatInclude", wtUnchanged, wvShow, "", 0, waDefault, agCase},
        {"StatSwap", wtUnchanged, wvShow, "", 0, waDefault, agCase},
        {"Stat1", wtUnchanged, wvShow, "", 0, waDefault, agMin},
        {"Stat2", wtUnchanged, wvShow, "", 0, waDefault, agMax},
        {"MapLength", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"Length", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"StnLengthInv", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"StnLengthStan", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"StnLengthTotal", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"StnLengthMap", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"Comment", wtUnchanged, wvShow, "", 0, waDefault, agList},
    }) + HistoryColumns() + Columns({
        {"Documents", wtUnchanged, wvShow, "", 20, waDefault, agCase, wfNone, false, 2, true},
    });
    return wizards;
}

QString RoadLapInterToStr(const TRoadLapRec& Rec) { return RoadLapInterToStr(Rec.Inter); }

// ---------------------------------------------------------------- record memory

void TRoadLapFile::RecToRecord(const TRoadLapRec& Rec, void* Record) const
{
    // The table must be open, as FTable is not tested here. Only stored columns are set; the
    // tails, street-network lengths and document count are worked out on request and have no
    // member in TRoadLapRec.
    IidaDataSource& t = *FTable;
    WriteIdt(t, Record, rfKind, Rec.Idt);
    t.SetValue(Record, rfJunction1, Rec.RoadLap.Junction1);
    t.SetValue(Record, rfJunction2, Rec.RoadLap.Junction2);
    t.SetValue(Record, rfRoadNumber, Rec.RoadNumber);
    t.SetValue(Record, rfRoadChar, Rec.RoadChar);
    t.SetValue(Record, rfRoadDirection, int(Rec.RoadDirection));
    t.SetValue(Record, rfRoadClass, int(Rec.RoadClass));
    // The four route columns are addressed by counting on from rfInter1, so they must stay
    // adjacent: k = 3 reaches rfInter4. A larger RoadLapInterCount without new columns would write
    // into rfRoadOrder.
    for (int k = 0; k < RoadLapInterCount; ++k)
        t.SetValue(Record, rfInter1 + k, int(Rec.Inter[size_t(k)]));
    t.SetValue(Record, rfRoadOrder, Rec.RoadOrder);
    t.SetValue(Record, rfStatInclude, Rec.StatInclude);
    t.SetValue(Record, rfStatSwap, Rec.Stat.Swap);
    t.SetValue(Record, rfStat1, Rec.Stat.Stat1);
    t.SetValue(Record, rfStat2, Rec.Stat.Stat2);
    t.SetValue(Record, rfMapLength, Rec.MapLength);
    t.SetValue(Record, rfLength, Rec.Length);
    t.SetValue(Record, rfComment, Rec.Comment);
    // Only the position of the creation time is passed; the other three history columns are
    // expected right behind it.
    WriteHistory(t, Record, rfCreationTime, Rec.History);
}

void TRoadLapFile::RecordToRec(const void* Record, TRoadLapRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // Reads the record's own values, so the class and direction arrive as codes that can be cast
    // below, not as the names StoredProcedure puts in their place for display.
    auto v = [&](int f) { return t.GetTrueValue(Record, f); };
    Rec.Idt = ReadIdt(t, Record, rfKind);
    Rec.RoadLap = MakeRoadLap(v(rfJunction1).toInt(), v(rfJunction2).toInt());
    Rec.RoadNumber = v(rfRoadNumber).toString();
    Rec.RoadChar = v(rfRoadChar).toString();
    // Direction and class are one-byte columns, so the variant's wider number is narrowed to
    // match.
    Rec.RoadDirection = uint8_t(v(rfRoadDirection).toUInt());
    Rec.RoadClass = TRoadClass(uint8_t(v(rfRoadClass).toUInt()));
    // Mirrors the loop in RecToRecord; both rely on the same run of adjacent columns.
    for (int k = 0; k < RoadLapInterCount; ++k)
        Rec.Inter[size_t(k)] = int16_t(v(rfInter1 + k).toInt());
    Rec.RoadOrder = v(rfRoadOrder).toInt();
    Rec.StatInclude = v(rfStatInclude).toBool();
    Rec.Stat.Swap = v(rfStatSwap).toBool();
    Rec.Stat.Stat1 = v(rfStat1).toFloat();
    Rec.Stat.Stat2 = v(rfStat2).toFloat();
    Rec.MapLength = v(rfMapLength).toDouble();
    Rec.Length = v(rfLength).toDouble();
    Rec.Comment = v(rfComment).toString();
    ReadHistory(t, Record, rfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- reads

bool TRoadLapFile::ReadRoadLap(const TGrfIdt& Idt, TRoadLapRec& Rec)
{
    // The record is emptied and then given the key, so after a miss it holds the wanted identifier
    // and defaults elsewhere. Idt must not refer to Rec's own Idt, since the reset comes first.
    Rec = TRoadLapRec();
    Rec.Idt = Idt;
    // The values stand in the order of the index columns Kind, Level, Specif and Number; a
    // different order would search for another object.
    return ReadKey(IndexIdt, {int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number}, Rec);
}

bool TRoadLapFile::ReadRoadLap(const TRoadLap& RoadLap, TRoadLapRec& Rec)
{
    // Here the pair is the key kept after a miss, while the identifier stays at its default.
    // RoadLap must not refer to the member of Rec, for the same reason as above.
    Rec = TRoadLapRec();
    Rec.RoadLap = RoadLap;
    return ReadKey(IndexJunction1, {RoadLap.Junction1, RoadLap.Junction2}, Rec);
}

void TRoadLapFile::AppendRange(const QVariantList& From, const QVariantList& To, TRoadLapsInfo& Laps)
{
    // The base class walks the range and this callback turns each record into a short entry with
    // just the road, class, pair and identifier. Entries are added to what Laps already holds,
    // which lets JunctionShoulder join two ranges; clearing the list and choosing the index are
    // left to the callers.
    TStreetNetFile::AppendRange(From, To, Laps, [](IidaDataSource& t, const void* Rec) {
        auto v = [&](int f) { return t.GetTrueValue(Rec, f); };
        TRoadLapInfo info;
        info.RoadNumber = v(rfRoadNumber).toString();
        info.RoadClass = TRoadClass(uint8_t(v(rfRoadClass).toUInt()));
        info.RoadLap = MakeRoadLap(v(rfJunction1).toInt(), v(rfJunction2).toInt());
        info.Idt = ReadIdt(t, Rec, rfKind);
        return info;
    });
}

void TRoadLapFile::RoadLaps(const QString& RoadNumber, TRoadLapsInfo& Laps)
{
    // Cleared before the number is tested, so an empty number returns an empty list and not the
    // caller's old one.
    Laps.clear();
    if (RoadNumber.isEmpty())
        return;
    // The range goes and the primary index comes back, whatever the read did.
    const auto work = Work([this] {
        // This clean-up is handed over before the table is tested below, so it has to allow for a
        // null FTable itself.
        if (FTable) {
            FTable->RangeClear();
            FTable->ActivatePrimaryIndex();
        }
    });
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexRoad);
    // The bounds have one value for each of the four columns of the road index. The number is the
    // same in both and the other three run from lowest to highest, so for "35" every lap of road
    // 35 is taken, whatever its order or junctions, and none of road 350.
    AppendRange({RoadNumber, RangeLow, RangeLow, RangeLow}, {RoadNumber, RangeHigh, RangeHigh, RangeHigh}, Laps);
}

void TRoadLapFile::JunctionShoulder(int32_t JunctionNumber, TRoadLapsInfo& Laps)
{
    Laps.clear();
    // Junction 0 means no junction here; searching for it would return laps whose end was left at
    // the default 0.
    if (JunctionNumber == 0)
        return;
    // The callback runs once for each end, with the bounds for that index. For junction 5 and the
    // laps 5 to 9 and 3 to 5, the first range adds 5 to 9 and the second adds 3 to 5.
    EachEndRange(IndexJunction1, IndexJunction2, JunctionNumber,
                 [&](const QVariantList& From, const QVariantList& To) { AppendRange(From, To, Laps); });
}

// ---------------------------------------------------------------- writes

bool TRoadLapFile::WriteRoadLap(const TRoadLapRec& Rec, bool SetHistory)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The lap to modify is found by its junction pair, not by Rec.Idt, so the pair's index must be
    // active before WriteStamped searches. If a lap read as 5 to 9 is changed to 5 to 10 and
    // written, the record for 5 to 9 stays until DeleteRoadLap removes it.
    FTable->SetActiveIndex(IndexJunction1);
    return WriteStamped(FTable, Rec, SetHistory, {Rec.RoadLap.Junction1, Rec.RoadLap.Junction2}, ToRecord(),
                        ModifyFailed, AddFailed);
}

bool TRoadLapFile::AddRoadLap(const TRoadLapRec& Rec, bool SetHistory)
{
    // Only the text for a failed addition is needed, as this path never modifies a lap.
    return AddNew(Rec, SetHistory, AddFailed);
}

bool TRoadLapFile::DeleteRoadLap(const TRoadLap& RoadLap)
{
    // The same index and key order as in WriteRoadLap, so a lap is deleted by the pair it was
    // written with.
    return DeleteKey(IndexJunction1, {RoadLap.Junction1, RoadLap.Junction2});
}

// ---------------------------------------------------------------- value hook

void TRoadLapFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    const QString lower = FieldName.toLower();
    const auto found = HookFields().constFind(lower);
    // Names without a special value leave early, before any layer is looked up, and Value stays as
    // it was. The table is tested too, because the branches below read other columns of the same
    // record.
    if (found == HookFields().constEnd() || !FTable)
        return;
    IidaDataSource& t = *FTable;
    auto v = [&](int f) { return t.GetTrueValue(Rec, f); };
    const ILayerMgrPtr layers = Layers();
    switch (*found) {
    case hfTail1:
    case hfTail2: {
        const std::shared_ptr<ILayerRdn> rdn = layers ? layers->GetRdn() : nullptr;
        // The tail depends on the road and on the junction at the chosen end, so Tail1 passes
        // Junction1 and Tail2 passes Junction2. Without the road layer the text is empty.
        Value = rdn ? rdn->TailName(v(rfRoadNumber).toString(), v(*found == hfTail1 ? rfJunction1 : rfJunction2).toInt())
                    : QString();
        break;
    }
    case hfRoadDirection:
        // Value arrives with the stored code and leaves with its name from the given list; the
        // record itself is not changed.
        NameOfCode(Value, TrafficDirectionNames);
        break;
    case hfRoadClass:
        NameOfCode(Value, RdnRoadClassNames);
        break;
    case hfStnLength: {
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        const TRoadLap lap = MakeRoadLap(v(rfJunction1).toInt(), v(rfJunction2).toInt());
        // The street layer is asked by junction pair, with the kind of length taken from the
        // column name. The result is rounded to a whole number, so 812.6 becomes 813, and without
        // that layer it is 0. The cast gives Value the same integer type in both cases.
        Value = qint64(stn ? std::llround(stn->RoadLapLength(lap, StnLengthType(lower))) : 0);
        break;
    }
    case hfCommon:
        CommonValue(lower, Value);
        break;
    case hfDocuments:
        // Links are counted by the lap's object identifier, read from the four columns that start
        // at rfKind, not by its junction pair.
        Value = CountDocs(FDocFile, ReadIdt(t, Rec, rfKind));
        break;
    }
}
