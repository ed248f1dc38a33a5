/*
 * Keeps the sections of the street network and maps them between table memory, TStreetLapRec and
 * the short TStreetLapInfo used in lists. A single section is addressed by its ordered pair of
 * crossings. Lists of sections come from choosing an index, laying a range over its leading
 * columns and passing the records through AppendRange, which adds to the list and leaves clearing
 * to its callers. For display, StoredProcedure replaces stored codes by texts, some from fixed
 * name tables and some from the street layer. The column enum, the field list and the two
 * record-copying functions depend on one another by position.
 */
#include "kernel/layers/streets/StreetLapFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QHash>
#include <algorithm>

using namespace streetnet;

namespace {

// The table's columns in the order of its definition: the record's memory
// is reached by these positions.
enum TStreetLapField : int {
    // The four identifier columns from IdtFields() come first, so sfStreetNumber is 4 and
    // sfCrossing1 is 5. The calculated columns sfTail1 to sfCategory take positions 7 to 10
    // although nothing is stored through them; leaving them out would shift every column behind
    // them.
    sfKind, sfLevel, sfSpecif, sfNumber, sfStreetNumber, sfCrossing1, sfCrossing2, sfTail1, sfTail2,
    sfStreetLapName, sfCategory, sfCommunicationClass, sfCommunicationNumber, sfCommunicationType,
    sfStreetLapState, sfFunctionalClass, sfStreetInventory, sfJunNumber1, sfJunNumber2, sfRoadLapOrder,
    sfStatInclude, sfStatSwap, sfStat1, sfStat2, sfProviderLeftSidewalk, sfProviderDrive,
    sfProviderRightSidewalk, sfOwnerLeftSidewalk, sfOwnerDrive, sfOwnerRightSidewalk, sfMapLength, sfLength,
    sfMaxSlope, sfMinHeight, sfMaxHeight, sfTrafficDirection, sfSurfaceRoad, sfSurfaceWalk, sfStreetNetType,
    sfBuildingType, sfCadaster, sfDistrict, sfComment, sfCreationTime, sfCreationUser, sfUpdateTime,
    sfUpdateUser, sfSelect, sfDocuments
};

// These names are used both in StreetLapIndices() and by the functions that select an index, which
// keeps the two in step.
const QString IndexCrossing1 = QStringLiteral("Crossing1");
const QString IndexCrossing2 = QStringLiteral("Crossing2");
const QString IndexStreet = QStringLiteral("Street");
const QString IndexRoadLap = QStringLiteral("RoadLap");

// A write can fail while changing a section or while adding one, and WriteStreetlap passes a
// message for each; AddStreetlap needs only the second.
const QString ModifyFailed = QStringLiteral("TStreetlapFile: Chyba při změně úseku uliční sítě");
const QString AddFailed = QStringLiteral("TStreetlapFile: Chyba při přidávání úseku uliční sítě");

// Gives null when there is no map, so callers have to test the result before using it.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

// The texts of the columns the value hook fills, by their names in lower case.
enum THookField {
    // These are kinds of treatment, not column positions: hfProvider serves six columns and
    // hfCommon four, because their values are turned into text in the same way.
    hfStreetNumber, hfTail1, hfTail2, hfStreetLapName, hfCommunicationClass, hfCategory, hfStreetLapState,
    hfFunctionalClass, hfProvider, hfCommunicationType, hfTrafficDirection, hfStreetNetType, hfBuildingType,
    hfCommon, hfDocuments
};

const QHash<QString, THookField>& HookFields()
{
    // The keys must be in lower case, since StoredProcedure lowers the field name before looking
    // it up. A column that is not listed here is shown with the value it already has.
    static const QHash<QString, THookField> fields = {
        {QStringLiteral("streetnumber"), hfStreetNumber},
        {QStringLiteral("tail1"), hfTail1},
        {QStringLiteral("tail2"), hfTail2},
        {QStringLiteral("streetlapname"), hfStreetLapName},
        {QStringLiteral("communicationclass"), hfCommunicationClass},
        {QStringLiteral("category"), hfCategory},
        {QStringLiteral("streetlapstate"), hfStreetLapState},
        {QStringLiteral("functionalclass"), hfFunctionalClass},
        {QStringLiteral("providerleftsidewalk"), hfProvider},
        {QStringLiteral("providerdrive"), hfProvider},
        {QStringLiteral("providerrightsidewalk"), hfProvider},
        {QStringLiteral("ownerleftsidewalk"), hfProvider},
        {QStringLiteral("ownerdrive"), hfProvider},
        {QStringLiteral("ownerrightsidewalk"), hfProvider},
        {QStringLiteral("communicationtype"), hfCommunicationType},
        {QStringLiteral("trafficdirection"), hfTrafficDirection},
        {QStringLiteral("streetnettype"), hfStreetNetType},
        {QStringLiteral("buildingtype"), hfBuildingType},
        {QStringLiteral("cadaster"), hfCommon},
        {QStringLiteral("district"), hfCommon},
        {QStringLiteral("creationuser"), hfCommon},
        {QStringLiteral("updateuser"), hfCommon},
        {QStringLiteral("documents"), hfDocuments},
    };
    return fields;
}

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& StreetLapFields()
{
    // The order here is the order of TStreetLapField, and a change in one needs the same change in
    // the other. Tail1, Tail2, StreetLapName and Category are calculated and get their texts in
    // StoredProcedure. Lengths, slope, heights, surfaces and stationing are single precision,
    // which holds about seven significant digits.
    static const TidaFields fields = IdtFields("", "Číslo objektu") + MakeIdaFields({
        Field("StreetNumber", "", idaInt32, 0, fmData, "Ulice"),
        Field("Crossing1", "Crossing1;Lap1", idaInt32, 0, fmData, "Křižovatka I"),
        Field("Crossing2", "Crossing2;Lap2", idaInt32, 0, fmData, "Křižovatka II"),
        Field("Tail1", "", idaInt32, 0, fmCalculated, "Zakončení I"),
        Field("Tail2", "", idaInt32, 0, fmCalculated, "Zakončení II"),
        Field("StreetLapName", "", idaAnsiText, 0, fmCalculated, "Název úseku"),
        Field("Category", "", idaAnsiText, 0, fmCalculated, "Kategorie komunikace"),
        Field("CommunicationClass", "CommunicationClass;RoadClass", idaByte, 0, fmData, "Třída komunikace"),
        Field("CommunicationNumber", "CommunicationNumber;RoadName", idaAnsiString, 7, fmData,
              "Číslo silnice/komunikace"),
        Field("CommunicationType", "", idaInt32, 0, fmData, "Typ komunikace"),
        Field("StreetLapState", "", idaByte, 0, fmData, "Stav úseku"),
        Field("FunctionalClass", "", idaByte, 0, fmData, "Funkční třída"),
        Field("StreetInventory", "StreetInventory;Inventory", idaBoolean, 0, fmData, "Započítávat do délky ulice"),
        Field("JunNumber1", "", idaInt32, 0, fmData, "Silniční křižovatka I"),
        Field("JunNumber2", "", idaInt32, 0, fmData, "Silniční křižovatka II"),
        Field("RoadLapOrder", "", idaInt32, 0, fmData, "Pořadí v silničním úseku"),
        Field("StatInclude", "RoadInventory", idaBoolean, 0, fmData, "Započítat do staničení silnice"),
        Field("StatSwap", "", idaBoolean, 0, fmData, "Opačně započítat do staničení"),
        Field("Stat1", "RoadLapStat1", idaSingle, 0, fmData, "Počáteční staničení v úseku silnice"),
        Field("Stat2", "RoadLapStat2", idaSingle, 0, fmData, "Koncové staničení v úseku silnice"),
        Field("ProviderLeftSidewalk", "", idaInt32, 0, fmData, "Správce levého chodníku"),
        Field("ProviderDrive", "", idaInt32, 0, fmData, "Správce vozovky"),
        Field("ProviderRightSidewalk", "", idaInt32, 0, fmData, "Správce pravého chodníku"),
        Field("OwnerLeftSidewalk", "", idaInt32, 0, fmData, "Vlastník levého chodníku"),
        Field("OwnerDrive", "", idaInt32, 0, fmData, "Vlastník vozovky"),
        Field("OwnerRightSidewalk", "", idaInt32, 0, fmData, "Vlastník pravého chodníku"),
        Field("MapLength", "HorizontalLength", idaSingle, 0, fmData, "Mapová délka"),
        Field("Length", "SlantLength", idaSingle, 0, fmData, "Délka"),
        Field("MaxSlope", "", idaSingle, 0, fmData, "Maximální sklom"),
        Field("MinHeight", "", idaSingle, 0, fmData, "Minimální nadmořská výška"),
        Field("MaxHeight", "", idaSingle, 0, fmData, "Maximální nadmořská výška"),
        Field("TrafficDirection", "", idaByte, 0, fmData, "Směr provozu"),
        Field("SurfaceRoad", "", idaSingle, 0, fmData, "Plocha vozovky"),
        Field("SurfaceWalk", "", idaSingle, 0, fmData, "Plocha chodníku"),
        Field("StreetNetType", "", idaWord32, 0, fmData, "Typ uliční sítě"),
        Field("BuildingType", "", idaInt32, 0, fmData, "Typ komunikace stavebně"),
        Field("Cadaster", "", idaInt32, 0, fmData, "Katastr"),
        Field("District", "", idaInt32, 0, fmData, "Městská část"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + SelectDocumentsFields();
    return fields;
}

const TidaIndices& StreetLapIndices()
{
    // The order of columns within an index decides what a range can select. Crossing1 and
    // Crossing2 hold the same pair in opposite orders, so the sections at a crossing can be found
    // from either end. The Street and RoadLap indices put the columns searched for first and the
    // ones that only order the result last.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"),
                        QStringLiteral("Číslo objektu"), false, true, false, false),
        TidaIndex::Make(IndexCrossing1, QStringLiteral("Crossing1;Crossing2"), QStringLiteral("Křižovatka I"), true,
                        true, false, false),
        TidaIndex::Make(IndexCrossing2, QStringLiteral("Crossing2;Crossing1"), QStringLiteral("Křižovatka II"),
                        false, true, false, false),
        TidaIndex::Make(IndexStreet, QStringLiteral("StreetNumber;Crossing1;Crossing2"),
                        QStringLiteral("Číslo ulice"), false, true, false, false),
        TidaIndex::Make(QStringLiteral("CommunicationNumber"), QStringLiteral("CommunicationNumber"),
                        QStringLiteral("Číslo komunikace"), false, false, false, false),
        TidaIndex::Make(IndexRoadLap, QStringLiteral("JunNumber1;JunNumber2;RoadLapOrder"),
                        QStringLiteral("Úsek silnice"), false, false, false, false),
    });
    return indices;
}

const TWizardFields& StreetLapWizards()
{
    // The entries follow the order of StreetLapFields() and repeat its names. The aggregate suits
    // the quantity: lengths and surfaces are summed, while heights take the minimum or the
    // maximum, as adding them up would mean nothing.
    static const TWizardFields wizards = IdtColumns(wvNever) + Columns({
        {"StreetNumber", wtStreet, wvShow, "Street", 100, waLeftJustify, agCase, wfNone, true, 5},
        {"Crossing1", wtUnchanged, wvShow, "Crossing1", 100, waDefault, agList, wfEqualNumber},
        {"Crossing2", wtUnchanged, wvShow, "Crossing2", 100, waDefault, agList, wfEqualNumber},
        {"Tail1", wtUnchanged, wvShow, "", 100, waLeftJustify, agList},
        {"Tail2", wtUnchanged, wvShow, "", 100, waLeftJustify, agList},
        {"StreetLapName", wtUnchanged, wvHide, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Category", wtUnchanged, wvShow, "", 100, waDefault, agList, wfNone, false, 0, true},
        {"CommunicationClass", wtStnCommunicationClass, wvShow, "", 100, waLeftJustify, agCase},
        {"CommunicationNumber", wtUnchanged, wvShow, "CommunicationNumber", 0, waDefault, agCase},
        {"CommunicationType", wtStnCommunicationType, wvShow, "", 100, waLeftJustify, agCase},
        {"StreetLapState", wtStnStreetState, wvShow, "", 100, waLeftJustify, agCase},
        {"FunctionalClass", wtStnFunctionalClass, wvShow, "", 100, waLeftJustify, agCase},
        {"StreetInventory", wtUnchanged, wvShow, "", 0, waDefault, agCase},
        {"JunNumber1", wtUnchanged, wvShow, "RoadLap", 0, waDefault, agList},
        {"JunNumber2", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"RoadLapOrder", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"StatInclude", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"StatSwap", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Stat1", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Stat2", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"ProviderLeftSidewalk", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"ProviderDrive", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"ProviderRightSidewalk", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"OwnerLeftSidewalk", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"OwnerDrive", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"OwnerRightSidewalk", wtStnProvider, wvShow, "", 100, waLeftJustify, agCase},
        {"MapLength", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"Length", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"MaxSlope", wtUnchanged, wvShow, "", 0, waDefault, agInterval},
        {"MinHeight", wtUnchanged, wvShow, "", 0, waDefault, agMin},
        {"MaxHeight", wtUnchanged, wvShow, "", 0, waDefault, agMax},
        {"TrafficDirection", wtTrafficDirection, wvShow, "", 100, waLeftJustify, agCase},
        {"SurfaceRoad", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"SurfaceWalk", wtUnchanged, wvShow, "", 0, waDefault, agSum},
        {"StreetNetType", wtStnStreetNetType, wvShow, "", 0, waLeftJustify, agCase},
        {"BuildingType", wtStnBuildingType, wvShow, "", 100, waLeftJustify, agCase},
        {"Cadaster", wtCadaster, wvShow, "", 100, waLeftJustify, agCase},
        {"District", wtDistrict, wvShow, "", 100, waLeftJustify, agCase},
        {"Comment", wtUnchanged, wvShow, "", 0, waDefault, agList},
    }) + HistoryColumns() + SelectDocumentsColumns();
    return wizards;
}

// ---------------------------------------------------------------- record memory

void TStreetLapFile::RecToRecord(const TStreetLapRec& Rec, void* Record) const
{
    // Needs an open table, since FTable is used without a test. The four calculated columns are
    // left out on purpose; the select and documents columns are not written either.
    IidaDataSource& t = *FTable;
    // Only the position of the first identifier column is given, so the kind, level, specif and
    // number columns must stay next to each other.
    WriteIdt(t, Record, sfKind, Rec.Idt);
    t.SetValue(Record, sfStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, sfCrossing1, Rec.StreetLap.Crossing1);
    t.SetValue(Record, sfCrossing2, Rec.StreetLap.Crossing2);
    // Enum and byte members go in as int, a plain number for QVariant, and RecordToRec casts them
    // back to their own types.
    t.SetValue(Record, sfCommunicationClass, int(Rec.CommunicationClass));
    t.SetValue(Record, sfCommunicationNumber, Rec.CommunicationNumber);
    t.SetValue(Record, sfCommunicationType, Rec.CommunicationType);
    t.SetValue(Record, sfStreetLapState, int(Rec.StreetLapState));
    t.SetValue(Record, sfFunctionalClass, int(Rec.FunctionalClass));
    t.SetValue(Record, sfStreetInventory, Rec.StreetInventory);
    t.SetValue(Record, sfJunNumber1, Rec.RoadLap.Junction1);
    t.SetValue(Record, sfJunNumber2, Rec.RoadLap.Junction2);
    t.SetValue(Record, sfRoadLapOrder, Rec.RoadLapOrder);
    t.SetValue(Record, sfStatInclude, Rec.StatInclude);
    t.SetValue(Record, sfStatSwap, Rec.Stationing.Swap);
    t.SetValue(Record, sfStat1, Rec.Stationing.Stat1);
    t.SetValue(Record, sfStat2, Rec.Stationing.Stat2);
    t.SetValue(Record, sfProviderLeftSidewalk, Rec.Provider.LeftSidewalk);
    t.SetValue(Record, sfProviderDrive, Rec.Provider.Drive);
    t.SetValue(Record, sfProviderRightSidewalk, Rec.Provider.RightSidewalk);
    t.SetValue(Record, sfOwnerLeftSidewalk, Rec.Owner.LeftSidewalk);
    t.SetValue(Record, sfOwnerDrive, Rec.Owner.Drive);
    t.SetValue(Record, sfOwnerRightSidewalk, Rec.Owner.RightSidewalk);
    t.SetValue(Record, sfMapLength, Rec.MapLength);
    t.SetValue(Record, sfLength, Rec.Length);
    t.SetValue(Record, sfMaxSlope, Rec.MaxSlope);
    t.SetValue(Record, sfMinHeight, Rec.MinHeight);
    t.SetValue(Record, sfMaxHeight, Rec.MaxHeight);
    t.SetValue(Record, sfTrafficDirection, int(Rec.TrafficDirection));
    t.SetValue(Record, sfSurfaceRoad, Rec.SurfaceRoad);
    t.SetValue(Record, sfSurfaceWalk, Rec.SurfaceWalk);
    // Not turned into int like the codes above: the column is an unsigned 32-bit word, and values
    // from 2 147 483 648 on do not fit an int. RecordToRec reads it with toUInt for the same
    // reason.
    t.SetValue(Record, sfStreetNetType, QVariant::fromValue(Rec.StreetNetType));
    t.SetValue(Record, sfBuildingType, Rec.BuildingType);
    t.SetValue(Record, sfCadaster, Rec.Cadaster);
    t.SetValue(Record, sfDistrict, Rec.District);
    t.SetValue(Record, sfComment, Rec.Comment);
    WriteHistory(t, Record, sfCreationTime, Rec.History);
}

void TStreetLapFile::RecordToRec(const void* Record, TStreetLapRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // Short readers for the column types used below. A null value or one that does not convert
    // comes out as 0 or false, so a damaged column does not stop the rest of the record from being
    // read.
    auto i = [&](int f) { return t.GetTrueValue(Record, f).toInt(); };
    auto u = [&](int f) { return t.GetTrueValue(Record, f).toUInt(); };
    auto b = [&](int f) { return t.GetTrueValue(Record, f).toBool(); };
    auto s = [&](int f) { return t.GetTrueValue(Record, f).toFloat(); };
    Rec.Idt = ReadIdt(t, Record, sfKind);
    Rec.StreetNumber = i(sfStreetNumber);
    // The pair keeps its stored order; it is the section's key, and swapping the crossings would
    // name a different one.
    Rec.StreetLap = TStreetLap{i(sfCrossing1), i(sfCrossing2)};
    Rec.CommunicationClass = TCommunicationClass(u(sfCommunicationClass));
    Rec.CommunicationNumber = t.GetTrueValue(Record, sfCommunicationNumber).toString();
    Rec.CommunicationType = i(sfCommunicationType);
    // The column is one byte wide, so cutting the value down to uint8_t loses nothing.
    Rec.StreetLapState = uint8_t(u(sfStreetLapState));
    Rec.FunctionalClass = TFunctionalClass(u(sfFunctionalClass));
    Rec.StreetInventory = b(sfStreetInventory);
    Rec.RoadLap = MakeRoadLap(i(sfJunNumber1), i(sfJunNumber2));
    Rec.RoadLapOrder = i(sfRoadLapOrder);
    Rec.StatInclude = b(sfStatInclude);
    Rec.Stationing.Swap = b(sfStatSwap);
    Rec.Stationing.Stat1 = s(sfStat1);
    Rec.Stationing.Stat2 = s(sfStat2);
    Rec.Provider = TStreetLapSides{i(sfProviderLeftSidewalk), i(sfProviderDrive), i(sfProviderRightSidewalk)};
    Rec.Owner = TStreetLapSides{i(sfOwnerLeftSidewalk), i(sfOwnerDrive), i(sfOwnerRightSidewalk)};
    Rec.MapLength = s(sfMapLength);
    Rec.Length = s(sfLength);
    Rec.MaxSlope = s(sfMaxSlope);
    Rec.MinHeight = s(sfMinHeight);
    Rec.MaxHeight = s(sfMaxHeight);
    Rec.TrafficDirection = uint8_t(u(sfTrafficDirection));
    Rec.SurfaceRoad = s(sfSurfaceRoad);
    Rec.SurfaceWalk = s(sfSurfaceWalk);
    Rec.StreetNetType = u(sfStreetNetType);
    Rec.BuildingType = i(sfBuildingType);
    Rec.Cadaster = i(sfCadaster);
    Rec.District = i(sfDistrict);
    Rec.Comment = t.GetTrueValue(Record, sfComment).toString();
    ReadHistory(t, Record, sfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- reads

bool TStreetLapFile::ReadStreetlap(const TStreetLap& Lap, TStreetLapRec& Rec)
{
    // The whole record is reset before the key goes back in, so a record the caller uses again
    // does not mix two sections.
    Rec = TStreetLapRec();
    Rec.StreetLap = Lap;
    // The pair is looked up as given: a section stored from crossing 5 to crossing 9 is not found
    // by asking for 9 and 5.
    return ReadKey(IndexCrossing1, {Lap.Crossing1, Lap.Crossing2}, Rec);
}

bool TStreetLapFile::StreetLapExist(const TStreetLap& Lap)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexCrossing1);
    // Only the position is sought and no record is read, as the answer is just yes or no.
    // IndexCrossing1 stays active afterwards.
    return FTable->SeekF({Lap.Crossing1, Lap.Crossing2}, true);
}

// Works on whichever index is active, so the caller must select it first and give From and To in
// that index's column order. Records are added behind what Laps already holds, which lets
// CrossingShoulder gather two ranges into one list.
void TStreetLapFile::AppendRange(const QVariantList& From, const QVariantList& To, TStreetLapsInfo& Laps)
{
    // The inherited function walks the range and calls this for a record to make its entry. Just
    // the street, the pair and the identifier are read, far less than RecordToRec would fetch.
    TStreetNetFile::AppendRange(From, To, Laps, [](IidaDataSource& t, const void* Rec) {
        TStreetLapInfo info;
        info.StreetNumber = t.GetTrueValue(Rec, sfStreetNumber).toInt();
        info.StreetLap = TStreetLap{t.GetTrueValue(Rec, sfCrossing1).toInt(), t.GetTrueValue(Rec, sfCrossing2).toInt()};
        info.Idt = ReadIdt(t, Rec, sfKind);
        // The table has no column for this value, so it is set to 0 here.
        info.GID = 0;
        return info;
    });
}

void TStreetLapFile::Streetlaps(int32_t StreetNumber, TStreetLapsInfo& Laps)
{
    // Cleared ahead of every return, so number 0 or a missing table gives an empty list and not
    // the previous one.
    Laps.clear();
    // Without this test 0 would be an ordinary key and would gather all sections whose
    // StreetNumber is 0.
    if (StreetNumber == 0)
        return;
    // The functions here that lay a range over the table take WorkInRange; those that look for a
    // single section take Work.
    const auto work = WorkInRange();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexStreet);
    // For street 12 the range runs from 12, low, low to 12, high, high, which takes in all its
    // sections whatever their crossings. They come in the order of Crossing1 and then Crossing2.
    AppendRange({StreetNumber, RangeLow, RangeLow}, {StreetNumber, RangeHigh, RangeHigh}, Laps);
}

void TStreetLapFile::RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps)
{
    Laps.clear();
    // An empty pair would otherwise serve as a key and collect the sections that hold the same
    // junction values.
    if (RoadLapIsEmpty(RoadLap))
        return;
    const auto work = WorkInRange();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexRoadLap);
    // Both junctions are fixed and only RoadLapOrder is open, so the sections arrive in their
    // order along the road. For junctions 7 and 9 a section stored with 9 and 7 lies outside the
    // range.
    AppendRange({RoadLap.Junction1, RoadLap.Junction2, RangeLow}, {RoadLap.Junction1, RoadLap.Junction2, RangeHigh},
                Laps);
}

