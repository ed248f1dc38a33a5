/*
 * Builds the definitions of the police accident tables: fields, indexes and display columns for
 * the accident table, for its wider analysis form and for the three detail tables, plus the Czech
 * texts of the enumerations. The accident lists are built once and then copied on every request,
 * and the copy takes on the changes of the "zefu" variant. The analysis lists start from those
 * copies and append numbered groups for pedestrians, vehicles and persons. The detail tables are
 * chosen by kind and do not pass through the variant step. Fields, indexes and columns refer to
 * one another by name, so a renamed field has to be renamed in each list that mentions it.
 */
#include "accidents/data/NehodaPolDefs.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/TableDefParts.h"

#include <iterator>

const QString cNehPolSuffix = QStringLiteral("_NehPol");
const QString cNehChodSuffix = QStringLiteral("_NehChod");
const QString cNehVozSuffix = QStringLiteral("_NehVoz");
const QString cNehNaslSuffix = QStringLiteral("_NehNasl");
const QString cSouborPolComment = QStringLiteral("Popis darad");

namespace {

using namespace tabdef;

// ---- enumeration texts ----

template <size_t N>
QString EnumText(const char* const (&Texts)[N], unsigned Value)
{
    // Value is unsigned, so one comparison covers both ends: a negative number converted to it
    // becomes huge and gives the empty text too. With the six accident causes, 5 gives the last
    // text and 6 gives an empty string.
    return Value < N ? QString::fromUtf8(Texts[Value]) : QString();
}

// The position of a text is the value of its enumerator, here and in the tables below. The
// undetermined cause stands last, at 5, whereas the tables of days, months and person states have
// it at 0.
const char* const cPricinaNehTexts[] = {"nepřiměřená rychlost",     "nesprávné předjíždění",
                                        "přednost na křižovatkách", "nedodržení vzdálenosti",
                                        "vozidlo a chodec",         "neurčeno"};
// With the undetermined day at 0, Monday is 1 and Sunday is 7.
const char* const cDenTydneTexts[] = {"neurčeno", "pondělí", "úterý",  "středa",
                                      "čtvrtek",  "pátek",   "sobota", "neděle"};
// The undetermined month takes place 0, so a calendar month number is its own index: 4 gives
// "duben".
const char* const cMesicTexts[] = {"neurčeno", "leden", "únor",  "březen", "duben",    "květen",  "červen",
                                   "červenec", "srpen", "září", "říjen",  "listopad", "prosinec"};
const char* const cStavOsobyTexts[] = {"neurčeno", "viník chodec", "viník řidič", "poškozený", "jiný"};
// Places 10 and 11 are different answers: 10 is a participant of another or unidentified sort, 11
// means that no participant was determined.
const char* const cUcastnikTexts[] = {"nehoda s chodcem",
                                      "nehoda s cyklistou",
                                      "nehoda s motocyklem",
                                      "nehoda s osobními vozidly",
                                      "nehoda s nákladními vozidly",
                                      "traktory a ostatní",
                                      "autobus",
                                      "trolejbus",
                                      "tramvaj",
                                      "vlak",
                                      "ostatní a nezjištění",
                                      "neurčeno"};
// This table has no undetermined entry: a zero value reads as accurate to the minute.
const char* const cCasPresnostTexts[] = {"na minuty", "na hodiny", "na dny"};

// These checks tie the length of each table to its last enumerator, so a text added or dropped
// alone stops the build. They do not see the order: two swapped texts still compile and would show
// the wrong meaning.
static_assert(std::size(cPricinaNehTexts) == pnNONE + 1);
static_assert(std::size(cDenTydneTexts) == dtNE + 1);
static_assert(std::size(cMesicTexts) == msPROSINEC + 1);
static_assert(std::size(cStavOsobyTexts) == soJINY + 1);
static_assert(std::size(cUcastnikTexts) == ucNONE + 1);
static_assert(std::size(cCasPresnostTexts) == cpDen + 1);

// ---- the columns of this family ----

// A code of the police accident form, shown by the text of its code book.
TWizardField CodeBook(const char* Name, const char* Book)
{
    // The name of the code book travels in Params, which is filled in after W has built the rest.
    // The column is grouped by case and not summed, since its numbers are codes and their total
    // would mean nothing.
    TWizardField w = W(Name, wtCodeBook, wvShow, agCase, false, "", 100, waLeftJustify);
    w.Params = QString::fromUtf8(Book);
    return w;
}

// A plain value of the table, shown and editable.
TWizardField PlainColumn(const char* Name, TAgregationType Agregation)
{
    // Width, alignment and link index stay at the defaults of W. The caller picks the aggregation
    // by the nature of the value: agSum for a damage or a count of injured, agCase for a year.
    return W(Name, wtUnchanged, wvShow, Agregation, false);
}

// ---- the accident table ----

const char* const cUsmrceno = "Usmrceno";
// The three injury names are constants because the field list, the column list and the caption
// change in Fields() must spell them alike. A different spelling in Fields() would raise no error;
// the caption would just stay unchanged.
const char* const cTezceZraneno = "TezceZraneno";
const char* const cLehceZraneno = "LehceZraneno";

// These thirteen fields serve both the accident table and the vehicle detail table, so a change
// here alters the layout of both. The order counts as well, because the detail records take their
// values by stored place. The damage is the one 32-bit value among 16-bit ones.
TidaFields VozidloFields()
{
    return {F("DruhVozidla", idaInt16, "44-druh vozidla"),
            F("VyrobniZnacka", idaInt16, "45a-výrobní značka"),
            F("RokVyroby", idaInt16, "47-rok výroby"),
            F("Charakteristika", idaInt16, "48a-charakteristika vozidla"),
            F("Smyk", idaInt16, "49-smyk"),
            F("PoNehode", idaInt16, "50a-vozidlo po nehodě"),
            F("UnikHmot", idaInt16, "50b-únik pzovozních, přepravovaných hmot"),
            F("ZpusobVyprosteni", idaInt16, "51-způsob vyproštění osob z vozidla"),
            F("SmerJizdy", idaInt16, "52-směr jízdy nebo postavení vozidla na křižovatce"),
            F("SkodaNaVozidle", idaInt32, "53-škoda na vozidle"),
            F("KategorieRidice", idaInt16, "55a-kategorie řidiče"),
            F("StavRidice", idaInt16, "57-stav řidiče"),
            F("VnejsiOvlivneni", idaInt16, "58-vnější ovlivnění řidiče")};
}

// One column for each field of VozidloFields, in the same order and under the same names. The code
// book name repeats the item number that opens the field's caption: "45a-výrobní značka" goes with
// "p45a".
TWizardFields VozidloColumns()
{
    return {CodeBook("DruhVozidla", "p44"),
            CodeBook("VyrobniZnacka", "p45a"),
            PlainColumn("RokVyroby", agCase),
            CodeBook("Charakteristika", "p48a"),
            CodeBook("Smyk", "p49"),
            CodeBook("PoNehode", "p50a"),
            CodeBook("UnikHmot", "p50b"),
            CodeBook("ZpusobVyprosteni", "p51"),
            CodeBook("SmerJizdy", "p52"),
            PlainColumn("SkodaNaVozidle", agSum),
            CodeBook("KategorieRidice", "p55a"),
            CodeBook("StavRidice", "p57"),
            CodeBook("VnejsiOvlivneni", "p58")};
}

TidaFields NehodaFields()
{
    // The order is the shared identification fields, the accident's own fields, one set of vehicle
    // fields, the history fields and finally the calculated ones. NehodaColumns follows the same
    // sequence, so a field added here needs its column at the matching place there.
    TidaFields f = IdtFields();
    f << F("Red1", idaInt32, "Uzel 1", "Qxu1") << F("Red2", idaInt32, "Uzel 2", "Qxu2")
      << F("Lap1", idaInt32, "Uliční úsek I") << F("Lap2", idaInt32, "Uliční úsek II")
      << F("Street", idaInt32, "Ulice") << F("District", idaInt32, "Městská část")
      << F("Cadaster", idaInt32, "Katastr") << F("GrfObj", idaBoolean, "Existuje grafický objekt")
      << F("Id", idaAnsiString, "1-identifikační kód", "", 15) << Calc("P1", idaAnsiString, "číslo DN")
      << Calc("Dalnice", idaAnsiString, "Dálnice") << F("Cas", idaDateTime, "2-časový údaj")
      << F("CasPresnost", idaByte, "Přesnost času", "CasNeznamy") << F("Lokalita", idaInt16, "5a-lokalita nehody")
      << F("KodObce", idaInt32, "5b-kód obce") << F("DruhNehody", idaInt16, "6-druh nehody")
      << F("DruhSrazky", idaInt16, "7-druh srážky jedoucích vozidel")
      << F("DruhPrekazky", idaInt16, "8-druh pevné překážky") << F("Charakter", idaInt16, "9-charakter nehody")
      << F("Zavineni", idaInt16, "10-zavinění nehody") << F("Alkohol", idaInt16, "11-alkohol u viníka přítomen")
      << F("HlavniPriciny", idaInt16, "12-hlavní příčiny nehody")
      << F(cUsmrceno, idaInt16, "13a-usmrceno (následky nehody)")
      << F(cTezceZraneno, idaInt16, "13b-těžce zraněno (následky nehody)")
      << F(cLehceZraneno, idaInt16, "13c-lehce zraněno (následky nehody)")
      << Calc("BezZraneni", idaAnsiString, "bez zranění") << F("CelkovaSkoda", idaInt32, "14-celková hmotná škoda")
      << F("DruhPovrchu", idaInt16, "15-druh povrchu vozovky")
      << F("StavPovrchu", idaInt16, "16-stav povrchu vozovky v době nehody")
      << F("StavKomunikace", idaInt16, "17-stav komunikace")
      << F("PovetrnostniPodminky", idaInt16, "18-povětrnostní podmínky")
      << F("Viditelnost", idaInt16, "19-viditelnost") << F("RozhledovePomery", idaInt16, "20-rozhledové poměry")
      << F("DeleniKomunikace", idaInt16, "21-dělení komunikace")
      << F("SituovaniNehody", idaInt16, "22-situování nehody na komunikaci")
      << F("RizeniProvozu", idaInt16, "23-řízení provozu v době nehody")
      << F("MistniUprava", idaInt16, "24-místní úprava přednosti v jízdě")
      << F("SpecifickaMista", idaInt16, "27-specifická místa") << F("SmerovePomery", idaInt16, "28-směrové poměry")
      << F("PocetVozidel", idaInt16, "34-počet zůčastněných vozidel")
      << F("MistoNehody", idaInt16, "35-místo dopravní nehody")
      << F("DruhKomunikace", idaInt16, "36-druh pozemní komunikace")
      << F("CisloKomunikace", idaInt16, "37-číslo pozemní komunikace")
      << F("KilometrNehody", idaSingle, "8-kilometr nehody")
      << F("DruhKrizKomunikace", idaInt16, "39-druh křižující komunikace");
    // The accident row carries one unnumbered set of vehicle fields of its own. The analysis adds
    // more vehicles beside it, and their digits keep the names apart: SkodaNaVozidle here,
    // SkodaNaVozidle1 there.
    f << VozidloFields() << HistoryFields();
    f << Calc("IZ", idaInt32, "Index závažnosti") << Calc("Position", idaAnsiText, "Pozice");
    f << CalculatedFields();
    return f;
}

// The sort indexes of the node columns; the "zefu" variant names the node.
const char* const cRed1Index = "Red1";
// Both index names equal the name of their leading field. They are constants because the columns
// link to the indexes by these names and Indices() finds them by name to change their captions.
const char* const cRed2Index = "Red2";

TidaIndices NehodaIndices()
{
    // The node pair is indexed both ways round so that either node can lead. A section between
    // nodes 5 and 9 sorts under 5 in the first of the two and under 9 in the second.
    return {IdtIndex(), I("Id", "Id", "Identifikátor", true), I(cRed1Index, "Red1;Red2", "Uzel 1-2"),
            I(cRed2Index, "Red2;Red1", "Uzel 2-1")};
}

// The columns that the "zefu" variant shows and the others never.
const char* const cZefuShown[] = {"P1", "Dalnice", "BezZraneni"};

// The link index given to W has to be the name of an index from NehodaIndices, as with Red1, Red2
// and Id. P1, Dalnice and BezZraneni start as wvNever here, and Wizards() lifts that for the
// "zefu" variant.
TWizardFields NehodaColumns()
{
    TWizardFields c = IdtColumns(agCase, "1", "10");
    c << W("Red1", wtUnchanged, wvShow, agList, true, cRed1Index)
      << W("Red2", wtUnchanged, wvShow, agList, true, cRed2Index)
      << W("Lap1", wtCrossing1, wvHide, agList, false) << W("Lap2", wtCrossing2, wvHide, agList, false)
      << W("Street", wtStreet, wvHide, agCase, false, "", 0, waLeftJustify)
      << W("District", wtDistrict, wvHide, agCase, false, "", 0, waLeftJustify)
      << W("Cadaster", wtCadaster, wvHide, agCase, false, "", 0, waLeftJustify)
      << W("GrfObj", wtUnchanged, wvHide, agCase, false) << W("Id", wtUnchanged, wvShow, agList, true, "Id")
      << W("P1", wtUnchanged, wvNever, agList, true) << W("Dalnice", wtUnchanged, wvNever, agList, true)
      << W("Cas", wtUnchanged, wvShow, agInterval, false) << W("CasPresnost", wtUnchanged, wvHide, agList, false)
      << CodeBook("Lokalita", "p5a") << PlainColumn("KodObce", agCase) << CodeBook("DruhNehody", "p6")
      << CodeBook("DruhSrazky", "p7") << CodeBook("DruhPrekazky", "p8") << CodeBook("Charakter", "p9")
      << CodeBook("Zavineni", "p10") << CodeBook("Alkohol", "p11") << CodeBook("HlavniPriciny", "p12")
      << PlainColumn(cUsmrceno, agSum) << PlainColumn(cTezceZraneno, agSum) << PlainColumn(cLehceZraneno, agSum)
      << W("BezZraneni", wtUnchanged, wvNever, agSum, false) << PlainColumn("CelkovaSkoda", agSum)
      << CodeBook("DruhPovrchu", "p15") << CodeBook("StavPovrchu", "p16") << CodeBook("StavKomunikace", "p17")
      << CodeBook("PovetrnostniPodminky", "p18") << CodeBook("Viditelnost", "p19")
      << CodeBook("RozhledovePomery", "p20") << CodeBook("DeleniKomunikace", "p21")
      << CodeBook("SituovaniNehody", "p22") << CodeBook("RizeniProvozu", "p23") << CodeBook("MistniUprava", "p24")
      << CodeBook("SpecifickaMista", "p27") << CodeBook("SmerovePomery", "p28") << PlainColumn("PocetVozidel", agSum)
      << CodeBook("MistoNehody", "p35") << CodeBook("DruhKomunikace", "p36") << PlainColumn("CisloKomunikace", agCase)
      << PlainColumn("KilometrNehody", agList) << CodeBook("DruhKrizKomunikace", "p39");
    c << VozidloColumns() << HistoryColumns();
    c << W("IZ", wtUnchanged, wvHide, agSum, true) << W("Position", wtUnchanged, wvHide, agList, true);
    c << CalculatedColumns();
    return c;
}

// Copies Defs element by element and lets the variant change each element
// while the application variable says "zefu". The variable is asked for
// every element: the copy follows the variable as it is at that moment.
template <class T, class TChange>
QList<T> WithZefu(const QList<T>& Defs, TChange Change)
{
    QList<T> out;
    out.reserve(Defs.size());
    for (const T& d : Defs) {
        // The change is made on a copy because Defs is a static list shared by all later calls.
        // Changing it in place would leave the variant's captions behind after the variable had
        // been switched back.
        T e = d;
        if (AppVariantZefu())
            Change(e);
        out << e;
    }
    return out;
}

// ---- the analysis extension ----

// Name and caption with the digits of the pedestrian, vehicle or person appended.
TidaField Numbered(const char* Name, TidaFieldType Type, const char* Caption, const QString& Digits,
                   uint16_t Size = 0)
{
    // The digits go straight after the name and the caption with no space: "ChodVek" with "2"
    // gives the field ChodVek2 and the caption "věk chodce2". AddAnalColumns must build the same
    // name, or the column would not match its field.
    return TidaField::Make(QString::fromUtf8(Name) + Digits, QString(), Type, Size, fmData,
                           QString::fromUtf8(Caption) + Digits);
}

// The analysis column of each added field, by the field's name without the
// digits.
struct TAnalColumn
{
    // Holds the name without digits; one entry therefore serves every pedestrian, vehicle or
    // person, and AddAnalColumns appends the number.
    const char* Name;
    TWizardDataType Type;
    // The code book name for wtCodeBook columns, empty for the other types.
    const char* Params;
    int32_t Width;
    TWizardAlignment Alignment;
    TAgregationType Agregation;
    // Name of an index from AnalIndices, or empty when the column has none. It never gets digits,
    // so it suits just the columns that occur once.
    const char* LinkIndex;
};

// These columns occur once for each accident and are added with empty digits. PricinaNeh, DenNeh
// and MesicNeh are byte fields holding enumeration values, hence wtSpecial and no code book.
const TAnalColumn cAnalSectionColumns[] = {
    {"U-Ulice", wtUnchanged, "", 150, waLeftJustify, agList, ""},
    {"U-Zacatek", wtUnchanged, "", 150, waLeftJustify, agList, ""},
    {"U-Konec", wtUnchanged, "", 150, waLeftJustify, agList, ""},
    {"U-Delka", wtUnchanged, "", 100, waRightJustify, agList, ""},
    {"U-Intenzita", wtUnchanged, "", 100, waRightJustify, agList, ""},
    {"PricinaNeh", wtSpecial, "", 150, waLeftJustify, agList, ""},
    {"DatumNeh", wtUnchanged, "", 80, waDefault, agList, "DatumNeh"},
    {"CasNeh", wtUnchanged, "", 80, waDefault, agList, "CasNeh"},
    {"DenNeh", wtSpecial, "", 60, waLeftJustify, agList, "DenNeh"},
    {"MesicNeh", wtSpecial, "", 80, waLeftJustify, agList, "MesicNeh"}};

// The entries keep the order in which AnalFields adds the pedestrian fields. RokNarozeni and
// Nasledky are also names of person columns; the number of digits tells them apart, Nasledky1
// being pedestrian 1 and Nasledky11 person 1 of vehicle 1.
const TAnalColumn cAnalChodecColumns[] = {{"ChodKat", wtCodeBook, "p29", 100, waLeftJustify, agCase, ""},
                                          {"ChodPohl", wtCodeBook, "p33c", 100, waLeftJustify, agCase, ""},
                                          {"ChodVek", wtUnchanged, "", 50, waRightJustify, agList, ""},
                                          {"RokNarozeni", wtUnchanged, "", 50, waRightJustify, agCase, ""},
                                          {"Nasledky", wtCodeBook, "p33g", 100, waLeftJustify, agCase, ""},
                                          {"StavChod", wtSpecial, "", 100, waLeftJustify, agList, ""}};

const TAnalColumn cAnalVozidloColumns[] = {{"DruhVozidla", wtCodeBook, "p44", 100, waLeftJustify, agCase, ""},
                                           {"SkodaNaVozidle", wtUnchanged, "", 70, waRightJustify, agSum, ""},
                                           {"Ucastnik", wtSpecial, "", 150, waLeftJustify, agList, ""}};

// Sex and health consequences use the pedestrian books p33c and p33g, although the field captions
// number these items 59c and 59g. The detail table of consequences does the same.
const TAnalColumn cAnalOsobaColumns[] = {{"OznacOsoby", wtCodeBook, "p59a", 100, waLeftJustify, agCase, ""},
                                         {"Pohlavi", wtCodeBook, "p33c", 100, waLeftJustify, agCase, ""},
                                         {"RokNarozeni", wtUnchanged, "", 50, waRightJustify, agCase, ""},
                                         {"Nasledky", wtCodeBook, "p33g", 100, waLeftJustify, agCase, ""},
                                         {"OsobaVek", wtUnchanged, "", 50, waRightJustify, agList, ""},
                                         {"StavOsoby", wtSpecial, "", 100, waLeftJustify, agList, ""}};

template <size_t N>
void AddAnalColumns(TWizardFields& Columns, const TAnalColumn (&Defs)[N], const QString& Digits)
{
    // W receives the bare name and the digits are added to the finished column, so "ChodKat" with
    // "2" becomes ChodKat2. Empty digits leave the name as it is, which the section columns rely
    // on.
    for (const TAnalColumn& d : Defs) {
        TWizardField w = W(d.Name, d.Type, wvShow, d.Agregation, true, d.LinkIndex, d.Width, d.Alignment);
        w.Name += Digits;
        w.Params = QString::fromUtf8(d.Params);
        Columns << w;
    }
}

QString NumberSuffix(int I, int J = 0)
{
    // J equal to 0 means that there is no second number, so persons have to be counted from 1. The
    // result is unambiguous while both numbers have one digit: 1 and 11 would give "111", just as
    // 11 and 1 would, and a pedestrian 11 would share "11" with person 1 of vehicle 1.
    return J ? QString::number(I) + QString::number(J) : QString::number(I);
}

} // namespace

