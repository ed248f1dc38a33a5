/*
 * Builds the definitions of the reduced network's tables by joining shared blocks (identification,
 * history, calculated fields, intensity counts) with the fields of each table. The stored fields
 * stand in the order in which the records of RedNetRecords.cpp list their values, because rows are
 * read and written by position. Field and index lists pass last through WithQxuCaptions, which
 * rewrites captions and leaves names alone. The analysis copies are the plain definitions with one
 * common block appended, so a change to a plain table reaches its copy by itself.
 */
#include "accidents/data/RedNetDefs.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/TableDefParts.h"

const QString cUzelSuffix = QStringLiteral("_Uzel");
const QString cUsekSuffix = QStringLiteral("_Usek");
const QString cUzelLokSuffix = QStringLiteral("_UzelLok");
const QString cUsekLokSuffix = QStringLiteral("_UsekLok");

namespace {

using namespace tabdef;

// The intensity counts' field names and captions, in the order of their types.
const char* const cIntensityNames[][2] = {{"Osobni", "Osobní"}, {"Pomala", "Pomalá"}, {"Lnv", "LNV"},
                                          {"Tnv", "TNV"},       {"Bus", "BUS"},        {"TramMhd", "Tram MHD"},
                                          {"BusMhd", "Bus MHD"}, {"Celkem", "Celkem"}};

// The intensity fields of a node ("") or of one direction of a section ("1", "2").
TidaFields IntensityFields(const char* Suffix, const char* CaptionSuffix)
{
    // The suffix goes onto each of the eight names: "1" with " I" gives the field "Osobni1" with
    // the caption "Osobní I", while empty suffixes give "Osobni" and "Osobní". fromUtf8 is needed
    // for the accented captions.
    TidaFields f;
    for (const auto& n : cIntensityNames)
        f << TidaField::Make(QString::fromUtf8(n[0]) + QString::fromUtf8(Suffix), QString(), idaInt32, 0, fmData,
                             QString::fromUtf8(n[1]) + QString::fromUtf8(CaptionSuffix));
    return f;
}

TWizardFields IntensityColumns(const TidaFields& Fields)
{
    // Only the names are taken from Fields, so the columns cannot drift from the fields they show.
    // They start hidden and are summed over rows.
    TWizardFields c;
    for (const TidaField& f : Fields)
        c << TWizardField::Make(f.Name, wtUnchanged, QString(), wvHide, QString(), false, QString(), 0, waDefault,
                                agSum, 0, false, wfNone, false, QString());
    return c;
}

// ---- the caption variant ----

// Without "zefu" or "rzv" the node numbers are those of the QXU network.
// Element names and their captions in that case.
struct TQxuCaption
{
    // Matched against the Name of a field or an index, whichever list is passed.
    const char* Name;
    const char* Caption;
};

// Works for field and index lists alike, since both have Name and Caption. Defs is taken by value
// and changed as a copy, and N comes from the array, so a caption table can grow without further
// edits. An element that no entry names keeps its caption. The variant is asked on every call, so
// lists built before a change of variant keep their old captions.
template <class T, size_t N>
QList<T> WithQxuCaptions(QList<T> Defs, const TQxuCaption (&Captions)[N])
{
    if (AppVariantZefu() || AppVariantRzv())
        return Defs;
    for (T& d : Defs)
        for (const TQxuCaption& c : Captions)
            if (d.Name == QLatin1String(c.Name))
                d.Caption = QString::fromUtf8(c.Caption);
    return Defs;
}

const TQxuCaption cUzelQxu[] = {{"Red", "Číslo uzlu QXU"}};
// The localisation areas need a table of their own for the index, whose QXU caption is shorter
// than that of the field of the same name.
const TQxuCaption cUzelLokIndexQxu[] = {{"Red", "Uzel QXU"}};
const TQxuCaption cUsekQxu[] = {{"Red1", "Uzel QXU 1"}, {"Red2", "Uzel QXU 2"}};

// ---- the analysis extension, the same for nodes and sections ----

TidaFields AnalFields()
{
    // The first thirty fields follow TSumNehRec::Values one by one, and the two 16-bit counts come
    // last, where AnalValues puts them. Together they take 27 * 4 + 3 * 8 + 2 * 2 = 136 bytes, the
    // value of cAnalExtraSize; a field added, removed or moved here has to be followed in both
    // places.
    return {F("U-PocetDarad", idaInt32, "Počet darad"),
            F("U-SZ", idaInt32, "Smrtelná zranění"),
            F("U-TZ", idaInt32, "Těžká zranění"),
            F("U-LZ", idaInt32, "Lehká zranění"),
            F("U-CelkovaSkoda", idaInt32, "Hmotná škoda"),
            F("U-Intenzita", idaInt32, "Intenzita"),
            F("U-UjeteVozkm", idaDouble, "Ujeté vozkm"),
            F("U-RelNeh", idaDouble, "Rel. neh."),
            F("U-IZ", idaInt32, "Index závažnosti"),
            F("U-Darad100m", idaDouble, "Darad na 100 m"),
            F("U-Krizovatka", idaInt32, "Křižovatka"),
            F("U-VozidloChodec", idaInt32, "Vozidlo a chodec"),
            F("U-Mokro", idaInt32, "Mokro"),
            F("U-Rizeni", idaInt32, "Řízení"),
            F("U-SSZVypnuto", idaInt32, "SSZ Vypnuto"),
            F("U-TramMHD", idaInt32, "Tram MHD"),
            F("U-BusMHD", idaInt32, "Bus MHD"),
            F("U-ZasMHD", idaInt32, "Zas MHD"),
            F("U-ZavinenoChodcem", idaInt32, "Zaviněno chodcem"),
            F("U-Rychlost", idaInt32, "Rychlost"),
            F("U-Prednost", idaInt32, "Přednost"),
            F("U-Prednost2", idaInt32, "Přednost 2"),
            F("U-Predjizdeni", idaInt32, "Předjíždění"),
            F("U-ZpusobJizdy", idaInt32, "Zpusob jízdy"),
            F("U-DopravniZnaceni", idaInt32, "Dopravní značení"),
            F("U-OdboceniVlevo", idaInt32, "Odbočení vlevo"),
            F("U-TramvajVlevo", idaInt32, "Tramvaj vlevo"),
            F("U-NedodrzeniVzdalenosti", idaInt32, "Nedodržení vzdálenosti"),
            F("U-NevRiz", idaInt32, "Nevěnování se řízení"),
            F("U-Stuj", idaInt32, "Červené světlo"),
            F("Cyklo", idaWord16, "Nehody s cyklistou"),
            F("Nemotor", idaWord16, "Řidič nemotor.vozidla")};
}

TidaIndices AnalIndices()
{
    // AnalColumns refers to these four index names as the link indexes of its columns, so a
    // renamed index must be renamed there too.
    return {I("PocDarad", "U-PocetDarad", "Počet darad", false, true),
            I("Intenzita", "U-Intenzita", "Intenzita dopravy", false, true),
            I("RelNeh", "U-RelNeh", "Relativní karbolinex", false, true),
            I("IndexZav", "U-IZ", "Index závažnosti", false, true)};
}

TWizardFields AnalColumns()
{
    // The sums up to the accidents per 100 m are shown, the rest on demand;
    // the second right-of-way count only feeds the first.
    TWizardFields c;
    // Holds for the first ten fields. It is cleared only after the column of "U-Darad100m" has
    // been made, so that column is still shown and "U-Krizovatka" is the first hidden one.
    bool shown = true;
    for (const TidaField& f : AnalFields()) {
        TWizardField w = TWizardField::Make(f.Name, wtUnchanged, QString(), shown ? wvShow : wvHide, QString(), false,
                                            QString(), 0, waDefault, agSum, 0, true, wfNone, false, QString());
        if (f.Name == QLatin1String("U-Darad100m"))
            shown = false;
        // Overrides the wvHide set above, which would leave the column available on demand.
        if (f.Name == QLatin1String("U-Prednost2"))
            w.Visible = wvNever;
        // Rates and the intensity do not add up over rows.
        if (f.Name == QLatin1String("U-Intenzita") || f.Name == QLatin1String("U-RelNeh")
            || f.Name == QLatin1String("U-Darad100m"))
            w.Agregation = agMax;
        // Ties a column to the index of AnalIndices over the same field; a column not listed here
        // keeps the empty link it was made with.
        static const char* const sortIndex[][2] = {
            {"U-PocetDarad", "PocDarad"}, {"U-Intenzita", "Intenzita"}, {"U-RelNeh", "RelNeh"}, {"U-IZ", "IndexZav"}};
        for (const auto& s : sortIndex)
            if (f.Name == QLatin1String(s[0]))
                w.LinkIndex = QString::fromUtf8(s[1]);
        c << w;
    }
    return c;
}

} // namespace

