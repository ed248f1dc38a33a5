/*
 * Defines the crossing table's columns, indices and browser columns, and moves data between its
 * records and TCrossingRec. Reading, writing and deleting go through the CrossingNumber index to
 * helpers of the base class, while the existence check seeks in the table itself. The column enum
 * ties the parts together: both record mappings and the value hook address columns by it, so it
 * has to follow the field definition. For display, the value hook replaces codes with names and
 * works out the streets and the document count from the crossing number.
 */
#include "kernel/layers/streets/CrossingFile.h"

#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StreetNetTables.h"

using namespace streetnet;

namespace {

// The table's columns in the order of its definition.
enum TCrossingField : int {
    // These are positions, counted from 0, in the list CrossingFields builds: the four identifier
    // columns come first, so CrossingNumber is 4 and Streets 9. A column added or moved there must
    // be added or moved here too, or records are read and written in the wrong columns.
    cfKind, cfLevel, cfSpecif, cfNumber, cfCrossingNumber, cfName, cfMainStreetNumber, cfSecondStreetNumber,
    cfCrossingType, cfStreets, cfCadaster, cfDistrict, cfComment, cfCreationTime, cfCreationUser, cfUpdateTime,
    cfUpdateUser, cfSelect, cfDocuments
};

const QString IndexCrossingNumber = QStringLiteral("CrossingNumber");

// A crossing's documents hang on this identifier with the crossing's number,
// whatever object identifier its record holds.
constexpr uint8_t DocKind = 1;
// With these values the documents of crossing 57 are looked up under (1, 3, 0, 57).
constexpr uint16_t DocLevel = 3;

// The names of the crossing types, the end point (2) named as the
// browser's items name it; higher values keep their number.
const QString TypeNames[] = {QStringLiteral("Křižovatka"), QStringLiteral("Vložený bod"),
                             QStringLiteral("Koncový bod")};

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& CrossingFields()
{
    // Streets is calculated: it has a position in the enum, but RecToRecord writes nothing to it
    // and StoredProcedure supplies its text when it is shown.
    static const TidaFields fields = IdtFields("CrossingNumber", "Číslo objektu") + MakeIdaFields({
        Field("CrossingNumber", "", idaInt32, 0, fmData, "Číslo křižovatky"),
        Field("Name", "", idaAnsiString, 255, fmData, "Název křižovatky"),
        Field("MainStreetNumber", "", idaInt32, 0, fmData, "Hlavní ulice"),
        Field("SecondStreetNumber", "", idaInt32, 0, fmData, "Vedlejší ulice"),
        Field("CrossingType", "", idaByte, 0, fmData, "Typ křižovatky"),
        Field("Streets", "", idaAnsiText, 0, fmCalculated, "Ramena"),
        Field("Cadaster", "", idaInt32, 0, fmData, "Katastr"),
        Field("District", "", idaInt32, 0, fmData, "Městská část"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + SelectDocumentsFields();
    return fields;
}

const TidaIndices& CrossingIndices()
{
    // The identifier index covers the object identifier, which may change for a crossing; the
    // number has an index of its own because the operations below find crossings by it.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"),
                        QStringLiteral("Číslo objektu"), true, true, false, false),
        TidaIndex::Make(IndexCrossingNumber, QStringLiteral("CrossingNumber"), QStringLiteral("Číslo křižovatky"),
                        false, true, false, false),
        TidaIndex::Make(QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Název křižovatky"), false,
                        false, false, false),
    });
    return indices;
}

const TWizardFields& CrossingWizards()
{
    // The items of CrossingType repeat the texts of TypeNames, 0 to 2, so a renamed or added type
    // has to be changed in both places.
    static const TWizardFields wizards = IdtColumns(wvHide) + Columns({
        {"CrossingNumber", wtUnchanged, wvShow, "CrossingNumber", 0, waDefault, agList, wfEqualNumber, true},
        {"Name", wtUnchanged, wvShow, "Name", 0, waDefault, agList, wfStartText},
        {"MainStreetNumber", wtStreet, wvShow, "", 100, waLeftJustify, agCase},
        {"SecondStreetNumber", wtStreet, wvShow, "", 100, waLeftJustify, agCase},
        {"CrossingType", wtItems, wvShow, "", 100, waLeftJustify, agCase, wfNone, false, 0, false,
         "\"0=Křižovatka\",\"1=Vložený bod\",\"2=Koncový bod\""},
        {"Streets", wtUnchanged, wvHide, "", 0, waDefault, agList},
        {"Cadaster", wtCadaster, wvShow, "", 100, waLeftJustify, agCase},
        {"District", wtDistrict, wvShow, "", 100, waLeftJustify, agCase},
        {"Comment", wtUnchanged, wvShow, "", 0, waDefault, agList},
    }) + HistoryColumns() + SelectDocumentsColumns();
    return wizards;
}

// ---------------------------------------------------------------- record memory

void TCrossingFile::RecToRecord(const TCrossingRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    // Only the first column of the identifier is passed; the rest must follow it in the table, as
    // they do in the enum. WriteHistory below is given its first column in the same way.
    WriteIdt(t, Record, cfKind, Rec.Idt);
    t.SetValue(Record, cfCrossingNumber, Rec.CrossingNumber);
    t.SetValue(Record, cfName, Rec.Name);
    t.SetValue(Record, cfMainStreetNumber, Rec.MainStreetNumber);
    t.SetValue(Record, cfSecondStreetNumber, Rec.SecondStreetNumber);
    t.SetValue(Record, cfCrossingType, int(Rec.CrossingType));
    t.SetValue(Record, cfCadaster, Rec.Cadaster);
    t.SetValue(Record, cfDistrict, Rec.District);
    t.SetValue(Record, cfComment, Rec.Comment);
    // Streets, Select and Documents are left untouched, since TCrossingRec has no members for
    // them.
    WriteHistory(t, Record, cfCreationTime, Rec.History);
}

void TCrossingFile::RecordToRec(const void* Record, TCrossingRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // An invalid variant converts to 0 here, and to an empty string for the texts, so a column
    // without a value gives the same as a fresh TCrossingRec.
    auto i = [&](int f) { return t.GetTrueValue(Record, f).toInt(); };
    auto u = [&](int f) { return t.GetTrueValue(Record, f).toUInt(); };
    Rec.Idt = ReadIdt(t, Record, cfKind);
    Rec.CrossingNumber = i(cfCrossingNumber);
    Rec.Name = t.GetTrueValue(Record, cfName).toString();
    Rec.MainStreetNumber = i(cfMainStreetNumber);
    Rec.SecondStreetNumber = i(cfSecondStreetNumber);
    // Kept as a plain byte, not as TCrossingType, so that the end point, 2, passes through reading
    // and writing unchanged.
    Rec.CrossingType = uint8_t(u(cfCrossingType));
    Rec.Cadaster = i(cfCadaster);
    Rec.District = i(cfDistrict);
    Rec.Comment = t.GetTrueValue(Record, cfComment).toString();
    ReadHistory(t, Record, cfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- operations

bool TCrossingFile::ReadCrossing(int32_t CrossingNumber, TCrossingRec& Rec)
{
    // Everything from an earlier read is wiped before the search, so a caller reusing Rec cannot
    // mistake old data for a crossing that was not found.
    Rec = TCrossingRec();
    Rec.CrossingNumber = CrossingNumber;
    return ReadKey(IndexCrossingNumber, {CrossingNumber}, Rec);
}

bool TCrossingFile::WriteCrossing(const TCrossingRec& Rec, bool SetHistory)
{
    // By the number: the object identifier of a crossing may have changed
    // since it was stored.
    return WriteKeepingIndex(IndexCrossingNumber, {Rec.CrossingNumber}, Rec, SetHistory, QString(), QString());
}

bool TCrossingFile::AddCrossing(const TCrossingRec& Rec, bool SetHistory)
{
    // No key is passed, in contrast to WriteCrossing, so the caller has to know that the number is
    // not in use yet.
    return AddNew(Rec, SetHistory, QString());
}

bool TCrossingFile::DeleteCrossing(int32_t CrossingNumber)
{
    return DeleteKey(IndexCrossingNumber, {CrossingNumber});
}

bool TCrossingFile::CrossingExist(int32_t CrossingNumber)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The seek value is a crossing number, so the index on that column has to be active first; the
    // primary one is activated again whether or not the crossing was found.
    FTable->SetActiveIndex(IndexCrossingNumber);
    const bool found = FTable->SeekF({CrossingNumber}, true);
    FTable->ActivatePrimaryIndex();
    return found;
}

// ---------------------------------------------------------------- value hook

void TCrossingFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    QString name;
    // When OwnColumn returns false there is nothing left to do for this column. Otherwise the name
    // it gives is compared in lower case below.
    if (!OwnColumn(FieldName, Value, name))
        return;
    // Without a map, its layers or the street layer, stn stays null: street columns then keep the
    // bare number and Streets keeps the value it came with.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (name == QLatin1StringView("mainstreetnumber") || name == QLatin1StringView("secondstreetnumber")) {
        if (stn)
            Value = stn->StreetName(Value.toInt(), QString());
    } else if (name == QLatin1StringView("crossingtype")) {
        NameOfCode(Value, TypeNames);
    } else if (name == QLatin1StringView("streets")) {
        // The text is built from the record's crossing number, not from the incoming Value,
        // because the column itself is calculated.
        if (stn) {
            QString text;
            stn->CrossingName(FTable->GetTrueValue(Rec, cfCrossingNumber).toInt(), cncStreets, text);
            Value = text;
        }
    } else if (name == QLatin1StringView("documents")) {
        // Counted by the crossing number as well, so a changed object identifier in the record
        // does not hide its documents.
        Value = CountDocs(FDocFile, TGrfIdt::Make(DocKind, DocLevel, 0,
                                                  FTable->GetTrueValue(Rec, cfCrossingNumber).toInt()));
    }
}