// ---- texts ----

QString PricinaNehText(tPricinaNeh Value)
{
    return EnumText(cPricinaNehTexts, Value);
}

QString DenTydneText(tDenTydne Value)
{
    return EnumText(cDenTydneTexts, Value);
}

QString MesicText(tMesic Value)
{
    return EnumText(cMesicTexts, Value);
}

QString StavOsobyText(tStavOsoby Value)
{
    return EnumText(cStavOsobyTexts, Value);
}

QString UcastnikText(tUcastnik Value)
{
    return EnumText(cUcastnikTexts, Value);
}

QString CasPresnostText(tCasPresnost Value)
{
    return EnumText(cCasPresnostTexts, Value);
}

// ---- the accident table ----

TidaFields tNehodaPolDef::Fields()
{
    // Built at the first call and kept, so later calls pay just for the copy.
    static const TidaFields fields = NehodaFields();
    // Only captions change. Names, types and order are the same in both variants, so the variable
    // does not affect the layout of the table.
    return WithZefu(fields, [](TidaField& f) {
        if (f.Name == QLatin1String(cUsmrceno))
            f.Caption = QStringLiteral("smrtelné zranění");
        else if (f.Name == QLatin1String(cTezceZraneno))
            f.Caption = QStringLiteral("těžké zranění");
        else if (f.Name == QLatin1String(cLehceZraneno))
            f.Caption = QStringLiteral("lehké zranění");
    });
}