QString IntensityFieldName(int Type, const char* Suffix)
{
    // Types index the table directly, so the range is tested first: 0 with "2" gives "Osobni2",
    // while -1 and 8 give an empty name.
    if (Type < 0 || Type >= int(std::size(cIntensityNames)))
        return QString();
    return QString::fromUtf8(cIntensityNames[Type][0]) + QString::fromUtf8(Suffix);
}

// ---- nodes ----

TidaFields tUzelDef::UzelFieldDef()
{
    // The stored fields, up to the history, must match TUzelRec::Values in number and order.
    // "Position" and the calculated fields have no value there, so they must not have the mode
    // fmData: WriteRowValues counts the fmData fields and refuses a row whose count differs.
    TidaFields f = IdtFields();
    f << F("District", idaInt32, "Městská část") << F("Cadaster", idaInt32, "Katastr")
      << F("Red", idaInt32, "Číslo redukované sítě", "Qxu") << F("CrossingNumber", idaInt32, "Číslo křižovatky")
      << F("NameCr1", idaAnsiString, "1.název křižovatky", "", 40)
      << F("NameCr2", idaAnsiString, "2.název křižovatky", "", 40);
    f << IntensityFields("", "");
    f << F("Comment", idaAnsiText, "Poznámky");
    f << HistoryFields();
    f << Calc("Position", idaAnsiText, "Pozice objektu");
    f << CalculatedFields();
    return WithQxuCaptions(f, cUzelQxu);
}

