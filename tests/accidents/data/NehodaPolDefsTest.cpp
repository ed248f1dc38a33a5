// The definitions of the police accident tables against their tables as the
// accident application's documentation gives them, transcribed line by line,
// the variant of the "zefu" variable, the analysis and joined definitions
// built from them and the texts of the analysis enumerations.
#include "accidents/data/AccidentAppDefs.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/AppVarsScope.h"
#include "tests/accidents/data/DefinitionLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

namespace nehodapoldefstest {

namespace {

// Adapts WizardColumnLine to the one-argument function pointer that Lines takes, since a pointer
// cannot carry the second argument. Passing true puts the parameters in as the third part, so each
// expected column line needs eleven parts, with an empty third one where a column has no
// parameters.
QString ColumnLine(const TWizardField& w)
{
    return WizardColumnLine(w, true);
}

// A code-book column of the police form: shown, 100 wide, left, by case, editable.
QString Code(const char* Name, const char* Book)
{
    // Code("Smyk", "p49") gives "Smyk|CodeBook|p49|show||100|left|Case|rw|0|". The empty part
    // after "show" is the sort index and the closing bar stands before an empty search constant,
    // so both bars have to stay. The two-argument arg fills both places in one pass, so a percent
    // sign in a name would not be taken for a placeholder.
    return QStringLiteral("%1|CodeBook|%2|show||100|left|Case|rw|0|").arg(QString::fromUtf8(Name), QString::fromUtf8(Book));
}

// A plain shown and editable value.
QString Plain(const char* Name, const char* Agregation)
{
    // Plain("Usmrceno", "Sum") gives "Usmrceno|Unchanged||show||0|default|Sum|rw|0|". The second
    // argument has to be spelled as in the aggregation texts of WizardColumnLine, for it is
    // compared as text.
    return QStringLiteral("%1|Unchanged||show||0|default|%2|rw|0|").arg(QString::fromUtf8(Name), QString::fromUtf8(Agregation));
}

// ---- the documented accident table ----

const QStringList cAccidentFields{
    "Kind|idaByte|0|data|Druh|",
    "Level|idaWord16|0|data|Vrstva|",
    "Specif|idaInt32|0|data|Specifikace|",
    "Number|idaInt32|0|data|Číslo objektu|",
    "Red1|idaInt32|0|data|Uzel 1|Qxu1",
    "Red2|idaInt32|0|data|Uzel 2|Qxu2",
    "Lap1|idaInt32|0|data|Uliční úsek I|",
    "Lap2|idaInt32|0|data|Uliční úsek II|",
    "Street|idaInt32|0|data|Ulice|",
    "District|idaInt32|0|data|Městská část|",
    "Cadaster|idaInt32|0|data|Katastr|",
    "GrfObj|idaBoolean|0|data|Existuje grafický objekt|",
    "Id|idaAnsiString|15|data|1-identifikační kód|",
    "P1|idaAnsiString|0|calc|číslo DN|",
    "Dalnice|idaAnsiString|0|calc|Dálnice|",
    "Cas|idaDateTime|0|data|2-časový údaj|",
    "CasPresnost|idaByte|0|data|Přesnost času|CasNeznamy",
    "Lokalita|idaInt16|0|data|5a-lokalita nehody|",
    "KodObce|idaInt32|0|data|5b-kód obce|",
    "DruhNehody|idaInt16|0|data|6-druh nehody|",
    "DruhSrazky|idaInt16|0|data|7-druh srážky jedoucích vozidel|",
    "DruhPrekazky|idaInt16|0|data|8-druh pevné překážky|",
    "Charakter|idaInt16|0|data|9-charakter nehody|",
    "Zavineni|idaInt16|0|data|10-zavinění nehody|",
    "Alkohol|idaInt16|0|data|11-alkohol u viníka přítomen|",
    "HlavniPriciny|idaInt16|0|data|12-hlavní příčiny nehody|",
    "Usmrceno|idaInt16|0|data|13a-usmrceno (následky nehody)|",
    "TezceZraneno|idaInt16|0|data|13b-těžce zraněno (následky nehody)|",
    "LehceZraneno|idaInt16|0|data|13c-lehce zraněno (následky nehody)|",
    "BezZraneni|idaAnsiString|0|calc|bez zranění|",
    "CelkovaSkoda|idaInt32|0|data|14-celková hmotná škoda|",
    "DruhPovrchu|idaInt16|0|data|15-druh povrchu vozovky|",
    "StavPovrchu|idaInt16|0|data|16-stav povrchu vozovky v době nehody|",
    "StavKomunikace|idaInt16|0|data|17-stav komunikace|",
    "PovetrnostniPodminky|idaInt16|0|data|18-povětrnostní podmínky|",
    "Viditelnost|idaInt16|0|data|19-viditelnost|",
    "RozhledovePomery|idaInt16|0|data|20-rozhledové poměry|",
    "DeleniKomunikace|idaInt16|0|data|21-dělení komunikace|",
    "SituovaniNehody|idaInt16|0|data|22-situování nehody na komunikaci|",
    "RizeniProvozu|idaInt16|0|data|23-řízení provozu v době nehody|",
    "MistniUprava|idaInt16|0|data|24-místní úprava přednosti v jízdě|",
    "SpecifickaMista|idaInt16|0|data|27-specifická místa|",
    "SmerovePomery|idaInt16|0|data|28-směrové poměry|",
    "PocetVozidel|idaInt16|0|data|34-počet zůčastněných vozidel|",
    "MistoNehody|idaInt16|0|data|35-místo dopravní nehody|",
    "DruhKomunikace|idaInt16|0|data|36-druh pozemní komunikace|",
    "CisloKomunikace|idaInt16|0|data|37-číslo pozemní komunikace|",
    "KilometrNehody|idaSingle|0|data|8-kilometr nehody|",
    "DruhKrizKomunikace|idaInt16|0|data|39-druh křižující komunikace|",
    "DruhVozidla|idaInt16|0|data|44-druh vozidla|",
    "VyrobniZnacka|idaInt16|0|data|45a-výrobní značka|",
    "RokVyroby|idaInt16|0|data|47-rok výroby|",
    "Charakteristika|idaInt16|0|data|48a-charakteristika vozidla|",
    "Smyk|idaInt16|0|data|49-smyk|",
    "PoNehode|idaInt16|0|data|50a-vozidlo po nehodě|",
    "UnikHmot|idaInt16|0|data|50b-únik pzovozních, přepravovaných hmot|",
    "ZpusobVyprosteni|idaInt16|0|data|51-způsob vyproštění osob z vozidla|",
    "SmerJizdy|idaInt16|0|data|52-směr jízdy nebo postavení vozidla na křižovatce|",
    "SkodaNaVozidle|idaInt32|0|data|53-škoda na vozidle|",
    "KategorieRidice|idaInt16|0|data|55a-kategorie řidiče|",
    "StavRidice|idaInt16|0|data|57-stav řidiče|",
    "VnejsiOvlivneni|idaInt16|0|data|58-vnější ovlivnění řidiče|",
    "CreationTime|idaDateTime|0|data|Datum založení|",
    "CreationUser|idaWord32|0|data|Založil|",
    "UpdateTime|idaDateTime|0|data|Datum aktualizace|",
    "UpdateUser|idaWord32|0|data|Aktualizoval|",
    "IZ|idaInt32|0|calc|Index závažnosti|",
    "Position|idaAnsiText|0|calc|Pozice|",
    "Select|idaBoolean|0|calc|Výběr|",
    "Lock|idaUniString|0|calc|Zámek|",
    "Documents|idaInt32|0|calc|Připojené dokumenty|"};

// Red1 and Red2 index the same two fields in opposite order. Their captions are the two index
// texts that the "zefu" variable changes, so the variant test counts its differences against this
// list.
const QStringList cAccidentIndexes{"Idt|Kind;Level;Specif;Number|Číslo objektu|P|U|-|-", "Id|Id|Identifikátor|-|U|-|-",
                                   "Red1|Red1;Red2|Uzel 1-2|-|-|-|-", "Red2|Red2;Red1|Uzel 2-1|-|-|-|-"};

// Runs parallel to cAccidentFields, 71 entries in the same order. The joined test overwrites
// entries 67 to 70 (Position, Select, Lock, Documents) by number, so a column inserted before them
// has to move those numbers too.
const QStringList cAccidentColumns{
    "Kind|GrfKind||never||0|default|Case|ro|0|1",
    "Level|GrfLevel||never||0|default|Case|ro|0|10",
    "Specif|GrfSpecif||never||0|default|List|ro|0|0",
    "Number|GrfNumber||hide|Idt|0|default|List|ro|0|",
    "Red1|Unchanged||show|Red1|0|default|List|ro|0|",
    "Red2|Unchanged||show|Red2|0|default|List|ro|0|",
    "Lap1|Crossing1||hide||0|default|List|rw|0|",
    "Lap2|Crossing2||hide||0|default|List|rw|0|",
    "Street|Street||hide||0|left|Case|rw|0|",
    "District|District||hide||0|left|Case|rw|0|",
    "Cadaster|Cadaster||hide||0|left|Case|rw|0|",
    "GrfObj|Unchanged||hide||0|default|Case|rw|0|",
    "Id|Unchanged||show|Id|0|default|List|ro|0|",
    "P1|Unchanged||never||0|default|List|ro|0|",
    "Dalnice|Unchanged||never||0|default|List|ro|0|",
    "Cas|Unchanged||show||0|default|Interval|rw|0|",
    "CasPresnost|Unchanged||hide||0|default|List|rw|0|",
    Code("Lokalita", "p5a"),
    Plain("KodObce", "Case"),
    Code("DruhNehody", "p6"),
    Code("DruhSrazky", "p7"),
    Code("DruhPrekazky", "p8"),
    Code("Charakter", "p9"),
    Code("Zavineni", "p10"),
    Code("Alkohol", "p11"),
    Code("HlavniPriciny", "p12"),
    Plain("Usmrceno", "Sum"),
    Plain("TezceZraneno", "Sum"),
    Plain("LehceZraneno", "Sum"),
    "BezZraneni|Unchanged||never||0|default|Sum|rw|0|",
    Plain("CelkovaSkoda", "Sum"),
    Code("DruhPovrchu", "p15"),
    Code("StavPovrchu", "p16"),
    Code("StavKomunikace", "p17"),
    Code("PovetrnostniPodminky", "p18"),
    Code("Viditelnost", "p19"),
    Code("RozhledovePomery", "p20"),
    Code("DeleniKomunikace", "p21"),
    Code("SituovaniNehody", "p22"),
    Code("RizeniProvozu", "p23"),
    Code("MistniUprava", "p24"),
    Code("SpecifickaMista", "p27"),
    Code("SmerovePomery", "p28"),
    Plain("PocetVozidel", "Sum"),
    Code("MistoNehody", "p35"),
    Code("DruhKomunikace", "p36"),
    Plain("CisloKomunikace", "Case"),
    Plain("KilometrNehody", "List"),
    Code("DruhKrizKomunikace", "p39"),
    Code("DruhVozidla", "p44"),
    Code("VyrobniZnacka", "p45a"),
    Plain("RokVyroby", "Case"),
    Code("Charakteristika", "p48a"),
    Code("Smyk", "p49"),
    Code("PoNehode", "p50a"),
    Code("UnikHmot", "p50b"),
    Code("ZpusobVyprosteni", "p51"),
    Code("SmerJizdy", "p52"),
    Plain("SkodaNaVozidle", "Sum"),
    Code("KategorieRidice", "p55a"),
    Code("StavRidice", "p57"),
    Code("VnejsiOvlivneni", "p58"),
    "CreationTime|CreationTime||hide||0|default|Interval|ro|0|",
    "CreationUser|CreationUser||hide||100|left|Case|ro|0|",
    "UpdateTime|UpdateTime||hide||0|default|Interval|ro|0|",
    "UpdateUser|UpdateUser||hide||100|left|Case|ro|0|",
    "IZ|Unchanged||hide||0|default|Sum|ro|0|",
    "Position|Unchanged||hide||0|default|List|ro|0|",
    "Select|Select||show||20|default|Case|ro|1|",
    "Lock|Lock||show||20|default|Case|ro|2|",
    "Documents|Documents||show||20|default|Sum|ro|3|"};

// ---- the documented detail tables ----

const QStringList cPedestrianFields{"Id|idaAnsiString|15|data|1-identifikační kód|",
                                    "Id_Chod|idaByte|0|data|Číslo chodce|",
                                    "KategorieChod|idaInt16|0|data|p29-kategorie chodce|",
                                    "StavChod|idaInt16|0|data|p30-stav chodce|",
                                    "ChovaniChod|idaInt16|0|data|p31-chování chodce|",
                                    "SituaceNeh|idaInt16|0|data|p32-situace v místě nehody|",
                                    "PohlaviChod|idaInt16|0|data|p33c-pohlaví chodce|",
                                    "RokNarozeniChod|idaWord16|0|data|p33d-rok narození chodce|",
                                    "StatniPrislChod|idaInt16|0|data|p33e-státní příslušnost chodce|",
                                    "PoskytnutiPomChod|idaInt16|0|data|p33f-poskytnutí první pomoci|",
                                    "NasledkyChod|idaInt16|0|data|p33g-následky na zdraví|"};
// The two key parts, Id and Id_Chod, are read-only, while the other nine columns can be edited. Id
// names the index "Id" as its sort index, which is the single index the detail table has.
const QStringList cPedestrianColumns{"Id|Unchanged||show|Id|0|default|List|ro|0|",
                                     "Id_Chod|Unchanged||hide||0|default|List|ro|0|",
                                     Code("KategorieChod", "p29"),
                                     Code("StavChod", "p30"),
                                     Code("ChovaniChod", "p31"),
                                     Code("SituaceNeh", "p32"),
                                     Code("PohlaviChod", "p33c"),
                                     Plain("RokNarozeniChod", "Case"),
                                     Code("StatniPrislChod", "p33e"),
                                     Code("PoskytnutiPomChod", "p33f"),
                                     Code("NasledkyChod", "p33g")};

// From DruhVozidla on, these thirteen fields repeat the accident table's fields of the same names
// with equal types and captions. A change to one of those captions therefore has to be made in
// both lists.
const QStringList cVehicleFields{"Id|idaAnsiString|15|data|1-identifikační kód|",
                                 "Id_Vozidla|idaByte|0|data|Číslo vozidla|",
                                 "DruhVozidla|idaInt16|0|data|44-druh vozidla|",
                                 "VyrobniZnacka|idaInt16|0|data|45a-výrobní značka|",
                                 "RokVyroby|idaInt16|0|data|47-rok výroby|",
                                 "Charakteristika|idaInt16|0|data|48a-charakteristika vozidla|",
                                 "Smyk|idaInt16|0|data|49-smyk|",
                                 "PoNehode|idaInt16|0|data|50a-vozidlo po nehodě|",
                                 "UnikHmot|idaInt16|0|data|50b-únik pzovozních, přepravovaných hmot|",
                                 "ZpusobVyprosteni|idaInt16|0|data|51-způsob vyproštění osob z vozidla|",
                                 "SmerJizdy|idaInt16|0|data|52-směr jízdy nebo postavení vozidla na křižovatce|",
                                 "SkodaNaVozidle|idaInt32|0|data|53-škoda na vozidle|",
                                 "KategorieRidice|idaInt16|0|data|55a-kategorie řidiče|",
                                 "StavRidice|idaInt16|0|data|57-stav řidiče|",
                                 "VnejsiOvlivneni|idaInt16|0|data|58-vnější ovlivnění řidiče|"};
// The thirteen columns after the two key parts are equal to the accident table's columns of the
// same names, code books included.
const QStringList cVehicleColumns{"Id|Unchanged||show|Id|0|default|List|ro|0|",
                                  "Id_Vozidla|Unchanged||hide||0|default|List|ro|0|",
                                  Code("DruhVozidla", "p44"),
                                  Code("VyrobniZnacka", "p45a"),
                                  Plain("RokVyroby", "Case"),
                                  Code("Charakteristika", "p48a"),
                                  Code("Smyk", "p49"),
                                  Code("PoNehode", "p50a"),
                                  Code("UnikHmot", "p50b"),
                                  Code("ZpusobVyprosteni", "p51"),
                                  Code("SmerJizdy", "p52"),
                                  Plain("SkodaNaVozidle", "Sum"),
                                  Code("KategorieRidice", "p55a"),
                                  Code("StavRidice", "p57"),
                                  Code("VnejsiOvlivneni", "p58")};

// A row needs three key parts here, because people are numbered within a vehicle and vehicles
// within an accident. The expected index "Id;Id_Vozidla;Id_Nasl" in the instantiation below
// follows from that.
const QStringList cConsequenceFields{"Id|idaAnsiString|15|data|1-identifikační kód|",
                                     "Id_Vozidla|idaByte|0|data|Číslo vozidla|",
                                     "Id_Nasl|idaByte|0|data|Číslo následku|",
                                     "OznacOsoby|idaInt16|0|data|p59a-označení osoby|",
                                     "BlizsiOznacOsoby|idaInt16|0|data|p59b-bližší označení osoby|",
                                     "PohlaviOsoby|idaInt16|0|data|p59c-pohlaví osoby|",
                                     "RokNarozeniOsoby|idaWord16|0|data|p59d-rok narození osoby|",
                                     "StatniPrislOsoby|idaInt16|0|data|p59e-státní příslušnost osoby|",
                                     "PoskytnutiPomOsoby|idaInt16|0|data|p59f-poskytnutí první pomoci|",
                                     "NasledkyOsoby|idaInt16|0|data|p59g-následky na zdraví|"};
// Four columns share the pedestrians' code books: the captions say p59c, p59e, p59f and p59g, but
// the books are p33c, p33e, p33f and p33g. Just p59a and p59b have books of their own, so deriving
// a book from the caption would give wrong expectations.
const QStringList cConsequenceColumns{"Id|Unchanged||show|Id|0|default|List|ro|0|",
                                      "Id_Vozidla|Unchanged||hide||0|default|List|ro|0|",
                                      "Id_Nasl|Unchanged||hide||0|default|List|ro|0|",
                                      Code("OznacOsoby", "p59a"),
                                      Code("BlizsiOznacOsoby", "p59b"),
                                      Code("PohlaviOsoby", "p33c"),
                                      Plain("RokNarozeniOsoby", "Case"),
                                      Code("StatniPrislOsoby", "p33e"),
                                      Code("PoskytnutiPomOsoby", "p33f"),
                                      Code("NasledkyOsoby", "p33g")};

// One table with the functions that build it and the lines they have to give. The functions are
// kept, not their results, so that the definitions are built inside the running test, after its
// variable scope is in place, and not when the cases are registered.
struct TTableCase
{
    const char* Name;
    // A std::function, because the accident table passes its static methods directly while the
    // detail tables need a lambda that binds the table's number.
    std::function<TidaFields()> Fields;
    std::function<TidaIndices()> Indices;
    std::function<TWizardFields()> Wizards;
    // Compared as whole lists, so the order and the number of lines count as well as the text.
    QStringList ExpectedFields;
    QStringList ExpectedIndexes;
    QStringList ExpectedColumns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TTableCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Holds no state; it ties the parameter type to the suite name that TEST_P and the instantiation
// share.
class NehodaPolTables : public testing::TestWithParam<TTableCase>
{
};

// Without a variable set every table is exactly its documented table.
TEST_P(NehodaPolTables, MatchTheDocumentedTable)
{
    // Has to be a named object made before the first definition is built: a temporary would end at
    // the semicolon, and the tables below would be built outside the scope.
    const TAppVarsScope vars;
    const TTableCase& c = GetParam();
    // Turning each element into one line first makes a failure show the field and the property
    // that differ. Comparing the structures would only say that they are unequal.
    EXPECT_EQ(Lines(c.Fields(), FieldLine), c.ExpectedFields);
    EXPECT_EQ(Lines(c.Indices(), IndexLine), c.ExpectedIndexes);
    EXPECT_EQ(Lines(c.Wizards(), ColumnLine), c.ExpectedColumns);
    // One column per field, in field order.
    QStringList fieldNames, columnNames;
    // The call returns a temporary list, which the range-based loop keeps alive to its end.
    for (const TidaField& f : c.Fields())
        fieldNames << f.Name;
    for (const TWizardField& w : c.Wizards())
        columnNames << w.Name;
    // Also links the two expected lists: a field renamed together with its line in the field list,
    // but not in the columns, passes the first comparison and fails here or in the column
    // comparison.
    EXPECT_EQ(columnNames, fieldNames);
}

// The last lambda turns the case name into a part of the test name, so names have to be unique
// within the suite and made of letters, digits or underscores. The detail tables have one index
// each, written in place.
INSTANTIATE_TEST_SUITE_P(
    Tables, NehodaPolTables,
    testing::Values(
        TTableCase{"Accidents", tNehodaPolDef::Fields, tNehodaPolDef::Indices, tNehodaPolDef::Wizards,
                   cAccidentFields, cAccidentIndexes, cAccidentColumns},
        TTableCase{"Pedestrians", [] { return SouborPolFieldDef(spChodci); },
                   [] { return SouborPolIndexDef(spChodci); }, [] { return SouborPolWizardDef(spChodci); },
                   cPedestrianFields, {"Id|Id;Id_Chod|Identifikátor|P|U|-|-"}, cPedestrianColumns},
        TTableCase{"Vehicles", [] { return SouborPolFieldDef(spVozidla); },
                   [] { return SouborPolIndexDef(spVozidla); }, [] { return SouborPolWizardDef(spVozidla); },
                   cVehicleFields, {"Id|Id;Id_Vozidla|Identifikátor|P|U|-|-"}, cVehicleColumns},
        TTableCase{"Consequences", [] { return SouborPolFieldDef(spNasledky); },
                   [] { return SouborPolIndexDef(spNasledky); }, [] { return SouborPolWizardDef(spNasledky); },
                   cConsequenceFields, {"Id|Id;Id_Vozidla;Id_Nasl|Identifikátor|P|U|-|-"}, cConsequenceColumns}),
    [](const testing::TestParamInfo<TTableCase>& i) { return std::string(i.param.Name); });

// Fixes the plain numbers that the line-by-line comparison does not state: sizes in bytes,
// versions and the texts of the suffixes.
TEST(NehodaPolShape, CountsVersionsAndRecordSizes)
{
    const TAppVarsScope vars;
    // Of the 71 fields, 63 are data and 8 are calculated: P1, Dalnice, BezZraneni, IZ, Position,
    // Select, Lock and Documents.
    EXPECT_EQ(tNehodaPolDef::Fields().size(), 71);
    EXPECT_EQ(tNehodaPolDef::Indices().size(), 4);
    EXPECT_EQ(tNehodaPolDef::Wizards().size(), 71);
    // The size comes from the data fields alone. Counting 4 bytes for Id, 8 for each of the three
    // date-times, 1 for a byte or boolean and the usual 2 or 4 for the numbers gives exactly 173,
    // with nothing left over for the eight calculated fields.
    EXPECT_EQ(IdaRecordSize(tNehodaPolDef::Fields()), 173);
    // The computed size and the constant are both held to the same literal, so changing fields and
    // constant together still shows up here.
    EXPECT_EQ(cNehodaPolRecordSize, 173);
    // Comparing the packed words lets GoogleTest print two numbers when the versions differ.
    EXPECT_EQ(cNehodaPolVersion.ToWord(), TVersion::Make(1, 13).ToWord());
    EXPECT_EQ(cNehodaPolAnalVersion.ToWord(), TVersion::Make(1, 2).ToWord());
    // The two sides have to agree with each other; no literal is given for the analysis record.
    EXPECT_EQ(IdaRecordSize(tNehodaPolDef::AnalFields()), cAnalNehodaPolRecordSize);
    // The suffixes are compared as literal texts, the leading underscore included, so renaming one
    // is a deliberate change in two places.
    EXPECT_EQ(cNehChodSuffix, QStringLiteral("_NehChod"));
    EXPECT_EQ(cNehVozSuffix, QStringLiteral("_NehVoz"));
    EXPECT_EQ(cNehNaslSuffix, QStringLiteral("_NehNasl"));
    EXPECT_EQ(cNehPolSuffix, QStringLiteral("_NehPol"));
    EXPECT_EQ(cSouborPolComment, QStringLiteral("Popis darad"));
}

// The numbers expected of one detail table; its lines are compared in NehodaPolTables.
struct TDetailCase
{
    const char* Name;
    tSouboryPol Soubor;
    // Serves for the fields and for the columns, as each field has one column.
    int FieldCount;
    // In bytes, expected both of the function that reports it and of the sum over the fields.
    int RecordSize;
};

void PrintTo(const TDetailCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolDetail : public testing::TestWithParam<TDetailCase>
{
};

// Looks at each detail table through all five functions that take its number, so a table added to
// one of them but not to the others is noticed.
TEST_P(NehodaPolDetail, HasItsCountsVersionAndRecordSize)
{
    const TDetailCase& c = GetParam();
    // Kept in a local because both the count and the record size are taken from the same list.
    const TidaFields fields = SouborPolFieldDef(c.Soubor);
    EXPECT_EQ(fields.size(), c.FieldCount);
    EXPECT_EQ(SouborPolWizardDef(c.Soubor).size(), c.FieldCount);
    EXPECT_EQ(SouborPolIndexDef(c.Soubor).size(), 1);
    EXPECT_EQ(SouborPolVersion(c.Soubor).ToWord(), TVersion::Make(1, 0).ToWord());
    // Two routes to one number: what SouborPolRecordSize reports and what IdaRecordSize works out
    // from the fields. Adding a field has to move both.
    EXPECT_EQ(SouborPolRecordSize(c.Soubor), c.RecordSize);
    EXPECT_EQ(IdaRecordSize(fields), c.RecordSize);
}

// The sizes add up with 4 bytes for Id. Pedestrians: 4 + 1 + 9 × 2 = 23. Vehicles: 4 + 1 + 12 × 2
// + 4 for the damage = 33. Consequences: 4 + 1 + 1 + 7 × 2 = 20.
INSTANTIATE_TEST_SUITE_P(Tables, NehodaPolDetail,
                         testing::Values(TDetailCase{"Pedestrians", spChodci, 11, 23},
                                         TDetailCase{"Vehicles", spVozidla, 15, 33},
                                         TDetailCase{"Consequences", spNasledky, 10, 20}),
                         [](const testing::TestParamInfo<TDetailCase>& i) { return std::string(i.param.Name); });

// A value outside the detail tables gives nothing at all.
TEST(NehodaPolDetailOutside, GivesEmptyArraysAndTheEmptyVersion)
{
    // The members run from 0 to 2, so 3 is the first value past them and 255 the largest one a
    // byte can hold. A new detail table would take the value 3 and this list would have to move
    // on.
    for (const tSouboryPol s : {tSouboryPol(3), tSouboryPol(255)}) {
        // The value is streamed into each message because both rounds of the loop fail on the same
        // source lines.
        EXPECT_TRUE(SouborPolFieldDef(s).isEmpty()) << int(s);
        EXPECT_TRUE(SouborPolIndexDef(s).isEmpty()) << int(s);
        EXPECT_TRUE(SouborPolWizardDef(s).isEmpty()) << int(s);
        // The empty version is recognised by its packed word being 0.
        EXPECT_EQ(SouborPolVersion(s).ToWord(), 0) << int(s);
        EXPECT_EQ(SouborPolRecordSize(s), 0) << int(s);
    }
}

// Every code-book column names a code book the application registers.
TEST(NehodaPolCodeBooks, AreRegisteredByTheApplication)
{
    // The analysis columns depend on the application variables, so they are built within a scope
    // here as well.
    const TAppVarsScope vars;
    // Gathered by name first, so that each column below needs one lookup.
    std::set<QString> registered;
    for (const TGrfAppCodeBookRec& b : AccidentCodeBooks())
        registered.insert(b.Name);
    // Starts with the accident table's own 71 columns, so those are covered without adding
    // tNehodaPolDef::Wizards.
    TWizardFields all = tNehodaPolDef::AnalWizards();
    for (const tSouboryPol s : {spChodci, spVozidla, spNasledky})
        all << SouborPolWizardDef(s);
    int books = 0;
    for (const TWizardField& w : all) {
        // For a code-book column Params is the name of the book; columns of other types are passed
        // over, as their Params need not name one.
        if (w.DataType != wtCodeBook)
            continue;
        ++books;
        // An expectation, not an assertion, so that one run lists every column whose book is not
        // registered.
        EXPECT_TRUE(registered.count(w.Params)) << w.Name.toStdString() << ": " << w.Params.toStdString();
    }
    // Keeps the test from passing on an empty or much shortened list. The accident has 34 such
    // columns, the analysis adds 9 for pedestrians and 39 for vehicles and their persons, and the
    // detail tables have 8, 11 and 6, which makes 107.
    EXPECT_GT(books, 100);
}

// ---- the "zefu" variant ----

struct TZefuCase
{
    // Becomes part of the test name, so it is kept to letters.
    const char* Name;
    // Handed to the scope as name and value pairs; an empty map stands for a variable that is not
    // set.
    QMap<QString, QString> Vars;
    // Whether the changed captions and columns are expected under those variables.
    bool Zefu;
};

void PrintTo(const TZefuCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolZefu : public testing::TestWithParam<TZefuCase>
{
};

QString CaptionOf(const TidaFields& Fields, const char* Name)
{
    for (const TidaField& f : Fields)
        if (f.Name == QLatin1String(Name))
            return f.Caption;
    return QStringLiteral("<none>");
}

// Works as CaptionOf does, for the indexes.
QString IndexCaptionOf(const TidaIndices& Indices, const char* Name)
{
    for (const TidaIndex& i : Indices)
        if (i.Name == QLatin1String(Name))
            return i.Caption;
    return QStringLiteral("<none>");
}

// The enumeration offers no value that could stand for a column that was not found, so the failure
// is recorded here. The value returned after it only lets the test carry on.
TWizardVisible VisibleOf(const TWizardFields& Columns, const char* Name)
{
    for (const TWizardField& w : Columns)
        if (w.Name == QLatin1String(Name))
            return w.Visible;
    ADD_FAILURE() << "no column " << Name;
    return wvShow;
}

// Works in three steps: the elements known to change are checked by value, then all differences
// from the documented table are counted, and last the definitions built on top are looked at. The
// count is what catches a change in an element that the first step does not name.
TEST_P(NehodaPolZefu, ChangesTheInjuryCaptionsNodeIndexesAndCalculatedColumns)
{
    const TZefuCase& c = GetParam();
    // Comes before the three definitions, so that all of them are built under the variables of
    // this case.
    const TAppVarsScope vars(c.Vars);
    const TidaFields fields = tNehodaPolDef::Fields();
    const TidaIndices indices = tNehodaPolDef::Indices();
    const TWizardFields columns = tNehodaPolDef::Wizards();
    // Both branches spell out the same five captions, so a case with the wrong variant fails on
    // the text itself and not just on the counts below.
    if (c.Zefu) {
        EXPECT_EQ(CaptionOf(fields, "Usmrceno"), QStringLiteral("smrtelné zranění"));
        EXPECT_EQ(CaptionOf(fields, "TezceZraneno"), QStringLiteral("těžké zranění"));
        EXPECT_EQ(CaptionOf(fields, "LehceZraneno"), QStringLiteral("lehké zranění"));
        // The caption differs but the definition does not: Red1 still sorts by Red1 and then Red2.
        EXPECT_EQ(IndexCaptionOf(indices, "Red1"), QStringLiteral("Uzel 1"));
        EXPECT_EQ(IndexCaptionOf(indices, "Red2"), QStringLiteral("Uzel 2"));
    } else {
        EXPECT_EQ(CaptionOf(fields, "Usmrceno"), QStringLiteral("13a-usmrceno (následky nehody)"));
        EXPECT_EQ(CaptionOf(fields, "TezceZraneno"), QStringLiteral("13b-těžce zraněno (následky nehody)"));
        EXPECT_EQ(CaptionOf(fields, "LehceZraneno"), QStringLiteral("13c-lehce zraněno (následky nehody)"));
        EXPECT_EQ(IndexCaptionOf(indices, "Red1"), QStringLiteral("Uzel 1-2"));
        EXPECT_EQ(IndexCaptionOf(indices, "Red2"), QStringLiteral("Uzel 2-1"));
    }
    // The plain variant has wvNever, which is a different value from the hidden state of columns
    // such as Lap1.
    const TWizardVisible calculated = c.Zefu ? wvShow : wvNever;
    for (const char* name : {"P1", "Dalnice", "BezZraneni"})
        EXPECT_EQ(VisibleOf(columns, name), calculated) << name;
    // Nothing else differs from the documented table.
    int changedFields = 0, changedIndexes = 0, changedColumns = 0;
    // A comparison gives 0 or 1, so the sum is the number of lines that differ. Reading the
    // expected line with value(i) gives an empty text past the end of the list, so a surplus field
    // counts as a difference and does not stop the program.
    for (qsizetype i = 0; i < fields.size(); ++i)
        changedFields += FieldLine(fields[i]) != cAccidentFields.value(i);
    for (qsizetype i = 0; i < indices.size(); ++i)
        changedIndexes += IndexLine(indices[i]) != cAccidentIndexes.value(i);
    for (qsizetype i = 0; i < columns.size(); ++i)
        changedColumns += ColumnLine(columns[i]) != cAccidentColumns.value(i);
    // With the variable set these are Usmrceno, TezceZraneno and LehceZraneno.
    EXPECT_EQ(changedFields, c.Zefu ? 3 : 0);
    // Red1 and Red2, by their captions.
    EXPECT_EQ(changedIndexes, c.Zefu ? 2 : 0);
    // P1, Dalnice and BezZraneni, each by its visible part alone.
    EXPECT_EQ(changedColumns, c.Zefu ? 3 : 0);
    // The analysis and joined definitions carry the same variant.
    EXPECT_EQ(CaptionOf(tNehodaPolDef::AnalFields(), "Usmrceno"), CaptionOf(fields, "Usmrceno"));
    EXPECT_EQ(IndexCaptionOf(tNehodaPolDef::AnalIndices(), "Red1"), IndexCaptionOf(indices, "Red1"));
    // Taken from the joined definition, to show that it is built from the accident columns of the
    // current variant.
    EXPECT_EQ(VisibleOf(TSpojNehodaPolRec::GetWizardDef(), "P1"), calculated);
}

// Name and value are both matched without regard to case, as "ZEFU" with "TRUE" has to act like
// "zefu" with "true". The value "false" counts as not set, and "rzv" alone changes nothing in
// these tables.
INSTANTIATE_TEST_SUITE_P(
    Variables, NehodaPolZefu,
    testing::Values(TZefuCase{"Unset", {}, false}, TZefuCase{"True", {{"zefu", "true"}}, true},
                    TZefuCase{"TrueOtherCase", {{"ZEFU", "TRUE"}}, true},
                    TZefuCase{"False", {{"zefu", "false"}}, false},
                    TZefuCase{"OnlyRzv", {{"rzv", "true"}}, false}),
    [](const testing::TestParamInfo<TZefuCase>& i) { return std::string(i.param.Name); });

// Without a registry nothing can be asked: the plain captions.
TEST(NehodaPolZefuWithoutClient, GivesThePlainTable)
{
    // Map is shared by the whole program, so its value is kept and put back; tests run later in
    // the same process would otherwise find it null.
    const IMapInterfacePtr saved = Map;
    Map = nullptr;
    // Both definitions have to be built while Map is null. They are turned into texts at once, so
    // the comparison can wait until Map is restored.
    const QStringList fields = Lines(tNehodaPolDef::Fields(), FieldLine);
    const QStringList indexes = Lines(tNehodaPolDef::Indices(), IndexLine);
    // Restored before the expectations, so a mismatch is reported with the program back in its
    // usual state.
    Map = saved;
    EXPECT_EQ(fields, cAccidentFields);
    EXPECT_EQ(indexes, cAccidentIndexes);
}

// ---- the analysis definition ----

QStringList NamesOf(const TidaFields& Fields, qsizetype From, qsizetype Count)
{
    // Used where the names show the layout well enough and the full lines would only repeat a
    // pattern.
    QStringList n;
    // mid gives a shorter or empty list when the range runs past the end, so a wrong position ends
    // in a failed comparison and not in a read outside the list.
    for (const TidaField& f : Fields.mid(From, Count))
        n << f.Name;
    return n;
}

// Checks the layout by position: accident fields from 0, section and date fields from 71, three
// pedestrians of 6 fields from 81, three vehicles of 27 fields from 99. The second of each group
// is compared whole, as its number shows where the counter goes.
TEST(NehodaPolAnalysis, AddsTheSectionDatePedestrianAndVehicleFields)
{
    const TAppVarsScope vars;
    const TidaFields fields = tNehodaPolDef::AnalFields();
    // 71 + 10 + 3 × 6 + 3 × 27 = 180. This is an assertion because the rest of the test relies on
    // these positions, and a wrong count would bury the cause under many failures.
    ASSERT_EQ(fields.size(), 180);
    EXPECT_EQ(Lines(fields.mid(0, 71), FieldLine), cAccidentFields);
    // Positions 71 to 80: five fields of the road section, then the cause and the four parts of
    // the date.
    EXPECT_EQ(Lines(fields.mid(71, 10), FieldLine),
              (QStringList{"U-Ulice|idaAnsiString|40|data|Ulice|", "U-Zacatek|idaAnsiString|40|data|Začátek|",
                           "U-Konec|idaAnsiString|40|data|Konec|", "U-Delka|idaInt32|0|data|Délka úseku|",
                           "U-Intenzita|idaInt32|0|data|Intenzita na úseku|",
                           "PricinaNeh|idaByte|0|data|Příčina nehody|", "DatumNeh|idaDate|0|data|Datum nehody|",
                           "CasNeh|idaTime|0|data|Čas nehody|", "DenNeh|idaByte|0|data|Den nehody|",
                           "MesicNeh|idaByte|0|data|Měsíc nehody|"}));
    // Positions 81 to 98. The number at the end of a name is the pedestrian's.
    EXPECT_EQ(NamesOf(fields, 81, 18),
              (QStringList{"ChodKat1", "ChodPohl1", "ChodVek1", "RokNarozeni1", "Nasledky1", "StavChod1",
                           "ChodKat2", "ChodPohl2", "ChodVek2", "RokNarozeni2", "Nasledky2", "StavChod2",
                           "ChodKat3", "ChodPohl3", "ChodVek3", "RokNarozeni3", "Nasledky3", "StavChod3"}));
    // The second pedestrian's fields whole.
    EXPECT_EQ(Lines(fields.mid(87, 6), FieldLine),
              (QStringList{"ChodKat2|idaInt16|0|data|29-kategorie chodce2|",
                           "ChodPohl2|idaInt16|0|data|33c-pohlaví chodce2|", "ChodVek2|idaByte|0|data|věk chodce2|",
                           "RokNarozeni2|idaWord16|0|data|33d-rok narození2|",
                           "Nasledky2|idaInt16|0|data|33g-následky na zdraví2|",
                           "StavChod2|idaByte|0|data|vina chodce2|"}));
    // The second vehicle whole: its own fields, then four persons.
    EXPECT_EQ(Lines(fields.mid(99 + 27, 27), FieldLine),
              (QStringList{"DruhVozidla2|idaInt16|0|data|44-druh vozidla2|",
                           "SkodaNaVozidle2|idaInt32|0|data|53-škoda na vozidle2|",
                           "Ucastnik2|idaByte|0|data|účastník nehody2|",
                           "OznacOsoby21|idaInt16|0|data|59a-označení osoby21|",
                           "Pohlavi21|idaInt16|0|data|59c-pohlaví osoby21|",
                           "RokNarozeni21|idaWord16|0|data|59d-rok narození21|",
                           "Nasledky21|idaInt16|0|data|59g-následky na zdraví21|",
                           "OsobaVek21|idaByte|0|data|věk osoby21|",
                           "StavOsoby21|idaByte|0|data|vina osoby21|",
                           "OznacOsoby22|idaInt16|0|data|59a-označení osoby22|",
                           "Pohlavi22|idaInt16|0|data|59c-pohlaví osoby22|",
                           "RokNarozeni22|idaWord16|0|data|59d-rok narození22|",
                           "Nasledky22|idaInt16|0|data|59g-následky na zdraví22|",
                           "OsobaVek22|idaByte|0|data|věk osoby22|",
                           "StavOsoby22|idaByte|0|data|vina osoby22|",
                           "OznacOsoby23|idaInt16|0|data|59a-označení osoby23|",
                           "Pohlavi23|idaInt16|0|data|59c-pohlaví osoby23|",
                           "RokNarozeni23|idaWord16|0|data|59d-rok narození23|",
                           "Nasledky23|idaInt16|0|data|59g-následky na zdraví23|",
                           "OsobaVek23|idaByte|0|data|věk osoby23|",
                           "StavOsoby23|idaByte|0|data|vina osoby23|",
                           "OznacOsoby24|idaInt16|0|data|59a-označení osoby24|",
                           "Pohlavi24|idaInt16|0|data|59c-pohlaví osoby24|",
                           "RokNarozeni24|idaWord16|0|data|59d-rok narození24|",
                           "Nasledky24|idaInt16|0|data|59g-následky na zdraví24|",
                           "OsobaVek24|idaByte|0|data|věk osoby24|",
                           "StavOsoby24|idaByte|0|data|vina osoby24|"}));
    // 99 is the first place after the pedestrians, 81 + 18. In OznacOsoby11 the first digit is the
    // vehicle and the second the person in it.
    EXPECT_EQ(NamesOf(fields, 99, 4), (QStringList{"DruhVozidla1", "SkodaNaVozidle1", "Ucastnik1", "OznacOsoby11"}));
    // The third vehicle starts at 99 + 2 × 27 = 153.
    EXPECT_EQ(NamesOf(fields, 153, 4), (QStringList{"DruhVozidla3", "SkodaNaVozidle3", "Ucastnik3", "OznacOsoby31"}));
    // The last of all is the fourth person of the third vehicle, which confirms that the groups
    // fill the list to its end.
    EXPECT_EQ(FieldLine(fields.last()), QStringLiteral("StavOsoby34|idaByte|0|data|vina osoby34|"));
    // Every name once.
    std::set<QString> names;
    // A set drops repeated names, so its size equals the number of fields just when no name occurs
    // twice. The pedestrians and the persons share stems: RokNarozeni2 is a pedestrian's and
    // RokNarozeni21 a person's, kept apart by the number of digits.
    for (const TidaField& f : fields)
        names.insert(f.Name);
    EXPECT_EQ(names.size(), size_t(180));
}

TEST(NehodaPolAnalysis, AddsTheDateIndexes)
{
    const TAppVarsScope vars;
    const TidaIndices indices = tNehodaPolDef::AnalIndices();
    // The four accident indexes stay in front and unchanged, and the new ones follow. None of the
    // new ones is unique, since many accidents can share a day, an hour or a month.
    const QStringList expected =
        cAccidentIndexes
        + QStringList{"DatumNeh|DatumNeh|Datum nehody|-|-|-|-", "CasNeh|CasNeh|Čas nehody|-|-|-|-",
                      "DenNeh|DenNeh|Den nehody|-|-|-|-", "MesicNeh|MesicNeh|Měsíc nehody|-|-|-|-"};
    EXPECT_EQ(Lines(indices, IndexLine), expected);
}

// Carries just the expected line; the name of the column to look for is its first part, so the two
// cannot disagree.
struct TAnalColumnCase
{
    const char* Line;
};

// Prints the part before the first bar, which is the column's name, and not the whole line.
void PrintTo(const TAnalColumnCase& c, std::ostream* os)
{
    *os << QString::fromUtf8(c.Line).section(u'|', 0, 0).toStdString();
}

class NehodaPolAnalysisColumn : public testing::TestWithParam<TAnalColumnCase>
{
};

// Each added column is shown, read-only, with its type, width, alignment,
// aggregation and sort index.
TEST_P(NehodaPolAnalysisColumn, IsTheDocumentedOne)
{
    const TAppVarsScope vars;
    // The literals are UTF-8, as is the rest of the expected text.
    const QString expected = QString::fromUtf8(GetParam().Line);
    const TWizardFields columns = tNehodaPolDef::AnalWizards();
    ASSERT_EQ(columns.size(), 180);
    const TidaFields fields = tNehodaPolDef::AnalFields();
    const QString name = expected.section(u'|', 0, 0);
    // Looks the column up by name, so the cases need not carry positions and can stand in any
    // order.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].Name == name) {
            EXPECT_EQ(ColumnLine(columns[i]), expected);
            // Once the column is found, its place i has to hold the field of the same name, as
            // columns and fields belong together by position.
            EXPECT_EQ(fields[i].Name, name) << "column and field at " << i;
            // Leaves the test on a match; getting past the loop means that no column had the name,
            // which is the failure below.
            return;
        }
    ADD_FAILURE() << "no column " << name.toStdString();
}

// For the numbered groups one member is sampled for its repeats, with varied numbers: ChodVek3 for
// the pedestrians' ages, Nasledky14 for the persons' injuries. The test after this one checks the
// name, visibility and read-only state of all 109 added columns.
INSTANTIATE_TEST_SUITE_P(
    Columns, NehodaPolAnalysisColumn,
    testing::Values(TAnalColumnCase{"U-Ulice|Unchanged||show||150|left|List|ro|0|"},
                    TAnalColumnCase{"U-Konec|Unchanged||show||150|left|List|ro|0|"},
                    TAnalColumnCase{"U-Delka|Unchanged||show||100|right|List|ro|0|"},
                    TAnalColumnCase{"U-Intenzita|Unchanged||show||100|right|List|ro|0|"},
                    TAnalColumnCase{"PricinaNeh|Special||show||150|left|List|ro|0|"},
                    TAnalColumnCase{"DatumNeh|Unchanged||show|DatumNeh|80|default|List|ro|0|"},
                    TAnalColumnCase{"CasNeh|Unchanged||show|CasNeh|80|default|List|ro|0|"},
                    TAnalColumnCase{"DenNeh|Special||show|DenNeh|60|left|List|ro|0|"},
                    TAnalColumnCase{"MesicNeh|Special||show|MesicNeh|80|left|List|ro|0|"},
                    TAnalColumnCase{"ChodKat1|CodeBook|p29|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"ChodPohl2|CodeBook|p33c|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"ChodVek3|Unchanged||show||50|right|List|ro|0|"},
                    TAnalColumnCase{"RokNarozeni1|Unchanged||show||50|right|Case|ro|0|"},
                    TAnalColumnCase{"Nasledky2|CodeBook|p33g|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"StavChod3|Special||show||100|left|List|ro|0|"},
                    TAnalColumnCase{"DruhVozidla1|CodeBook|p44|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"SkodaNaVozidle2|Unchanged||show||70|right|Sum|ro|0|"},
                    TAnalColumnCase{"Ucastnik3|Special||show||150|left|List|ro|0|"},
                    TAnalColumnCase{"OznacOsoby11|CodeBook|p59a|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"Pohlavi23|CodeBook|p33c|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"RokNarozeni32|Unchanged||show||50|right|Case|ro|0|"},
                    TAnalColumnCase{"Nasledky14|CodeBook|p33g|show||100|left|Case|ro|0|"},
                    TAnalColumnCase{"OsobaVek21|Unchanged||show||50|right|List|ro|0|"},
                    TAnalColumnCase{"StavOsoby34|Special||show||100|left|List|ro|0|"}),
    [](const testing::TestParamInfo<TAnalColumnCase>& i) {
        // GoogleTest does not accept a hyphen in a test name, so "U-Ulice" becomes "UUlice".
        return QString::fromUtf8(i.param.Line).section(u'|', 0, 0).remove(u'-').toStdString();
    });

TEST(NehodaPolAnalysis, ColumnsFollowTheFieldsOneByOne)
{
    const TAppVarsScope vars;
    const TidaFields fields = tNehodaPolDef::AnalFields();
    const TWizardFields columns = tNehodaPolDef::AnalWizards();
    // An assertion, because the loop below reads both lists with one counter and a shorter column
    // list would be read past its end.
    ASSERT_EQ(columns.size(), fields.size());
    // The accident's columns are taken over unchanged, which includes those that can be edited;
    // the read-only rule therefore starts at position 71.
    EXPECT_EQ(Lines(columns.mid(0, 71), ColumnLine), cAccidentColumns);
    int special = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(columns[i].Name, fields[i].Name) << i;
        // Holds for the added columns alone: among the first 71 there are hidden and editable
        // ones.
        if (i >= 71) {
            EXPECT_EQ(columns[i].Visible, wvShow) << i;
            EXPECT_TRUE(columns[i].ReadOnly) << i;
        }
        // Adds 1 for each special column. The first 71 contain none, so the sum comes from the
        // added ones.
        special += columns[i].DataType == wtSpecial;
    }
    // Cause, day, month, three pedestrians, three vehicles, twelve persons.
    EXPECT_EQ(special, 3 + 3 + 3 + 12);
}

// ---- the joined definitions ----

TEST(NehodaPolJoined, NumbersTheDetailFieldsAfterTheAccident)
{
    const TAppVarsScope vars;
    const TidaFields fields = TSpojNehodaPolRec::GetFieldDef();
    // 71 for the accident, 3 × 11 for the pedestrians and 3 × (15 + 5 × 10) for the vehicles, each
    // followed directly by its five persons: 71 + 33 + 195 = 299.
    ASSERT_EQ(fields.size(), 299);
    EXPECT_EQ(Lines(fields.mid(0, 71), FieldLine), cAccidentFields);
    // The key Id would clash with the accident's own, so it becomes Id_Neh_Chod with the number
    // added. Captions get the number after a space here, whereas the analysis fields have it
    // joined on, as in "chodce2".
    EXPECT_EQ(FieldLine(fields[71]), QStringLiteral("Id_Neh_Chod1|idaAnsiString|15|data|1-identifikační kód 1|"));
    EXPECT_EQ(FieldLine(fields[72]), QStringLiteral("Id_Chod1|idaByte|0|data|Číslo chodce 1|"));
    // The last of the first pedestrian's eleven fields, at 71 + 10.
    EXPECT_EQ(FieldLine(fields[81]), QStringLiteral("NasledkyChod1|idaInt16|0|data|p33g-následky na zdraví 1|"));
    // The next pedestrian follows without a gap, at 71 + 11.
    EXPECT_EQ(FieldLine(fields[82]), QStringLiteral("Id_Neh_Chod2|idaAnsiString|15|data|1-identifikační kód 2|"));
    // The second vehicle: after the accident, three pedestrians, the first
    // vehicle with its five persons.
    const qsizetype voz2 = 71 + 33 + 65;
    // voz2 is 169: the 65 fields in front of it are the first vehicle's 15 and its five persons'
    // 50.
    EXPECT_EQ(FieldLine(fields[voz2]), QStringLiteral("Id_Neh_Voz2|idaAnsiString|15|data|1-identifikační kód 2|"));
    EXPECT_EQ(FieldLine(fields[voz2 + 1]), QStringLiteral("Id_Vozidla2|idaByte|0|data|Číslo vozidla 2|"));
    // Place 14 is the last of the vehicle's own fields; its first person starts right after it.
    EXPECT_EQ(FieldLine(fields[voz2 + 14]),
              QStringLiteral("VnejsiOvlivneni2|idaInt16|0|data|58-vnější ovlivnění řidiče 2|"));
    // Its third person.
    const qsizetype nasl23 = voz2 + 15 + 2 * 10;
    // nasl23 is 169 + 15 + 20 = 204, past two persons of ten fields. The vehicle number of a
    // person is called Id_Vozidla_Nasl23, which keeps it apart from the vehicle's own Id_Vozidla2.
    EXPECT_EQ(Lines(fields.mid(nasl23, 10), FieldLine),
              (QStringList{"Id_Neh_Nasl23|idaAnsiString|15|data|1-identifikační kód 23|",
                           "Id_Vozidla_Nasl23|idaByte|0|data|Číslo vozidla 23|",
                           "Id_Nasl23|idaByte|0|data|Číslo následku 23|",
                           "OznacOsoby23|idaInt16|0|data|p59a-označení osoby 23|",
                           "BlizsiOznacOsoby23|idaInt16|0|data|p59b-bližší označení osoby 23|",
                           "PohlaviOsoby23|idaInt16|0|data|p59c-pohlaví osoby 23|",
                           "RokNarozeniOsoby23|idaWord16|0|data|p59d-rok narození osoby 23|",
                           "StatniPrislOsoby23|idaInt16|0|data|p59e-státní příslušnost osoby 23|",
                           "PoskytnutiPomOsoby23|idaInt16|0|data|p59f-poskytnutí první pomoci 23|",
                           "NasledkyOsoby23|idaInt16|0|data|p59g-následky na zdraví 23|"}));
    // The fifth person of the third vehicle closes the list at position 298.
    EXPECT_EQ(FieldLine(fields.last()), QStringLiteral("NasledkyOsoby35|idaInt16|0|data|p59g-následky na zdraví 35|"));
    std::set<QString> names;
    for (const TidaField& f : fields)
        names.insert(f.Name);
    // Shows that the renamed keys and the added numbers leave no two fields with one name.
    EXPECT_EQ(names.size(), size_t(299));
    // The record is the sum of its parts: 173 + 3 × 23 + 3 × (33 + 5 × 20) = 641, so a change to
    // one detail table's size moves this number three or fifteen times over.
    EXPECT_EQ(IdaRecordSize(fields), 641);
    EXPECT_EQ(cSpojNehodaPolRecordSize, 641);
}

TEST(NehodaPolJoined, HasTheAccidentIndexesAndNumberedColumns)
{
    const TAppVarsScope vars;
    // The detail tables bring no index of their own into the joined definition.
    EXPECT_EQ(Lines(TSpojNehodaPolRec::GetIndexDef(), IndexLine), cAccidentIndexes);
    const TidaFields fields = TSpojNehodaPolRec::GetFieldDef();
    const TWizardFields columns = TSpojNehodaPolRec::GetWizardDef();
    // Has to hold before the loop, which reads the columns by the positions of the fields.
    ASSERT_EQ(columns.size(), 299);
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_EQ(columns[i].Name, fields[i].Name) << i;
    // The accident's own columns, but its position, selection, lock and
    // documents never shown.
    QStringList accident = cAccidentColumns;
    // Compared with the documented line just the visible part changes, here from "hide" to
    // "never"; for the next three it is from "show". Widths, positions and aggregations stay as
    // they were.
    accident[67] = QStringLiteral("Position|Unchanged||never||0|default|List|ro|0|");
    accident[68] = QStringLiteral("Select|Select||never||20|default|Case|ro|1|");
    accident[69] = QStringLiteral("Lock|Lock||never||20|default|Case|ro|2|");
    accident[70] = QStringLiteral("Documents|Documents||never||20|default|Sum|ro|3|");
    EXPECT_EQ(Lines(columns.mid(0, 71), ColumnLine), accident);
    // The detail columns keep everything but the name.
    EXPECT_EQ(ColumnLine(columns[71]), QStringLiteral("Id_Neh_Chod1|Unchanged||show|Id|0|default|List|ro|0|"));
    // 73 is the first pedestrian's third column, after the two key parts. It keeps its code book
    // and stays editable, unlike the analysis columns, which are read-only.
    EXPECT_EQ(ColumnLine(columns[73]), QStringLiteral("KategorieChod1|CodeBook|p29|show||100|left|Case|rw|0|"));
    // The same holds at the far end of the list, for the last person's last column.
    EXPECT_EQ(ColumnLine(columns.last()), QStringLiteral("NasledkyOsoby35|CodeBook|p33g|show||100|left|Case|rw|0|"));
}

// ---- the texts of the analysis enumerations ----

struct TTextCase
{
    const char* Name;
    // Takes a plain number and leaves the cast to the lambda, so one fixture can serve six
    // different enumerations and can ask for values that have no member.
    std::function<QString(unsigned)> Text;
    // The place in the list is the value of the member, so the order matters and the length is the
    // number of members.
    QStringList Texts;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolTexts : public testing::TestWithParam<TTextCase>
{
};

TEST_P(NehodaPolTexts, NameEveryMemberAndNothingBeyond)
{
    const TTextCase& c = GetParam();
    QStringList texts;
    // Relies on the members being numbered from 0 without gaps.
    for (unsigned v = 0; v < unsigned(c.Texts.size()); ++v)
        texts << c.Text(v);
    EXPECT_EQ(texts, c.Texts);
    // The first value past the members: 3 for the time precision, 13 for the month. Qt treats a
    // null and an empty text as equal here, so either one passes. A member added without a text in
    // this list fails on this line if its text is not empty.
    EXPECT_EQ(c.Text(unsigned(c.Texts.size())), QString());
    EXPECT_EQ(c.Text(255), QString());
}

// Where "neurčeno" stands differs: it is value 0 for the weekday, the month and the person's
// state, but the last value for the cause and the participant.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, NehodaPolTexts,
    testing::Values(
        TTextCase{"Cause", [](unsigned v) { return PricinaNehText(tPricinaNeh(v)); },
                  {"nepřiměřená rychlost", "nesprávné předjíždění", "přednost na křižovatkách",
                   "nedodržení vzdálenosti", "vozidlo a chodec", "neurčeno"}},
        TTextCase{"Weekday", [](unsigned v) { return DenTydneText(tDenTydne(v)); },
                  {"neurčeno", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota", "neděle"}},
        TTextCase{"Month", [](unsigned v) { return MesicText(tMesic(v)); },
                  {"neurčeno", "leden", "únor", "březen", "duben", "květen", "červen", "červenec", "srpen", "září",
                   "říjen", "listopad", "prosinec"}},
        TTextCase{"PersonState", [](unsigned v) { return StavOsobyText(tStavOsoby(v)); },
                  {"neurčeno", "viník chodec", "viník řidič", "poškozený", "jiný"}},
        TTextCase{"Participant", [](unsigned v) { return UcastnikText(tUcastnik(v)); },
                  {"nehoda s chodcem", "nehoda s cyklistou", "nehoda s motocyklem", "nehoda s osobními vozidly",
                   "nehoda s nákladními vozidly", "traktory a ostatní", "autobus", "trolejbus", "tramvaj", "vlak",
                   "ostatní a nezjištění", "neurčeno"}},
        TTextCase{"TimePrecision", [](unsigned v) { return CasPresnostText(tCasPresnost(v)); },
                  {"na minuty", "na hodiny", "na dny"}}),
    [](const testing::TestParamInfo<TTextCase>& i) { return std::string(i.param.Name); });

// The members keep their documented values.
TEST(NehodaPolEnumerations, HaveTheirDocumentedValues)
{
    // The first six lines fix the value of each enumeration's last member, which is one less than
    // the number of its texts above: five here and six texts for the cause. Together with those
    // texts this shows a member inserted in the middle.
    EXPECT_EQ(int(pnNONE), 5);
    EXPECT_EQ(int(dtNE), 7);
    EXPECT_EQ(int(msPROSINEC), 12);
    EXPECT_EQ(int(soJINY), 4);
    EXPECT_EQ(int(ucNONE), 11);
    EXPECT_EQ(int(cpDen), 2);
    // The detail tables are numbered in another order than they are listed in the tests above, so
    // these values cannot be read off from there. The test for values outside the tables relies on
    // 2 being the largest.
    EXPECT_EQ(int(spNasledky), 0);
    EXPECT_EQ(int(spChodci), 1);
    EXPECT_EQ(int(spVozidla), 2);
}

} // namespace

} // namespace nehodapoldefstest