TidaIndices tNehodaPolDef::Indices()
{
    static const TidaIndices indices = NehodaIndices();
    // The keys stay as they are: in the variant the index is still sorted by both nodes, and just
    // its caption names the leading one.
    return WithZefu(indices, [](TidaIndex& i) {
        if (i.Name == QLatin1String(cRed1Index))
            i.Caption = QStringLiteral("Uzel 1");
        else if (i.Name == QLatin1String(cRed2Index))
            i.Caption = QStringLiteral("Uzel 2");
    });
}

TWizardFields tNehodaPolDef::Wizards()
{
    static const TWizardFields columns = NehodaColumns();
    // Columns are matched by name, so their position in the list does not matter. Columns not
    // named in cZefuShown keep the visibility set by NehodaColumns.
    return WithZefu(columns, [](TWizardField& w) {
        for (const char* name : cZefuShown)
            if (w.Name == QLatin1String(name))
                w.Visible = wvShow;
    });
}

// ---- the analysis definition ----

TidaFields tNehodaPolDef::AnalFields()
{
    // Starting from Fields() brings in the variant's captions and keeps the accident fields in
    // front. After them come 10 single fields, 6 for each pedestrian, and for each vehicle 3 plus
    // 6 for each person. With two pedestrians and two vehicles of two persons each, that is 10 +
    // 12 + 30 = 52 added fields.
    TidaFields f = Fields();
    f << F("U-Ulice", idaAnsiString, "Ulice", "", 40) << F("U-Zacatek", idaAnsiString, "Začátek", "", 40)
      << F("U-Konec", idaAnsiString, "Konec", "", 40) << F("U-Delka", idaInt32, "Délka úseku")
      << F("U-Intenzita", idaInt32, "Intenzita na úseku") << F("PricinaNeh", idaByte, "Příčina nehody")
      << F("DatumNeh", idaDate, "Datum nehody") << F("CasNeh", idaTime, "Čas nehody")
      << F("DenNeh", idaByte, "Den nehody") << F("MesicNeh", idaByte, "Měsíc nehody");
    // Numbers start at 1, as NumberSuffix needs and as AnalWizards counts them; the two loops must
    // use the same limits, or fields and columns would not pair up.
    for (int i = 1; i <= cSpojChodci; ++i) {
        const QString d = NumberSuffix(i);
        f << Numbered("ChodKat", idaInt16, "29-kategorie chodce", d)
          << Numbered("ChodPohl", idaInt16, "33c-pohlaví chodce", d) << Numbered("ChodVek", idaByte, "věk chodce", d)
          << Numbered("RokNarozeni", idaWord16, "33d-rok narození", d)
          << Numbered("Nasledky", idaInt16, "33g-následky na zdraví", d)
          << Numbered("StavChod", idaByte, "vina chodce", d);
    }
    for (int i = 1; i <= cSpojVozidla; ++i) {
        const QString d = NumberSuffix(i);
        f << Numbered("DruhVozidla", idaInt16, "44-druh vozidla", d)
          << Numbered("SkodaNaVozidle", idaInt32, "53-škoda na vozidle", d)
          << Numbered("Ucastnik", idaByte, "účastník nehody", d);
        // The persons follow their own vehicle directly, before the next vehicle starts. The
        // vehicle's digit comes first: OznacOsoby21 is person 1 of vehicle 2.
        for (int j = 1; j <= cAnalOsobyVozidla; ++j) {
            const QString dd = NumberSuffix(i, j);
            f << Numbered("OznacOsoby", idaInt16, "59a-označení osoby", dd)
              << Numbered("Pohlavi", idaInt16, "59c-pohlaví osoby", dd)
              << Numbered("RokNarozeni", idaWord16, "59d-rok narození", dd)
              << Numbered("Nasledky", idaInt16, "59g-následky na zdraví", dd)
              << Numbered("OsobaVek", idaByte, "věk osoby", dd) << Numbered("StavOsoby", idaByte, "vina osoby", dd);
        }
    }
    return f;
}