TidaIndices tUzelDef::UzelIndexDef()
{
    // The caption table meant for the field "Red" also fits here, because the index has the same
    // name as the field it covers.
    return WithQxuCaptions(TidaIndices{IdtIndex(), I("Red", "Red", "Číslo redukované sítě", true),
                                       I("CrossingNumber", "CrossingNumber", "Číslo křižovatky"),
                                       I("NameCr1", "NameCr1", "1. název křižovatky"),
                                       I("NameCr2", "NameCr2", "2. název křižovatky")},
                           cUzelQxu);
}

TWizardFields tUzelDef::UzelWizardDef()
{
    // The columns follow the fields of UzelFieldDef, calculated ones included. The name given
    // after the flag in some of them is that of an index in UzelIndexDef and has to stay equal to
    // it.
    TWizardFields c = IdtColumns(agCase, "1", "1");
    c << W("District", wtDistrict, wvHide, agCase, true, "", 120, waLeftJustify)
      << W("Cadaster", wtCadaster, wvHide, agCase, true, "", 120, waLeftJustify)
      << W("Red", wtUnchanged, wvShow, agList, true, "Red")
      << W("CrossingNumber", wtCrossing1, wvShow, agList, true, "CrossingNumber")
      << W("NameCr1", wtUnchanged, wvShow, agCase, true, "NameCr1", 120, waLeftJustify)
      << W("NameCr2", wtUnchanged, wvShow, agCase, true, "NameCr2", 120, waLeftJustify);
    c << IntensityColumns(IntensityFields("", ""));
    c << W("Comment", wtUnchanged, wvShow, agList, false);
    c << HistoryColumns();
    c << W("Position", wtUnchanged, wvHide, agList, true, "", 150);
    c << CalculatedColumns();
    return c;
}

TidaFields tUzelDef::UzelFieldDefAnal()
{
    // The sums land behind the calculated fields, not directly behind the stored ones. Reading by
    // position still works, because fields of a mode other than fmData are skipped and take no
    // room in the row.
    return UzelFieldDef() << AnalFields();
}

TidaIndices tUzelDef::UzelIndexDefAnal()
{
    // Plain and analysis indexes share one list, so their names must differ from each other.
    return UzelIndexDef() << AnalIndices();
}

TWizardFields tUzelDef::UzelWizardDefAnal()
{
    return UzelWizardDef() << AnalColumns();
}

// ---- sections ----

TidaFields tUsekDef::UsekFieldDef()
{
    // Apart from the two end nodes and the doubled counts this is built like the node table, and
    // its stored part must match TUsekRec::Values in the same way.
    TidaFields f = IdtFields();
    f << F("Red1", idaInt32, "Redukovaná síť I", "QXU1") << F("Red2", idaInt32, "Redukovaná síť II", "QXU2")
      << F("Length", idaInt32, "Délka [m]") << F("Ulice", idaAnsiString, "Ulice", "", 40)
      << F("Zacatek", idaAnsiString, "Začátek", "", 40) << F("Konec", idaAnsiString, "Konec", "", 40);
    // Direction "1" comes before "2", as TUsekRec writes Tam before Zpet; swapped blocks would
    // exchange the directions without any error, the types being equal.
    f << IntensityFields("1", " I") << IntensityFields("2", " II");
    f << F("Comment", idaAnsiText, "Poznámky");
    f << HistoryFields();
    f << CalculatedFields();
    return WithQxuCaptions(f, cUsekQxu);
}