void TStreetLapFile::CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps)
{
    Laps.clear();
    // The list is cleared once, outside the callback, because the ranges over the two indices both
    // add to it. Clearing inside would lose the sections found by their other end.
    EachEndRange(IndexCrossing1, IndexCrossing2, Crossing,
                 [&](const QVariantList& From, const QVariantList& To) { AppendRange(From, To, Laps); });
}

int TStreetLapFile::RangeCount(const QString& Index, const QVariantList& From, const QVariantList& To)
{
    // The second call from CrossingShoulderCount still finds the range of the first one in place,
    // so it is dropped before the index changes.
    FTable->RangeClear();
    FTable->SetActiveIndex(Index);
    // A range that cannot be applied counts as 0, and so does a negative record count; a failure
    // at one end therefore does not reduce the number found at the other.
    return FTable->RangeApplyF(From, To) ? std::max(0, FTable->GetRecordCount()) : 0;
}

uint16_t TStreetLapFile::CrossingShoulderCount(int32_t Crossing)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    // A crossing where two sections begin and one ends gives 2 + 1 = 3. A section that begins and
    // ends at the same crossing is counted twice, once in each index.
    const int first = RangeCount(IndexCrossing1, {Crossing, RangeLow}, {Crossing, RangeHigh});
    const int second = RangeCount(IndexCrossing2, {Crossing, RangeLow}, {Crossing, RangeHigh});
    return uint16_t(first + second);
}