TidaIndices tNehodaPolDef::AnalIndices()
{
    // Indices() returns a fresh list, so appending to it leaves the stored one untouched. The four
    // names added are those that cAnalSectionColumns links to.
    return Indices() << I("DatumNeh", "DatumNeh", "Datum nehody") << I("CasNeh", "CasNeh", "Čas nehody")
                     << I("DenNeh", "DenNeh", "Den nehody") << I("MesicNeh", "MesicNeh", "Měsíc nehody");
}

TWizardFields tNehodaPolDef::AnalWizards()
{
    // The groups are appended in the sequence of AnalFields: section, pedestrians, then each
    // vehicle with its persons. Taking Wizards() as the base carries over the columns that the
    // variant makes visible.
    TWizardFields c = Wizards();
    AddAnalColumns(c, cAnalSectionColumns, QString());
    for (int i = 1; i <= cSpojChodci; ++i)
        AddAnalColumns(c, cAnalChodecColumns, NumberSuffix(i));
    for (int i = 1; i <= cSpojVozidla; ++i) {
        AddAnalColumns(c, cAnalVozidloColumns, NumberSuffix(i));
        for (int j = 1; j <= cAnalOsobyVozidla; ++j)
            AddAnalColumns(c, cAnalOsobaColumns, NumberSuffix(i, j));
    }
    return c;
}