TidaIndices tUsekDef::UsekIndexDef()
{
    // Both orders of the node pair are indexed, so the sections at a node can be searched by the
    // leading key field whichever end it is: a section (4, 9) is reached from 4 through "Red1" and
    // from 9 through "Red2".
    return WithQxuCaptions(TidaIndices{IdtIndex(), I("Red1", "Red1;Red2", "Redukovaná síť I", true),
                                       I("Red2", "Red2;Red1", "Redukovaná síť II", true), I("Ulice", "Ulice", "Ulice")},
                           cUsekQxu);
}

TWizardFields tUsekDef::UsekWizardDef()
{
    TWizardFields c = IdtColumns(agList, "2", "2");
    // The length is summed over rows, unlike the node numbers, for which a total would mean
    // nothing.
    c << W("Red1", wtUnchanged, wvShow, agList, true, "Red1") << W("Red2", wtUnchanged, wvShow, agList, true, "Red2")
      << W("Length", wtUnchanged, wvShow, agSum, false) << W("Ulice", wtUnchanged, wvShow, agCase, false, "Ulice")
      << W("Zacatek", wtUnchanged, wvShow, agList, false) << W("Konec", wtUnchanged, wvShow, agList, false);
    // The inner << joins the two directions into one list of sixteen fields before the columns are
    // made from it.
    c << IntensityColumns(IntensityFields("1", " I") << IntensityFields("2", " II"));
    c << W("Comment", wtUnchanged, wvHide, agList, false);
    c << HistoryColumns();
    c << CalculatedColumns();
    return c;
}

TidaFields tUsekDef::UsekFieldDefAnal()
{
    // << gives back a reference to the temporary list; it is copied into the result before the
    // temporary ends.
    return UsekFieldDef() << AnalFields();
}

TidaIndices tUsekDef::UsekIndexDefAnal()
{
    return UsekIndexDef() << AnalIndices();
}

TWizardFields tUsekDef::UsekWizardDefAnal()
{
    return UsekWizardDef() << AnalColumns();
}

// ---- localisation areas ----

TidaFields tUzelLokDef::UzelFieldDef()
{
    // Four blocks only: identification, the node number with its comment, history and calculated
    // fields. The stored ones match TUzelLokRec::Values.
    TidaFields f = IdtFields();
    f << F("Red", idaInt32, "Redukovaná síť", "Qxu") << F("Comment", idaAnsiText, "Poznámky");
    f << HistoryFields() << CalculatedFields();
    return WithQxuCaptions(f, cUzelQxu);
}

TidaIndices tUzelLokDef::UzelIndexDef()
{
    return WithQxuCaptions(TidaIndices{IdtIndex(), I("Red", "Red", "Redukovaná síť", true)}, cUzelLokIndexQxu);
}

TWizardFields tUzelLokDef::UzelWizardDef()
{
    // The last argument equals the level that the header gives the table: 3 here, 4 for the areas
    // of sections, 1 and 2 for nodes and sections.
    TWizardFields c = IdtColumns(agCase, "3", "3");
    c << W("Red", wtUnchanged, wvShow, agList, true, "Red") << W("Comment", wtUnchanged, wvShow, agList, false);
    c << HistoryColumns() << CalculatedColumns();
    return c;
}

TidaFields tUsekLokDef::UsekFieldDef()
{
    // One integer more than the node areas, which is the difference between the record sizes 47
    // and 43.
    TidaFields f = IdtFields();
    f << F("Red1", idaInt32, "Redukovaná síť I", "Qxu1") << F("Red2", idaInt32, "Redukovaná síť II", "Qxu2")
      << F("Comment", idaAnsiText, "Poznámky");
    f << HistoryFields() << CalculatedFields();
    return WithQxuCaptions(f, cUsekQxu);
}

TidaIndices tUsekLokDef::UsekIndexDef()
{
    // These index names are also field names, so cUsekQxu serves both lists; in the QXU case the
    // captions "I-II" and "II-I" give way to those of the single nodes.
    return WithQxuCaptions(TidaIndices{IdtIndex(), I("Red1", "Red1;Red2", "Redukovaná síť I-II", true),
                                       I("Red2", "Red2;Red1", "Redukovaná síť II-I", true)},
                           cUsekQxu);
}

TWizardFields tUsekLokDef::UsekWizardDef()
{
    TWizardFields c = IdtColumns(agCase, "3", "4");
    c << W("Red1", wtUnchanged, wvShow, agList, false, "Red1") << W("Red2", wtUnchanged, wvShow, agList, false, "Red2")
      << W("Comment", wtUnchanged, wvShow, agList, false);
    c << HistoryColumns() << CalculatedColumns();
    return c;
}
