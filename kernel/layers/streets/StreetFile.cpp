/*
 * Defines the street table and moves streets between its record memory, TStreetRec, name lists and
 * the values a browser shows. The positions in TStreetField tie the field list to the code that
 * fills and reads a record, so both must change together. Single streets are read, written and
 * deleted by number through inherited helpers, while the searches by name work on the table
 * directly and differ in the index they leave active. Both forms of FindNames share one walk over
 * the name index, EachName. The length and document columns are worked out on request in
 * StoredProcedure.
 */
#include "kernel/layers/streets/StreetFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <cmath>

using namespace streetnet;

namespace {

// The table's columns in the order of its definition.
enum TStreetField : int {
    // Positions count from 0 without gaps: sfStreetNumber is 0, the history columns begin at 4 and
    // sfLapLengthInv is 8. A field inserted in StreetFields() needs its enumerator at the same
    // place, or the columns after it are read from the wrong position.
    sfStreetNumber, sfName, sfRiseDate, sfComment, sfCreationTime, sfCreationUser, sfUpdateTime, sfUpdateUser,
    sfLapLengthInv, sfLapLengthTotal, sfLapLengthMap, sfSelect, sfDocuments
};

const QString IndexStreetNumber = QStringLiteral("StreetNumber");
const QString IndexName = QStringLiteral("Name");
// The filter is applied and removed under this one name, so EachName takes away its own filter and
// no other.
const QString FindNamesFilter = QStringLiteral("FindNames");

// A street's documents hang on this identifier with the street's number.
constexpr uint8_t DocKind = 2;
constexpr uint16_t DocLevel = 2;

const QString ModifyFailed = QStringLiteral("TStreetFile: Chyba při změně ulic uliční sítě");
const QString WriteAddFailed = QStringLiteral("TStreetFile: Chyba při přidávání úseku uliční sítě");
const QString AddFailed = QStringLiteral("TStreetFile: Chyba při přidávání ulic uliční sítě");

// The condition of names the store's LIKE finds Pattern in; its "%" and "_"
// stay wildcards.
QString Contains(const QString& Pattern)
{
    // The percent signs are joined on before quoting so that they end up inside the literal: the
    // pattern nam gives name like '%nam%'.
    return QStringLiteral("name like ") + SqlQuotedStr(u'%' + Pattern + u'%');
}

// The filter condition of a name list; none for an empty pattern.
QString NameCondition(const QString& Pattern, TMatchMode Mode)
{
    // EachName takes an empty condition as "no filter", so an empty pattern lists the streets
    // unnarrowed in either mode.
    if (Pattern.isEmpty())
        return QString();
    return Mode == mmContains ? Contains(Pattern) : BeginsWith(IndexName, Pattern);
}

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& StreetFields()
{
    // Built on the first call and shared afterwards. The order of the joined parts fixes the
    // column positions; the three lengths are fmCalculated, and RecToRecord has no value to write
    // for them.
    static const TidaFields fields = MakeIdaFields({
        Field("StreetNumber", "Number", idaInt32, 0, fmData, "Číslo ulice"),
        Field("Name", "", idaAnsiString, 64, fmData, "Název ulice"),
        Field("RiseDate", "", idaDate, 0, fmData, "Datum vzniku ulice"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + MakeIdaFields({
        Field("LapLengthInv", "", idaDouble, 0, fmCalculated, "Inventární délka ulice"),
        Field("LapLengthTotal", "", idaDouble, 0, fmCalculated, "Celková délka ulice"),
        Field("LapLengthMap", "", idaDouble, 0, fmCalculated, "Mapová délka ulice"),
    }) + SelectDocumentsFields();
    return fields;
}

const TidaIndices& StreetIndices()
{
    // The searches choose an index by these names: reading, writing and deleting go by the number,
    // FindNumber, SearchStreetNumber and the name lists by the name.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexStreetNumber, QStringLiteral("StreetNumber"), QStringLiteral("Číslo ulice"), true, true,
                        false, false),
        TidaIndex::Make(IndexName, QStringLiteral("Name"), QStringLiteral("Název ulice"), false, true, false, false),
    });
    return indices;
}

const TWizardFields& StreetWizards()
{
    static const TWizardFields wizards = Columns({
        {"StreetNumber", wtUnchanged, wvShow, "StreetNumber", 0, waDefault, agList, wfEqualNumber},
        {"Name", wtUnchanged, wvShow, "Name", 0, waDefault, agList, wfStartText, true},
        {"RiseDate", wtUnchanged, wvHide, "", 0, waDefault, agInterval},
        {"Comment", wtUnchanged, wvHide, "", 0, waDefault, agList},
    }) + HistoryColumns() + Columns({
        {"LapLengthInv", wtUnchanged, wvHide, "", 0, waDefault, agSum},
        {"LapLengthTotal", wtUnchanged, wvHide, "", 0, waDefault, agSum},
        {"LapLengthMap", wtUnchanged, wvHide, "", 0, waDefault, agSum},
    }) + SelectDocumentsColumns();
    return wizards;
}

// ---------------------------------------------------------------- record memory

void TStreetFile::RecToRecord(const TStreetRec& Rec, void* Record) const
{
    // FTable is used without a test, so the table must be open when this is called.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, sfStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, sfName, Rec.Name);
    t.SetValue(Record, sfRiseDate, Rec.RiseDate);
    t.SetValue(Record, sfComment, Rec.Comment);
    // Only the first history position is passed on, so the four history columns have to stay
    // together and in this order.
    WriteHistory(t, Record, sfCreationTime, Rec.History);
}

void TStreetFile::RecordToRec(const void* Record, TStreetRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // Where a value is null or does not convert, Qt's conversions give 0 or an empty string, the
    // same as the defaults of TStreetRec.
    Rec.StreetNumber = t.GetTrueValue(Record, sfStreetNumber).toInt();
    Rec.Name = t.GetTrueValue(Record, sfName).toString();
    Rec.RiseDate = t.GetTrueValue(Record, sfRiseDate).toDouble();
    Rec.Comment = t.GetTrueValue(Record, sfComment).toString();
    ReadHistory(t, Record, sfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- reads

bool TStreetFile::ReadStreet(int32_t StreetNumber, TStreetRec& Rec)
{
    // Reset first, so that a record the caller uses again carries nothing over from the street
    // read before.
    Rec = TStreetRec();
    Rec.StreetNumber = StreetNumber;
    return ReadKey(IndexStreetNumber, {StreetNumber}, Rec);
}

int32_t TStreetFile::FindNumber(const QString& Name)
{
    const auto work = Work();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexName);
    TidaRecordBuffer record(FTable);
    const bool found = FTable->RecordFindF({Name}, record.Data(), false);
    // The record already lies in the buffer, so changing the index does not disturb the number
    // taken from it on the next line.
    FTable->ActivatePrimaryIndex();
    // A street numbered 0 looks the same here as no street at all; SearchStreetNumber tells the
    // two apart by its return value.
    return found ? FTable->GetTrueValue(record.Data(), sfStreetNumber).toInt() : 0;
}

bool TStreetFile::SearchStreetNumber(const QString& Name, int32_t& StreetNumber)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexName);
    TidaRecordBuffer record(FTable);
    // Finding the key and reading the record are two steps, and either may fail; StreetNumber then
    // keeps what the caller had in it.
    if (!FTable->SeekF({Name}, true) || !FTable->RecordRead(record.Data(), false))
        return false;
    StreetNumber = FTable->GetTrueValue(record.Data(), sfStreetNumber).toInt();
    return true;
}

