/*
 * Defines the fields, indexes and browser columns of the two accident tables and converts their
 * records to rows of values and back. The order of the stored fields ties it together: Values()
 * writes and SetValues() reads by position, with no names to check against. A stored field that is
 * added, moved or removed therefore has to change in Fields() and in both conversions, or in the
 * text lists they share. The index names are used again by the columns for sorting and by the
 * table classes for their lookups.
 */
#include "accidents/data/NehodaRzv.h"

#include "accidents/data/RowValues.h"
#include "accidents/data/TableDefParts.h"

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be visible in this file only.
const QString cNehRzvSuffix = QStringLiteral("_NehRzv");
const QString cPopRzvSuffix = QStringLiteral("_PopRzv");
const QString cNehodaRzvComment = QStringLiteral("Místa střetu");
const QString cNehodaPopisComment = QStringLiteral("Popis darad");
const QString cNehodaPopisCreateParams = QStringLiteral("record-engine=variable,block-size=4,init-size=4,grow-size=4");

namespace {

using namespace tabdef;
using namespace rowvalues;

// The descriptive texts of a collision place from the surface to the damage.
struct TRzvText
{
    // The field's name in the table. Fields() and Wizards() both take it from here, so the field
    // and its column cannot differ.
    const char* Name;
    // Used by Fields() alone; the columns are made from the name.
    const char* Caption;
};
// The order has to be that of RzvTexts below. The compiler does not check it, and two swapped
// entries would store one text under the name of another.
const TRzvText cRzvTexts[] = {{"StavPovrch", "Stav povrchu"},
                              {"DruhPovrch", "Druh povrchu"},
                              {"Vina", "Zavinění nehody"},
                              {"StavVozov", "Stav vozovky v době nehody"},
                              {"Rozhled", "Rozhledové poměry"},
                              {"ObjNeh", "Objekty v místě nehody"},
                              {"Prekazka", "Srážka s pevnou překážkou"},
                              {"SpecSrazky", "Specifikace srážky"},
                              {"DruhSrazky", "Druh srážky"},
                              {"Skoda", "Škoda způsobená nehodou"}};

// An editable text hidden in the browser.
TWizardField HiddenText(const char* Name)
{
    return W(Name, wtUnchanged, wvHide, agList, false, "", 0, waLeftJustify);
}

// SortIndex is the name of an index, not of a field: the case number is the field "IDNeh" but
// passes the index "IDNEH". It stays empty for a column without an index of its own.
TWizardField Shown(const char* Name, const char* SortIndex = "")
{
    return W(Name, wtUnchanged, wvShow, agList, false, SortIndex);
}

// The ten descriptive texts in the order of the fields.
template <class TRec>
auto RzvTexts(TRec& R)
{
    // Pointers to the members let Values() and SetValues() walk the same list. For a const record
    // they point to const strings, otherwise the texts can be assigned through them. They hold
    // only as long as the record lives.
    return std::array{&R.StavPovrch, &R.DruhPovrch, &R.Vina,       &R.StavVozov,  &R.Rozhled,
                      &R.ObjNeh,     &R.Prekazka,   &R.SpecSrazky, &R.DruhSrazky, &R.Skoda};
}

// The same for a description, in the order of its fields from SpecMista to Vyrizeno. SpecMista
// belongs to the list here, while a collision place handles it separately after the accident date.
template <class TRec>
auto PopisTexts(TRec& R)
{
    return std::array{&R.SpecMista, &R.Pricina, &R.Podezrely, &R.Vozidlo,  &R.SPZ,
                      &R.Vlastnik,  &R.Skoda,   &R.Majitel,   &R.VztahVoz, &R.Vyrizeno};
}

} // namespace

