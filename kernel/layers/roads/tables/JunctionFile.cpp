/*
 * Describes the junction table (fields, indices and list columns) and moves its rows to and from
 * TJunctionRec. Reading, writing and deleting by key use the junction number alone, and the shared
 * table helpers do the work through the two conversion methods. These address columns by position,
 * so the enumeration and the field list must agree. StoredProcedure supplies values that are
 * counted or translated from codes when shown.
 */
#include "kernel/layers/roads/tables/JunctionFile.h"

#include "kernel/ida/IdaRecordBuffer.h"

using namespace streetnet;

namespace {

// Positions in JunctionFields, in the same order: four identity columns (0 to 3), the junction's
// own six (jfJunctionNumber is 4), four of history (from 10) and jfDocuments at 14. A field added
// in one place must be added at the same place in the other, or values land in the wrong column.
enum TJunctionField : int {
    jfKind, jfLevel, jfSpecif, jfNumber, jfJunctionNumber, jfJunctionCharacter, jfJunctionNumRD, jfMainRoadNumber,
    jfSecondRoadNumber, jfComment, jfCreationTime, jfCreationUser, jfUpdateTime, jfUpdateUser, jfDocuments
};

} // namespace

const TidaFields& JunctionFields()
{
    // Built once, on the first call, and shared afterwards by reference. The order of the joined
    // parts fixes the column positions.
    static const TidaFields fields = IdtFields("", "Číslo") + MakeIdaFields({
        Field("JunctionNumber", "", idaInt32, 0, fmData, "Číslo křižovatky"),
        Field("JunctionCharacter", "", idaByte, 0, fmData, "Charakter uzlu"),
        Field("JunctionNumRD", "", idaAnsiString, 10, fmData, "Uzel silniční databanky"),
        Field("MainRoadNumber", "", idaAnsiString, 7, fmData, "Číslo hlavní silnice"),
        Field("SecondRoadNumber", "", idaAnsiString, 7, fmData, "Číslo vedlejší silnice"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámky"),
    }) + HistoryFields() + MakeIdaFields({
        Field("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
    });
    return fields;
}

// One index covers the four identity columns together, the other the junction number. The column
// names must match those in JunctionFields.
const TidaIndices& JunctionIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"),
                        QStringLiteral("Číslo objektu"), false, true, false, false),
        TidaIndex::Make(QStringLiteral("JunctionNumber"), QStringLiteral("JunctionNumber"),
                        QStringLiteral("Číslo křižovatky"), true, true, false, false),
    });
    return indices;
}

// The columns refer to fields by name, so renaming a field means changing it here and in
// StoredProcedure too.
const TWizardFields& JunctionWizards()
{
    static const TWizardFields wizards = IdtColumns(wvNever) + Columns({
        {"JunctionNumber", wtUnchanged, wvShow, "JunctionNumber", 0, waDefault, agList, wfEqualNumber},
        {"JunctionCharacter", wtRdnJunctionCharacter, wvShow, "", 150, waLeftJustify, agCase},
        {"JunctionNumRD", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"MainRoadNumber", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"SecondRoadNumber", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Comment", wtUnchanged, wvShow, "", 0, waDefault, agList},
    }) + HistoryColumns() + Columns({
        {"Documents", wtUnchanged, wvShow, "", 20, waDefault, agCase, wfNone, false, 2, true},
    });
    return wizards;
}

// Needs an open table, since FTable is dereferenced untested; WriteJunction tests it beforehand.
// The document count is left out because it is calculated, not stored.
void TJunctionFile::RecToRecord(const TJunctionRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    // Gets just the first column's position, so the identity columns must stay next to each other;
    // the history columns follow the same rule.
    WriteIdt(t, Record, jfKind, Rec.Idt);
    t.SetValue(Record, jfJunctionNumber, Rec.JunctionNumber);
    t.SetValue(Record, jfJunctionCharacter, int(Rec.JunctionCharacter));
    t.SetValue(Record, jfJunctionNumRD, Rec.JunctionNumRD);
    t.SetValue(Record, jfMainRoadNumber, Rec.MainRoadNumber);
    t.SetValue(Record, jfSecondRoadNumber, Rec.SecondRoadNumber);
    t.SetValue(Record, jfComment, Rec.Comment);
    WriteHistory(t, Record, jfCreationTime, Rec.History);
}

void TJunctionFile::RecordToRec(const void* Record, TJunctionRec& Rec) const
{
    IidaDataSource& t = *FTable;
    auto v = [&](int f) { return t.GetTrueValue(Record, f); };
    Rec.Idt = ReadIdt(t, Record, jfKind);
    Rec.JunctionNumber = v(jfJunctionNumber).toInt();
    // Narrowed to a byte, as the column is declared, before it becomes the enumeration. An empty
    // value converts to 0.
    Rec.JunctionCharacter = TJunctionCharacter(uint8_t(v(jfJunctionCharacter).toUInt()));
    Rec.JunctionNumRD = v(jfJunctionNumRD).toString();
    Rec.MainRoadNumber = v(jfMainRoadNumber).toString();
    Rec.SecondRoadNumber = v(jfSecondRoadNumber).toString();
    Rec.Comment = v(jfComment).toString();
    ReadHistory(t, Record, jfCreationTime, Rec.History);
}

bool TJunctionFile::ReadJunction(int32_t JuncrtionNumber, TJunctionRec& Rec)
{
    // On failure the caller finds the asked number in an otherwise fresh record.
    Rec = TJunctionRec();
    Rec.JunctionNumber = JuncrtionNumber;
    return ReadKey(QString(), {JuncrtionNumber}, Rec);
}

bool TJunctionFile::WriteJunction(const TJunctionRec& Rec, bool SetHistory)
{
    // Taken before FTable is tested and kept in a variable, so that it lasts until the write has
    // returned.
    const auto work = Work();
    if (!FTable)
        return false;
    return WriteStamped(FTable, Rec, SetHistory, {Rec.JunctionNumber}, ToRecord(), QString(), QString());
}

bool TJunctionFile::AddJunction(const TJunctionRec& Rec, bool SetHistory)
{
    return AddNew(Rec, SetHistory, QString());
}

bool TJunctionFile::DeleteJunction(int32_t JuncrtionNumber)
{
    return DeleteKey(QString(), {JuncrtionNumber});
}

void TJunctionFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable)
        return;
    // Names are compared in lower case, so the literals below must be lower case as well. A field
    // not listed here leaves Value as it came.
    const QString lower = FieldName.toLower();
    IidaDataSource& t = *FTable;
    if (lower == QLatin1String("junctioncharacter")) {
        // Value comes in as the code and is replaced in place by its name.
        NameOfCode(Value, JunctionCharacterNames);
    } else if (lower == QLatin1String("documents")) {
        // Documents are counted by the object identity read from the row, not by the junction
        // number.
        Value = CountDocs(FDocFile, ReadIdt(t, Rec, jfKind));
    } else if (lower == QLatin1String("creationuser") || lower == QLatin1String("updateuser")) {
        CommonValue(lower, Value);
    }
}
