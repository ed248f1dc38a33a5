// The definitions of the collision places and of the accident descriptions
// against their tables as the accident application's documentation gives
// them, transcribed line by line, and their record sizes.
#include "accidents/data/NehodaRzv.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/DefinitionLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace nehodarzvdefstest {

namespace {

// Fixes the second argument of WizardColumnLine, so that Lines can call this with a single
// definition, in the same way as FieldLine and IndexLine.
QString ColumnLine(const TWizardField& w)
{
    return WizardColumnLine(w, true);
}

// Builds one column line per name, with every part after the name the same: HiddenTexts({"Vina"})
// gives "Vina|Unchanged||hide||0|left|List|rw|0|". The lines come out in the order of the names,
// and that order counts, because the finished lists are compared position by position.
QStringList HiddenTexts(std::initializer_list<const char*> Names)
{
    QStringList l;
    for (const char* n : Names)
        l << QStringLiteral("%1|Unchanged||hide||0|left|List|rw|0|").arg(QString::fromUtf8(n));
    return l;
}

// A line holds the field's name, type, length, mode, title and earlier name; the last part is
// filled for Red1 and Red2 alone. The list has 35 lines: 31 fields of mode data and, at the end,
// four of mode calc, which add nothing to the record size.
const QStringList cRzvFields{
    "Kind|idaByte|0|data|Druh|",
    "Level|idaWord16|0|data|Vrstva|",
    "Specif|idaInt32|0|data|Specifikace|",
    "Number|idaInt32|0|data|Číslo objektu|",
    "Red1|idaInt32|0|data|Uzel redukované sítě I|Qxu1",
    "Red2|idaInt32|0|data|Uzel redukované sítě II|Qxu2",
    "Lap1|idaInt32|0|data|Uliční úsek I|",
    "Lap2|idaInt32|0|data|Uliční úsek II|",
    "Street|idaInt32|0|data|Ulice|",
    "District|idaInt32|0|data|Městská část|",
    "Cadaster|idaInt32|0|data|Katastr|",
    "IDNeh|idaAnsiString|40|data|Číslo jednací|",
    "PorCisNeh|idaWord32|0|data|Pořadové číslo|",
    "Zakres|idaBoolean|0|data|Zákres|",
    "StavPovrch|idaAnsiString|50|data|Stav povrchu|",
    "DruhPovrch|idaAnsiString|50|data|Druh povrchu|",
    "Vina|idaAnsiString|50|data|Zavinění nehody|",
    "StavVozov|idaAnsiString|50|data|Stav vozovky v době nehody|",
    "Rozhled|idaAnsiString|50|data|Rozhledové poměry|",
    "ObjNeh|idaAnsiString|50|data|Objekty v místě nehody|",
    "Prekazka|idaAnsiString|50|data|Srážka s pevnou překážkou|",
    "SpecSrazky|idaAnsiString|50|data|Specifikace srážky|",
    "DruhSrazky|idaAnsiString|50|data|Druh srážky|",
    "Skoda|idaAnsiString|50|data|Škoda způsobená nehodou|",
    "DatumNeh|idaDateTime|0|data|Datum nehody|",
    "SpecMista|idaAnsiString|100|data|Místo nehody|",
    "Dat_Export|idaDateTime|0|data|Datum exportu|",
    "CreationTime|idaDateTime|0|data|Datum založení|",
    "CreationUser|idaWord32|0|data|Založil|",
    "UpdateTime|idaDateTime|0|data|Datum aktualizace|",
    "UpdateUser|idaWord32|0|data|Aktualizoval|",
    "Position|idaAnsiText|0|calc|Pozice|",
    "Select|idaBoolean|0|calc|Výběr|",
    "Lock|idaUniString|0|calc|Zámek|",
    "Documents|idaInt32|0|calc|Připojené dokumenty|"};

// The order of the fields inside an index matters: Red1 and Red2 cover the same two nodes in
// opposite order, so a search can start from either. The last index spells its field DAT_EXPORT
// while the field itself is Dat_Export; the texts are compared exactly, so the upper case has to
// stay.
const QStringList cRzvIndexes{"Idt|Kind;Level;Specif;Number|Číslo objektu|P|U|-|-",
                              "IDNEH|IDNeh|Číslo jednací|-|-|-|-",
                              "PorCisNeh|PorCisNeh|Pořadové číslo|-|-|-|-",
                              "LAP|Lap1;Lap2|Číslo úseku|-|-|-|-",
                              "Red1|Red1;Red2|Redukovaná síť I-II|-|-|-|-",
                              "Red2|Red2;Red1|Redukovaná síť II-I|-|-|-|-",
                              "DAT_EXPORT|DAT_EXPORT|Datum exportu|-|-|-|-"};

// One column for each field of cRzvFields, in the same order. HiddenTexts supplies the runs of
// hidden text columns, so the list is broken wherever a column differs, as DatumNeh does between
// Skoda and SpecMista. The fifth part names an index; DAT_EXPORT is an index that no column refers
// to.
const QStringList cRzvColumns =
    QStringList{"Kind|GrfKind||never||0|default|List|ro|0|1",
                "Level|GrfLevel||never||0|default|List|ro|0|10",
                "Specif|GrfSpecif||never||0|default|List|ro|0|0",
                "Number|GrfNumber||hide|Idt|0|default|List|ro|0|",
                "Red1|Unchanged||show|Red1|100|default|List|ro|0|",
                "Red2|Unchanged||show|Red2|100|default|List|ro|0|",
                "Lap1|Crossing1||hide|LAP|0|default|List|rw|0|",
                "Lap2|Crossing2||hide||0|default|List|rw|0|",
                "Street|Street||show||200|left|Case|rw|0|",
                "District|District||hide||0|left|Case|rw|0|",
                "Cadaster|Cadaster||hide||0|left|Case|rw|0|",
                "IDNeh|Unchanged||show|IDNEH|0|default|List|rw|0|",
                "PorCisNeh|Unchanged||show|PorCisNeh|0|default|List|rw|0|",
                "Zakres|Unchanged||show||0|default|List|rw|0|"}
    + HiddenTexts({"StavPovrch", "DruhPovrch", "Vina", "StavVozov", "Rozhled", "ObjNeh", "Prekazka", "SpecSrazky",
                   "DruhSrazky", "Skoda"})
    + QStringList{"DatumNeh|Unchanged||show||130|left|List|rw|0|"} + HiddenTexts({"SpecMista"})
    + QStringList{"Dat_Export|Unchanged||hide||0|default|Interval|ro|0|",
                  "CreationTime|CreationTime||hide||0|default|Interval|ro|0|",
                  "CreationUser|CreationUser||hide||100|left|Case|ro|0|",
                  "UpdateTime|UpdateTime||hide||0|default|Interval|ro|0|",
                  "UpdateUser|UpdateUser||hide||100|left|Case|ro|0|",
                  "Position|Unchanged||show||0|default|List|ro|0|",
                  "Select|Select||show||20|default|Case|ro|1|",
                  "Lock|Lock||show||20|default|Case|ro|2|",
                  "Documents|Documents||show||20|default|Sum|ro|3|"};

// All 16 fields are of mode data. Names shared with the collision places do not mean shared
// lengths: Skoda has 150 characters here and 50 there, SpecMista 150 here and 100 there, while
// IDNeh, which links the two tables, has 40 in both.
const QStringList cPopisFields{"IDNeh|idaAnsiString|40|data|Číslo jednací|",
                               "GrfObj|idaBoolean|0|data|Existuje MS|",
                               "DatumNeh|idaDateTime|0|data|Datum nehody|",
                               "SpecMista|idaAnsiString|150|data|Místo nehody|",
                               "Pricina|idaAnsiString|50|data|Příčina nehody|",
                               "Podezrely|idaAnsiString|100|data|Viník nehody|",
                               "Vozidlo|idaAnsiString|100|data|Vozidlo|",
                               "SPZ|idaAnsiString|20|data|Registrační značka|",
                               "Vlastnik|idaAnsiString|150|data|Vlastník nehody|",
                               "Skoda|idaAnsiString|150|data|Škoda na majetku|",
                               "Majitel|idaAnsiString|150|data|Majitel poškozeného majetku|",
                               "VztahVoz|idaAnsiString|30|data|Vztah řidiče k vozidlu|",
                               "Vyrizeno|idaAnsiString|150|data|Způsob vyřízení nehody|",
                               "StavNeh|idaByte|0|data|Stav nehody|",
                               "AdresaRidic|idaAnsiString|150|data|Adresa řidiče|",
                               "Popis|idaAnsiText|0|data|Popis nehody|"};

// IDNEH carries the marks P and U here, whereas the index of the same name on the collision places
// has neither: the number identifies a description, but not a place.
const QStringList cPopisIndexes{"IDNEH|IDNeh|Číslo jednací|P|U|-|-", "SPZ|SPZ|Registrační značka|-|-|-|-",
                                "PRICINA|Pricina|Příčina nehody|-|-|-|-", "DATUMNEH|DatumNeh|Datum nehody|-|-|-|-"};

// Built like cRzvColumns, one column for each of the 16 fields. Pricina is a column with the
// visibility never that still names its index PRICINA.
const QStringList cPopisColumns =
    QStringList{"IDNeh|Unchanged||show|IDNEH|0|default|List|rw|0|", "GrfObj|Unchanged||hide||0|default|Case|rw|0|",
                "DatumNeh|Unchanged||show|DATUMNEH|130|left|List|rw|0|"}
    + HiddenTexts({"SpecMista"}) + QStringList{"Pricina|Unchanged||never|PRICINA|0|default|List|rw|0|"}
    + HiddenTexts({"Podezrely", "Vozidlo"}) + QStringList{"SPZ|Unchanged||show|SPZ|150|left|List|rw|0|"}
    + HiddenTexts({"Vlastnik", "Skoda", "Majitel", "VztahVoz", "Vyrizeno"})
    + QStringList{"StavNeh|Unchanged||never||0|default|List|rw|0|"} + HiddenTexts({"AdresaRidic"})
    + QStringList{"Popis|Unchanged||hide||200|default|List|rw|0|"};

// One tested table: the functions that give its definitions, and the values expected of them. The
// definitions are held as functions, so they are built inside the test body and not when the cases
// are listed.
struct TTableCase
{
    const char* Name;
    std::function<TidaFields()> Fields;
    std::function<TidaIndices()> Indices;
    std::function<TWizardFields()> Wizards;
    QStringList ExpectedFields, ExpectedIndexes, ExpectedColumns;
    // The literal size that both the computed and the declared size are held against.
    int RecordSize;
    int Constant; // the record size the table declares
};

// GoogleTest finds this by the type of its argument when it prints a parameter; without it a
// failure would show the struct as raw bytes. It has to stay in the namespace of TTableCase.
void PrintTo(const TTableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaRzvTables : public testing::TestWithParam<TTableCase>
{
};

// Runs once per table. The checks are expectations, not assertions, so one run reports differences
// in fields, indexes, columns and sizes together.
TEST_P(NehodaRzvTables, MatchTheDocumentedTable)
{
    const TTableCase& c = GetParam();
    // Whole lists are compared, so a missing, added or moved field fails just as a changed one
    // does.
    EXPECT_EQ(Lines(c.Fields(), FieldLine), c.ExpectedFields);
    EXPECT_EQ(Lines(c.Indices(), IndexLine), c.ExpectedIndexes);
    EXPECT_EQ(Lines(c.Wizards(), ColumnLine), c.ExpectedColumns);
    // The sizes add up with four bytes for a string or text, whatever its declared length.
    // Descriptions: 13 texts make 52, a boolean and a byte 2, a date 8, together 62. Collision
    // places: 12 strings make 48 and the other data fields 84, together 132.
    EXPECT_EQ(IdaRecordSize(c.Fields()), c.RecordSize);
    // The constant is written by hand beside the definition, so a new field needs both the
    // constant and the literal in the case changed.
    EXPECT_EQ(c.Constant, c.RecordSize);
}

// The last argument names the runs after the case, such as
// Tables/NehodaRzvTables.MatchTheDocumentedTable/Descriptions. GoogleTest accepts only letters,
// digits and underscores there and needs the names to differ.
INSTANTIATE_TEST_SUITE_P(Tables, NehodaRzvTables,
                         testing::Values(TTableCase{"CollisionPlaces", tNehodaRzvDef::Fields, tNehodaRzvDef::Indices,
                                                    tNehodaRzvDef::Wizards, cRzvFields, cRzvIndexes, cRzvColumns,
                                                    132, cNehodaRzvRecordSize},
                                         TTableCase{"Descriptions", tNehodaPopisDef::Fields, tNehodaPopisDef::Indices,
                                                    tNehodaPopisDef::Wizards, cPopisFields, cPopisIndexes,
                                                    cPopisColumns, 62, cNehodaPopisRecordSize}),
                         [](const testing::TestParamInfo<TTableCase>& i) { return std::string(i.param.Name); });

// The collision places are also an attribute table of the graphic file.
TEST(NehodaRzvShape, CollisionPlacesHaveTheAttributeTableLayout)
{
    // LayoutError answers with a text, and an empty one means that the layout fits.
    EXPECT_EQ(TDbFile::LayoutError(tNehodaRzvDef::Fields(), tNehodaRzvDef::Indices()), QString());
    // Versions are compared as words, which puts major and minor into one number. A change of
    // layout has to raise the version here too.
    EXPECT_EQ(cNehodaRzvVersion.ToWord(), TVersion::Make(1, 4).ToWord());
    EXPECT_EQ(cNehodaPopisVersion.ToWord(), TVersion::Make(1, 1).ToWord());
}

} // namespace

} // namespace nehodarzvdefstest