void TStreetFile::EachName(const QString& Condition, bool PositiveOnly,
                           const std::function<void(int32_t Number, const QString& Name)>& Each)
{
    // Both callers hold the work guard and have tested FTable, which is not tested again here.
    FTable->SetActiveIndex(IndexName);
    bool filtered = false;
    // Set up before the filter is applied and looks at the flag only on leaving, so the filter
    // goes away even when Each throws, and nothing is removed if none was applied.
    const auto unfilter = qScopeGuard([&] {
        if (filtered)
            FTable->FilterRemove(FindNamesFilter);
    });
    // A condition that cannot be applied finds nothing rather than everything.
    if (!Condition.isEmpty() && !(filtered = FTable->FilterApply(FindNamesFilter, Condition)))
        return;
    IidaDataSource& t = *FTable;
    // Only these two columns are asked for, so the callback must not read others from the record.
    EachRecordInBlocks(*FTable, {sfStreetNumber, sfName}, [&](const void* rec) {
        const int32_t number = t.GetTrueValue(rec, sfStreetNumber).toInt();
        if (!PositiveOnly || number > 0)
            Each(number, t.GetTrueValue(rec, sfName).toString());
    });
}

void TStreetFile::FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, bool WithNumbers,
                            QStringList& Names)
{
    // The list changes once, whatever happens on the way.
    QStringList names;
    // Declared before the work guard, so it runs after that one is released. With no table or a
    // failed filter, Names ends up empty and does not keep its old lines.
    const auto update = qScopeGuard([&] { Names = std::move(names); });
    const auto work = Work();
    if (!FTable)
        return;
    EachName(NameCondition(Pattern, Mode), PositiveOnly, [&](int32_t Number, const QString& Name) {
        // Street 12 named Nová gives "12=Nová" with numbers and "Nová" without.
        names << (WithNumbers ? QString::number(Number) + u'=' + Name : Name);
    });
}