// ---------------------------------------------------------------- writes

bool TStreetLapFile::WriteStreetlap(const TStreetLapRec& Rec, bool SetHistory)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The key passed below is the pair of crossings, so the index it belongs to has to be active
    // before the record is looked for. A record whose crossings were changed no longer leads to
    // the old section, which stays in the table under its old pair.
    FTable->ActivatePrimaryIndex();
    return WriteStamped(FTable, Rec, SetHistory, {Rec.StreetLap.Crossing1, Rec.StreetLap.Crossing2}, ToRecord(),
                        ModifyFailed, AddFailed);
}

bool TStreetLapFile::AddStreetlap(const TStreetLapRec& Rec, bool SetHistory)
{
    // Unlike WriteStreetlap, no key is passed, so the call is meant for a section the caller knows
    // to be new.
    return AddNew(Rec, SetHistory, AddFailed);
}

bool TStreetLapFile::DeleteStreetlap(const TStreetLap& Lap)
{
    return DeleteKey(IndexCrossing1, {Lap.Crossing1, Lap.Crossing2});
}

// ---------------------------------------------------------------- value hook

void TStreetLapFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    const auto found = HookFields().constFind(FieldName.toLower());
    // A column without an entry keeps its value. The table is needed as well, since several cases
    // read other columns of the same record.
    if (found == HookFields().constEnd() || !FTable)
        return;
    IidaDataSource& t = *FTable;
    // Reads the stored number of another column; Value holds only that of the column being shown.
    auto field = [&](int f) { return t.GetTrueValue(Rec, f).toInt(); };
    const ILayerMgrPtr layers = Layers();
    // May be null while there is no map or no street layer. The cases that need it test it first
    // and otherwise leave Value alone, so the browser then shows the plain number in place of a
    // name.
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    QString text;
    switch (*found) {
    case hfStreetNumber:
        if (stn) {
            // Value comes in with the stored street number and goes out with the name, so the
            // number must be taken from it before it is overwritten.
            Value = stn->StreetName(Value.toInt(), QString());
        }
        break;
    // A calculated column has no stored value to start from, so the street and the crossing are
    // read from the record. The two tails differ only in which end of the section they ask about.
    case hfTail1:
        if (stn)
            Value = stn->TailName(field(sfStreetNumber), field(sfCrossing1));
        break;
    case hfTail2:
        if (stn)
            Value = stn->TailName(field(sfStreetNumber), field(sfCrossing2));
        break;
    case hfStreetLapName:
        if (stn) {
            stn->StreetLapName(TStreetLap{field(sfCrossing1), field(sfCrossing2)}, true, text);
            Value = text;
        }
        break;
    case hfCommunicationClass:
        // The name comes from a fixed table, so this works without the street layer, as it does
        // for the functional class and the traffic direction.
        NameOfCode(Value, RoadClassNames);
        break;
    case hfCategory: {
        // The category is not stored but follows from the road class in two steps: the class gives
        // a category number, and that picks the name. The range is tested first because the class
        // is used to reach into tables; outside it Value stays unchanged.
        const int cls = field(sfCommunicationClass);
        if (cls >= 0 && cls < RoadClassCount)
            Value = RoadCategoryNames[RoadClassCategory(uint8_t(cls))];
        break;
    }
    case hfStreetLapState: {
        const int state = Value.toInt();
        // With n texts the states 0 to n - 1 have a name. Any other state shows an empty text,
        // where an unknown road class leaves the category's value untouched.
        Value = state >= 0 && state < StreetLapStateTexts.size() ? StreetLapStateTexts[state] : QString();
        break;
    }
    case hfFunctionalClass:
        NameOfCode(Value, FunctionalClassNames);
        break;
    case hfProvider:
        if (stn) {
            // One case serves the three provider and the three owner columns, because Value
            // already holds the number from whichever of them is shown.
            stn->Provider(Value.toInt(), QString(), text);
            Value = text;
        }
        break;
    case hfCommunicationType:
        if (stn) {
            stn->CommunicationType(Value.toInt(), QString(), text);
            Value = text;
        }
        break;
    case hfTrafficDirection:
        NameOfCode(Value, TrafficDirectionNames);
        break;
    case hfStreetNetType:
        // Read as unsigned to match the 32-bit word in the table. The separator is there because
        // one value can stand for several types, whose names are joined into a single text.
        if (stn)
            Value = stn->StreetNetTypeText(Value.toUInt(), QStringLiteral(", "));
        break;
    case hfBuildingType:
        if (stn) {
            stn->BuildingType(Value.toInt(), QString(), text);
            Value = text;
        }
        break;
    case hfCommon:
        // The switch does not keep the lowered name, so it is made again here; it tells
        // CommonValue which of the four columns is meant.
        CommonValue(FieldName.toLower(), Value);
        break;
    case hfDocuments:
        // Documents are counted by the identifier stored with the section, whereas a street,
        // having no such columns, has its identifier put together from constants and its number.
        Value = CountDocs(FDocFile, ReadIdt(t, Rec, sfKind));
        break;
    }
}