// ---- the detail tables ----

TidaFields SouborPolFieldDef(tSouboryPol Soubor)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators will point
    // out a newly added kind. A value outside the enumeration falls through to the empty list.
    switch (Soubor) {
    case spChodci:
        // The key fields come first, in the order of the index. Id has length 15 as in the
        // accident table, so a code that fits there fits here; the lengths should change together.
        // A field inserted in the middle would shift the stored places of those after it, which
        // the record reads by.
        return {F("Id", idaAnsiString, "1-identifikační kód", "", 15),
                F("Id_Chod", idaByte, "Číslo chodce"),
                F("KategorieChod", idaInt16, "p29-kategorie chodce"),
                F("StavChod", idaInt16, "p30-stav chodce"),
                F("ChovaniChod", idaInt16, "p31-chování chodce"),
                F("SituaceNeh", idaInt16, "p32-situace v místě nehody"),
                F("PohlaviChod", idaInt16, "p33c-pohlaví chodce"),
                F("RokNarozeniChod", idaWord16, "p33d-rok narození chodce"),
                F("StatniPrislChod", idaInt16, "p33e-státní příslušnost chodce"),
                F("PoskytnutiPomChod", idaInt16, "p33f-poskytnutí první pomoci"),
                F("NasledkyChod", idaInt16, "p33g-následky na zdraví")};
    case spVozidla:
        // The type is written out because a bare braced list cannot stand on the left of the <<
        // operator.
        return TidaFields{F("Id", idaAnsiString, "1-identifikační kód", "", 15),
                          F("Id_Vozidla", idaByte, "Číslo vozidla")}
               << VozidloFields();
    case spNasledky:
        return {F("Id", idaAnsiString, "1-identifikační kód", "", 15),
                F("Id_Vozidla", idaByte, "Číslo vozidla"),
                F("Id_Nasl", idaByte, "Číslo následku"),
                F("OznacOsoby", idaInt16, "p59a-označení osoby"),
                F("BlizsiOznacOsoby", idaInt16, "p59b-bližší označení osoby"),
                F("PohlaviOsoby", idaInt16, "p59c-pohlaví osoby"),
                F("RokNarozeniOsoby", idaWord16, "p59d-rok narození osoby"),
                F("StatniPrislOsoby", idaInt16, "p59e-státní příslušnost osoby"),
                F("PoskytnutiPomOsoby", idaInt16, "p59f-poskytnutí první pomoci"),
                F("NasledkyOsoby", idaInt16, "p59g-následky na zdraví")};
    }
    return {};
}