void TStreetFile::FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, const QString& ElementName,
                            const IXmlNodePtr& Node)
{
    if (!Node)
        return;
    const auto work = Work();
    if (!FTable)
        return;
    // In the other mode the pattern is dropped and the list is not narrowed by name.
    const QString condition = Mode == mmStartsWith ? NameCondition(Pattern, Mode) : QString();
    EachName(condition, PositiveOnly, [&](int32_t Number, const QString& Name) {
        const IXmlNodePtr item = Node->Write(ElementName, QVariant());
        item->Write(QStringLiteral("id"), Number);
        item->Write(QStringLiteral("name"), Name);
    });
}

// ---------------------------------------------------------------- writes

bool TStreetFile::WriteStreet(const TStreetRec& Rec, bool SetHistory)
{
    // By the number: the name is what a rename changes.
    return WriteKeepingIndex(IndexStreetNumber, {Rec.StreetNumber}, Rec, SetHistory, ModifyFailed, WriteAddFailed);
}

bool TStreetFile::AddStreet(const TStreetRec& Rec, bool SetHistory)
{
    return AddNew(Rec, SetHistory, AddFailed);
}

bool TStreetFile::DeleteStreet(int32_t StreetNumber)
{
    return DeleteKey(IndexStreetNumber, {StreetNumber}, true);
}

// ---------------------------------------------------------------- value hook

void TStreetFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    QString name;
    if (!OwnColumn(FieldName, Value, name))
        return;
    // Value belongs to the column being shown, so the street's number has to come from the record
    // itself.
    const int32_t number = FTable->GetTrueValue(Rec, sfStreetNumber).toInt();
    // Without a map, its layers or the street layer, Value stays as it came. In the default
    // rounding mode 102.5 becomes 102 and 103.5 becomes 104.
    auto length = [&](TStreetLengthType Type) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        if (const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr)
            // Halves to the even neighbour, as the columns always showed them.
            Value = std::nearbyint(stn->StreetLength(number, Type));
    };
    if (name == QLatin1StringView("laplengthinv"))
        length(slInventory);
    else if (name == QLatin1StringView("laplengthtotal"))
        length(slTotal);
    else if (name == QLatin1StringView("laplengthmap"))
        length(slMap);
    else if (name == QLatin1StringView("documents"))
        Value = CountDocs(FDocFile, TGrfIdt::Make(DocKind, DocLevel, 0, number));
}