TidaFields tNehodaRzvDef::Fields()
{
    // Made once: an export reads every row by them.
    static const TidaFields fields = [] {
        // The identifier's fields come first because both conversions begin with the identifier.
        TidaFields f = IdtFields();
        f << F("Red1", idaInt32, "Uzel redukované sítě I", "Qxu1")
          << F("Red2", idaInt32, "Uzel redukované sítě II", "Qxu2")
          << F("Lap1", idaInt32, "Uliční úsek I") << F("Lap2", idaInt32, "Uliční úsek II")
          << F("Street", idaInt32, "Ulice") << F("District", idaInt32, "Městská část")
          << F("Cadaster", idaInt32, "Katastr") << F("IDNeh", idaAnsiString, "Číslo jednací", "", 40)
          << F("PorCisNeh", idaWord32, "Pořadové číslo") << F("Zakres", idaBoolean, "Zákres");
        // The ten texts have to stand between Zakres and DatumNeh, where the conversions write and
        // read them.
        for (const TRzvText& t : cRzvTexts)
            f << F(t.Name, idaAnsiString, t.Caption, "", 50);
        // The history ends the stored fields. Position and the calculated fields follow it, and
        // the conversions leave them out; a stored field put after them would break the match by
        // position.
        f << F("DatumNeh", idaDateTime, "Datum nehody") << F("SpecMista", idaAnsiString, "Místo nehody", "", 100)
          << F("Dat_Export", idaDateTime, "Datum exportu") << HistoryFields() << Calc("Position", idaAnsiText, "Pozice")
          << CalculatedFields();
        return f;
    }();
    return fields;
}

TidaIndices tNehodaRzvDef::Indices()
{
    // Red1 and Red2 hold the same two fields in opposite order, so rows can be ordered by either
    // node first. IDNEH serves the search by case number and DAT_EXPORT the count of places never
    // exported.
    return {IdtIndex(),
            I("IDNEH", "IDNeh", "Číslo jednací"),
            I("PorCisNeh", "PorCisNeh", "Pořadové číslo"),
            I("LAP", "Lap1;Lap2", "Číslo úseku"),
            I("Red1", "Red1;Red2", "Redukovaná síť I-II"),
            I("Red2", "Red2;Red1", "Redukovaná síť II-I"),
            I("DAT_EXPORT", "DAT_EXPORT", "Datum exportu")};
}

TWizardFields tNehodaRzvDef::Wizards()
{
    TWizardFields w = IdtColumns(agList, "1", "10");
    // The LAP index is named at Lap1 only: it begins with that field, so it cannot order the rows
    // by Lap2 first.
    w << W("Red1", wtUnchanged, wvShow, agList, true, "Red1", 100)
      << W("Red2", wtUnchanged, wvShow, agList, true, "Red2", 100)
      << W("Lap1", wtCrossing1, wvHide, agList, false, "LAP") << W("Lap2", wtCrossing2, wvHide, agList, false)
      << W("Street", wtStreet, wvShow, agCase, false, "", 200, waLeftJustify)
      << W("District", wtDistrict, wvHide, agCase, false, "", 0, waLeftJustify)
      << W("Cadaster", wtCadaster, wvHide, agCase, false, "", 0, waLeftJustify) << Shown("IDNeh", "IDNEH")
      << Shown("PorCisNeh", "PorCisNeh") << Shown("Zakres");
    for (const TRzvText& t : cRzvTexts)
        w << HiddenText(t.Name);
    w << W("DatumNeh", wtUnchanged, wvShow, agList, false, "", 130, waLeftJustify) << HiddenText("SpecMista")
      << W("Dat_Export", wtUnchanged, wvHide, agInterval, true) << HistoryColumns()
      << W("Position", wtUnchanged, wvShow, agList, true) << CalculatedColumns();
    return w;
}

TidaFields tNehodaPopisDef::Fields()
{
    // Sixteen fields: three before the texts, the ten of PopisTexts and three after them.
    // SpecMista has the length 150 here but 100 in the collision places, so a text that fits here
    // may be too long there.
    return {F("IDNeh", idaAnsiString, "Číslo jednací", "", 40),
            F("GrfObj", idaBoolean, "Existuje MS"),
            F("DatumNeh", idaDateTime, "Datum nehody"),
            F("SpecMista", idaAnsiString, "Místo nehody", "", 150),
            F("Pricina", idaAnsiString, "Příčina nehody", "", 50),
            F("Podezrely", idaAnsiString, "Viník nehody", "", 100),
            F("Vozidlo", idaAnsiString, "Vozidlo", "", 100),
            F("SPZ", idaAnsiString, "Registrační značka", "", 20),
            F("Vlastnik", idaAnsiString, "Vlastník nehody", "", 150),
            F("Skoda", idaAnsiString, "Škoda na majetku", "", 150),
            F("Majitel", idaAnsiString, "Majitel poškozeného majetku", "", 150),
            F("VztahVoz", idaAnsiString, "Vztah řidiče k vozidlu", "", 30),
            F("Vyrizeno", idaAnsiString, "Způsob vyřízení nehody", "", 150),
            F("StavNeh", idaByte, "Stav nehody"),
            F("AdresaRidic", idaAnsiString, "Adresa řidiče", "", 150),
            F("Popis", idaAnsiText, "Popis nehody")};
}