// Id leads each key, so the rows of one accident lie together and can be read as one range. For
// consequences the vehicle comes second: all persons of vehicle 1 precede person 1 of vehicle 2,
// and one vehicle's persons form a range of their own.
TidaIndices SouborPolIndexDef(tSouboryPol Soubor)
{
    switch (Soubor) {
    case spChodci: return {I("Id", "Id;Id_Chod", "Identifikátor", true, false, true)};
    case spVozidla: return {I("Id", "Id;Id_Vozidla", "Identifikátor", true, false, true)};
    case spNasledky: return {I("Id", "Id;Id_Vozidla;Id_Nasl", "Identifikátor", true, false, true)};
    }
    return {};
}

TWizardFields SouborPolWizardDef(tSouboryPol Soubor)
{
    // Shared by all three kinds, since each of their tables has an index named Id for the column
    // to link to.
    const TWizardField id = W("Id", wtUnchanged, wvShow, agList, true, "Id");
    switch (Soubor) {
    case spChodci:
        return {id,
                W("Id_Chod", wtUnchanged, wvHide, agList, true),
                CodeBook("KategorieChod", "p29"),
                CodeBook("StavChod", "p30"),
                CodeBook("ChovaniChod", "p31"),
                CodeBook("SituaceNeh", "p32"),
                CodeBook("PohlaviChod", "p33c"),
                PlainColumn("RokNarozeniChod", agCase),
                CodeBook("StatniPrislChod", "p33e"),
                CodeBook("PoskytnutiPomChod", "p33f"),
                CodeBook("NasledkyChod", "p33g")};
    case spVozidla: return TWizardFields{id, W("Id_Vozidla", wtUnchanged, wvHide, agList, true)} << VozidloColumns();
    case spNasledky:
        // Just p59a and p59b are books of the persons' own. Sex, nationality, first aid and health
        // consequences use the pedestrian books p33c, p33e, p33f and p33g.
        return {id,
                W("Id_Vozidla", wtUnchanged, wvHide, agList, true),
                W("Id_Nasl", wtUnchanged, wvHide, agList, true),
                CodeBook("OznacOsoby", "p59a"),
                CodeBook("BlizsiOznacOsoby", "p59b"),
                CodeBook("PohlaviOsoby", "p33c"),
                PlainColumn("RokNarozeniOsoby", agCase),
                CodeBook("StatniPrislOsoby", "p33e"),
                CodeBook("PoskytnutiPomOsoby", "p33f"),
                CodeBook("NasledkyOsoby", "p33g")};
    }
    return {};
}

TVersion SouborPolVersion(tSouboryPol Soubor)
{
    // The comparison relies on the order of the enumeration, in which consequences are 0,
    // pedestrians 1 and vehicles 2, as the alternatives of TSouborPolRow show. All three share one
    // version, and a value such as 3 gets a default TVersion. A kind added after spVozidla needs
    // this bound moved.
    return Soubor <= spVozidla ? cSouborPolDefVersion : TVersion();
}

int SouborPolRecordSize(tSouboryPol Soubor)
{
    // The size belongs to the record type of the kind, so a change to its fields in
    // SouborPolFieldDef has to be matched there. An unknown kind gives 0.
    switch (Soubor) {
    case spChodci: return cChodciNehRecordSize;
    case spVozidla: return cVozidloNehRecordSize;
    case spNasledky: return cNasledkyNehRecordSize;
    }
    return 0;
}