TidaIndices tNehodaPopisDef::Indices()
{
    // The lookups, reads and rewrites of descriptions all go through IDNEH, so its name has to
    // stay equal to the constant the table class uses.
    return {I("IDNEH", "IDNeh", "Číslo jednací", true, false, true), I("SPZ", "SPZ", "Registrační značka"),
            I("PRICINA", "Pricina", "Příčina nehody"), I("DATUMNEH", "DatumNeh", "Datum nehody")};
}

TWizardFields tNehodaPopisDef::Wizards()
{
    // Columns refer to fields by name. All four indexes of the table appear here as sort indexes,
    // at the fields they are built on.
    return {Shown("IDNeh", "IDNEH"),
            W("GrfObj", wtUnchanged, wvHide, agCase, false),
            W("DatumNeh", wtUnchanged, wvShow, agList, false, "DATUMNEH", 130, waLeftJustify),
            HiddenText("SpecMista"),
            W("Pricina", wtUnchanged, wvNever, agList, false, "PRICINA"),
            HiddenText("Podezrely"),
            HiddenText("Vozidlo"),
            W("SPZ", wtUnchanged, wvShow, agList, false, "SPZ", 150, waLeftJustify),
            HiddenText("Vlastnik"),
            HiddenText("Skoda"),
            HiddenText("Majitel"),
            HiddenText("VztahVoz"),
            HiddenText("Vyrizeno"),
            W("StavNeh", wtUnchanged, wvNever, agList, false),
            HiddenText("AdresaRidic"),
            W("Popis", wtUnchanged, wvHide, agList, false, "", 200)};
}

// Between the identifier and the history stand 23 values: ten from Red1 to Zakres, the ten texts,
// and three from DatumNeh to Dat_Export.
QVariantList TNehodaRzvRec::Values() const
{
    QVariantList v;
    AddIdt(v, Idt);
    // The two crossings of StreetLap fill the fields Lap1 and Lap2.
    v << Red1 << Red2 << StreetLap.Crossing1 << StreetLap.Crossing2 << Street << District << Cadaster << IdNeh
      << PorCisNeh << Zakres;
    for (const QString* t : RzvTexts(*this))
        v << *t;
    v << DatumNeh << SpecMista << Dat_Export;
    AddHistory(v, History);
    return v;
}

// Takes the values one after another, so the order of the statements is the order of the row;
// swapping two of the same type would mix the fields without any error. Members are assigned along
// the way, so after false the record no longer holds its earlier content.
bool TNehodaRzvRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    r.Idt(Idt);
    Red1 = r.Int();
    Red2 = r.Int();
    StreetLap.Crossing1 = r.Int();
    StreetLap.Crossing2 = r.Int();
    Street = r.Int();
    District = r.Int();
    Cadaster = r.Int();
    IdNeh = r.Text();
    PorCisNeh = r.UInt();
    Zakres = r.Bool();
    for (QString* t : RzvTexts(*this))
        *t = r.Text();
    DatumNeh = r.Double();
    SpecMista = r.Text();
    Dat_Export = r.Double();
    r.History(History);
    return r.Complete();
}

QVariantList tNehodaPopisRec::Values() const
{
    // Three values, the ten texts and three more give the 16 of the field list.
    QVariantList v{IdNeh, GrfObj, DatumNeh};
    for (const QString* t : PopisTexts(*this))
        v << *t;
    v << uint32_t(StavNeh) << AdresaRidic << Popis;
    return v;
}

bool tNehodaPopisRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    IdNeh = r.Text();
    GrfObj = r.Bool();
    DatumNeh = r.Double();
    for (QString* t : PopisTexts(*this))
        *t = r.Text();
    // Narrowed back to the byte that Values() widened; a stored value above 255 would lose its
    // upper bits, 256 becoming 0.
    StavNeh = uint8_t(r.UInt());
    AdresaRidic = r.Text();
    Popis = r.Text();
    return r.Complete();
}
