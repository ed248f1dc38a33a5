/*
 * Turns the police accident rows into flat value lists and back, and builds the field, index and
 * column definitions of the joined row. Values and SetValues go through two templates that call
 * overloaded Add and Read functions; a compound row calls the overloads of its parts, so nested
 * structs become one run of values. Such a list carries positions and no names, so the Add and the
 * Read of a type must be changed together, and along with the field definitions. The joined
 * definitions are put together in the same sequence as the joined values.
 */
#include "accidents/data/NehodaPolRecords.h"

#include "accidents/data/RowValues.h"
#include "kernel/base/AnsiText.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

// Applied both on writing and on reading, so a 17-character code put straight into a struct comes
// back from Values and SetValues with 15, and the two records then compare unequal. An empty code
// passes unchanged.
QString NehodaId(const QString& Id)
{
    // A code of plain ASCII within the length is its own ANSI form, which
    // spares the round trip through the code page for nearly every code.
    if (Id.size() <= cNehodaIdLength &&
        std::all_of(Id.cbegin(), Id.cend(), [](QChar C) { return C.unicode() < 0x80; }))
        return Id;
    // The cut is made on the encoded bytes; with one byte per character it cannot split one. A
    // plain ASCII code that is too long also comes this way.
    return AnsiDecode(AnsiEncode(Id).left(cNehodaIdLength));
}

namespace {

using namespace rowvalues;

// Each part of a row adds its values in the order of its stored fields and
// reads them back in the same order.

void Add(QVariantList& V, const TDataVozidlo& D)
{
    // Thirteen values, the 32-bit damage in tenth place.
    V << int(D.DruhVozidla) << int(D.VyrobniZnacka) << int(D.RokVyroby) << int(D.Charakteristika) << int(D.Smyk)
      << int(D.PoNehode) << int(D.UnikHmot) << int(D.ZpusobVyprosteni) << int(D.SmerJizdy) << D.SkodaNaVozidle
      << int(D.KategorieRidice) << int(D.StavRidice) << int(D.VnejsiOvlivneni);
}

void Read(TValueReader& R, TDataVozidlo& D)
{
    // The pointers are listed in stored order. The run stops at the damage, which is an int32_t
    // and cannot join a loop over int16_t.
    for (int16_t* i : {&D.DruhVozidla, &D.VyrobniZnacka, &D.RokVyroby, &D.Charakteristika, &D.Smyk, &D.PoNehode,
                       &D.UnikHmot, &D.ZpusobVyprosteni, &D.SmerJizdy})
        *i = int16_t(R.Int());
    D.SkodaNaVozidle = R.Int();
    for (int16_t* i : {&D.KategorieRidice, &D.StavRidice, &D.VnejsiOvlivneni})
        *i = int16_t(R.Int());
}

void Add(QVariantList& V, const TOsobaNeh& O)
{
    // The year of birth is the one unsigned item, hence uint here and UInt in the matching Read.
    V << int(O.Pohlavi) << uint(O.RokNarozeni) << int(O.StatniPrislus) << int(O.PoskytnutiPomoci)
      << int(O.Nasledky);
}

void Read(TValueReader& R, TOsobaNeh& O)
{
    O.Pohlavi = int16_t(R.Int());
    O.RokNarozeni = uint16_t(R.UInt());
    O.StatniPrislus = int16_t(R.Int());
    O.PoskytnutiPomoci = int16_t(R.Int());
    O.Nasledky = int16_t(R.Int());
}

// Gives the 71 values of the accident table. The joined and analysis rows start with them, so a
// value added here moves all positions behind it in those rows too.
void Add(QVariantList& V, const TNehodaPolRec& N)
{
    AddIdt(V, N.Idt);
    V << N.Red1 << N.Red2 << N.StreetLap.Crossing1 << N.StreetLap.Crossing2 << N.Street << N.District << N.Cadaster
      << N.GrfObj << NehodaId(N.Id) << N.Cas << uint(N.CasPresnost) << int(N.Lokalita) << N.KodObce;
    for (int16_t i : {N.DruhNehody, N.DruhSrazky, N.DruhPrekazky, N.Charakter, N.Zavineni, N.Alkohol,
                      N.HlavniPriciny, N.Usmrceno, N.TezceZraneno, N.LehceZraneno})
        V << int(i);
    V << N.CelkovaSkoda;
    for (int16_t i : {N.DruhPovrchu, N.StavPovrchu, N.StavKomunikace, N.PovetrnostniPodminky, N.Viditelnost,
                      N.RozhledovePomery, N.DeleniKomunikace, N.SituovaniNehody, N.RizeniProvozu, N.MistniUprava,
                      N.SpecifickaMista, N.SmerovePomery, N.PocetVozidel, N.MistoNehody, N.DruhKomunikace,
                      N.CisloKomunikace})
        V << int(i);
    // The float is widened to double for the list; narrowing it again in Read gives back the same
    // number.
    V << double(N.KilometrNehody) << int(N.DruhKrizKomunikace);
    Add(V, N.Vozidlo);
    AddHistory(V, N.History);
}

void Read(TValueReader& R, TNehodaPolRec& N)
{
    R.Idt(N.Idt);
    for (int32_t* i : {&N.Red1, &N.Red2, &N.StreetLap.Crossing1, &N.StreetLap.Crossing2, &N.Street, &N.District,
                       &N.Cadaster})
        *i = R.Int();
    N.GrfObj = R.Bool();
    N.Id = NehodaId(R.Text());
    N.Cas = R.Double();
    // The cast does not check the value against the members; CasPresnostText answers one outside
    // them with the empty text.
    N.CasPresnost = tCasPresnost(R.UInt());
    N.Lokalita = int16_t(R.Int());
    N.KodObce = R.Int();
    for (int16_t* i : {&N.DruhNehody, &N.DruhSrazky, &N.DruhPrekazky, &N.Charakter, &N.Zavineni, &N.Alkohol,
                       &N.HlavniPriciny, &N.Usmrceno, &N.TezceZraneno, &N.LehceZraneno})
        *i = int16_t(R.Int());
    N.CelkovaSkoda = R.Int();
    for (int16_t* i : {&N.DruhPovrchu, &N.StavPovrchu, &N.StavKomunikace, &N.PovetrnostniPodminky, &N.Viditelnost,
                       &N.RozhledovePomery, &N.DeleniKomunikace, &N.SituovaniNehody, &N.RizeniProvozu,
                       &N.MistniUprava, &N.SpecifickaMista, &N.SmerovePomery, &N.PocetVozidel, &N.MistoNehody,
                       &N.DruhKomunikace, &N.CisloKomunikace})
        *i = int16_t(R.Int());
    N.KilometrNehody = float(R.Double());
    N.DruhKrizKomunikace = int16_t(R.Int());
    // The vehicle items lie between the accident's own items and the history, so this call cannot
    // be moved to the end.
    Read(R, N.Vozidlo);
    R.History(N.History);
}

// Eleven values: six of its own, then the five personal items.
void Add(QVariantList& V, const TChodciNeh& C)
{
    V << NehodaId(C.Id) << uint(C.Id_Chod) << int(C.KategorieChod) << int(C.StavChodce) << int(C.ChovaniChodce)
      << int(C.SituaceNeh);
    Add(V, C.Osoba);
}

void Read(TValueReader& R, TChodciNeh& C)
{
    C.Id = NehodaId(R.Text());
    C.Id_Chod = uint8_t(R.UInt());
    for (int16_t* i : {&C.KategorieChod, &C.StavChodce, &C.ChovaniChodce, &C.SituaceNeh})
        *i = int16_t(R.Int());
    Read(R, C.Osoba);
}

// Fifteen values: the code, the vehicle number and the thirteen vehicle items.
void Add(QVariantList& V, const TVozidloNeh& Z)
{
    V << NehodaId(Z.Id) << uint(Z.ID_Vozidla);
    Add(V, Z.DataVozidlo);
}

void Read(TValueReader& R, TVozidloNeh& Z)
{
    Z.Id = NehodaId(R.Text());
    Z.ID_Vozidla = uint8_t(R.UInt());
    Read(R, Z.DataVozidlo);
}

// Ten values: five that place the person, then the five personal items.
void Add(QVariantList& V, const TNasledkyNeh& N)
{
    V << NehodaId(N.Id) << uint(N.ID_Vozidla) << uint(N.ID_Nasl) << int(N.OznacOsoby) << int(N.BlizsiOznacOsoby);
    Add(V, N.Osoba);
}

void Read(TValueReader& R, TNasledkyNeh& N)
{
    N.Id = NehodaId(R.Text());
    N.ID_Vozidla = uint8_t(R.UInt());
    N.ID_Nasl = uint8_t(R.UInt());
    N.OznacOsoby = int16_t(R.Int());
    N.BlizsiOznacOsoby = int16_t(R.Int());
    Read(R, N.Osoba);
}

void Add(QVariantList& V, const TVozNaslNeh& G)
{
    Add(V, G.Voz);
    // All five places are written, unused ones with whatever their structs hold, so a vehicle
    // takes 15 + 5 * 10 = 65 values however many persons it had.
    for (const TNasledkyNeh& n : G.Nasl)
        Add(V, n);
}

void Read(TValueReader& R, TVozNaslNeh& G)
{
    Read(R, G.Voz);
    for (TNasledkyNeh& n : G.Nasl)
        Read(R, n);
}

// The total is 71 + 3 * 11 + 3 * 65 = 299 values, one for each field of GetFieldDef.
void Add(QVariantList& V, const TSpojNehodaPolRec& S)
{
    Add(V, S.NehodaZakl);
    for (const TChodciNeh& c : S.Chod)
        Add(V, c);
    for (const TVozNaslNeh& g : S.Voz_Nasl)
        Add(V, g);
}

void Read(TValueReader& R, TSpojNehodaPolRec& S)
{
    Read(R, S.NehodaZakl);
    for (TChodciNeh& c : S.Chod)
        Read(R, c);
    for (TVozNaslNeh& g : S.Voz_Nasl)
        Read(R, g);
}

// The total is 71 for the accident, 10 for section, cause and date parts, 3 * 6 for pedestrians
// and 3 * (3 + 4 * 6) for vehicles, together 180 as in AnalFields.
void Add(QVariantList& V, const TAnalNehodaPolRec& A)
{
    Add(V, A.NehodaZakl);
    V << A.Usek.Ulice << A.Usek.Zacatek << A.Usek.Konec << A.Usek.Delka << A.Usek.Intenzita << uint(A.PricinaNeh)
      << A.DatumNeh << A.CasNeh << uint(A.DenNeh) << uint(A.MesicNeh);
    for (const tChodNehAnal& c : A.ChodciNeh)
        V << int(c.ChodKat) << int(c.ChodPohl) << uint(c.ChodVek) << uint(c.RokNarozeni) << int(c.Nasledky)
          << uint(c.StavChod);
    for (const tVozNehAnal& v : A.VozNeh) {
        V << int(v.DruhVozidla) << v.SkodaNaVozidle << uint(v.Ucastnik);
        // The age stands after the consequences here, but before the year of birth for a
        // pedestrian above; the two groups of six cannot share one routine.
        for (const tOsobaNehAnal& o : v.OsobyVoz)
            V << int(o.OznacOsoby) << int(o.Pohlavi) << uint(o.RokNarozeni) << int(o.Nasledky) << uint(o.OsobaVek)
              << uint(o.StavOsoby);
    }
}

void Read(TValueReader& R, TAnalNehodaPolRec& A)
{
    Read(R, A.NehodaZakl);
    A.Usek.Ulice = R.Text();
    A.Usek.Zacatek = R.Text();
    A.Usek.Konec = R.Text();
    A.Usek.Delka = R.Int();
    A.Usek.Intenzita = R.Int();
    A.PricinaNeh = tPricinaNeh(R.UInt());
    A.DatumNeh = R.Double();
    A.CasNeh = R.Double();
    A.DenNeh = tDenTydne(R.UInt());
    A.MesicNeh = tMesic(R.UInt());
    for (tChodNehAnal& c : A.ChodciNeh) {
        c.ChodKat = int16_t(R.Int());
        c.ChodPohl = int16_t(R.Int());
        c.ChodVek = uint8_t(R.UInt());
        c.RokNarozeni = uint16_t(R.UInt());
        c.Nasledky = int16_t(R.Int());
        c.StavChod = tStavOsoby(R.UInt());
    }
    for (tVozNehAnal& v : A.VozNeh) {
        v.DruhVozidla = int16_t(R.Int());
        v.SkodaNaVozidle = R.Int();
        v.Ucastnik = tUcastnik(R.UInt());
        for (tOsobaNehAnal& o : v.OsobyVoz) {
            o.OznacOsoby = int16_t(R.Int());
            o.Pohlavi = int16_t(R.Int());
            o.RokNarozeni = uint16_t(R.UInt());
            o.Nasledky = int16_t(R.Int());
            o.OsobaVek = uint8_t(R.UInt());
            o.StavOsoby = tStavOsoby(R.UInt());
        }
    }
}

// Add is looked up among the overloads declared above this point, since those in the unnamed
// namespace are not found through the argument's type. An overload for a new row type therefore
// has to stand before the template.
template <class T>
QVariantList ValuesOf(const T& Rec)
{
    QVariantList v;
    Add(v, Rec);
    return v;
}

template <class T>
bool SetValuesOf(const QVariantList& V, T& Rec)
{
    // The fields are assigned while reading and completeness is asked only afterwards, so on false
    // Rec has already been overwritten and its old content is lost.
    TValueReader r(V);
    Read(r, Rec);
    return r.Complete();
}

// ---- the joined definitions ----

using TRenames = std::initializer_list<std::pair<const char*, const char*>>;

// The definitions of a detail table as the joined row numbers them: a name
// renamed where the accident's own name would clash, then the digits; a
// field's caption gets a blank and the digits.
template <class T>
QList<T> Numbered(QList<T> Defs, TRenames Renames, const QString& Digits)
{
    // Defs is the function's own copy, so the caller can number the same list again with other
    // digits.
    for (T& d : Defs) {
        for (const auto& r : Renames)
            if (d.Name == QLatin1String(r.first)) {
                // Without the new name, a field "Id" of pedestrian 1 and one of vehicle 1 would
                // both become "Id1". With it they are "Id_Neh_Chod1" and "Id_Neh_Voz1".
                d.Name = QString::fromUtf8(r.second);
                break;
            }
        d.Name += Digits;
        // Compiled for fields only; columns and other definitions get the digits in the name
        // alone.
        if constexpr (std::is_same_v<T, TidaField>)
            d.Caption += u' ' + Digits;
    }
    return Defs;
}

// Appends the numbered details behind the accident's definitions, for fields or columns depending
// on Detail. The nesting of the loops must stay that of Add for TSpojNehodaPolRec, each vehicle
// followed directly by its persons, or definitions and values no longer line up.
template <class T>
QList<T> Joined(QList<T> Defs, QList<T> (*Detail)(tSouboryPol))
{
    const QList<T> chodci = Detail(spChodci), vozidla = Detail(spVozidla), nasledky = Detail(spNasledky);
    for (int i = 1; i <= cSpojChodci; ++i)
        Defs << Numbered(chodci, {{"Id", "Id_Neh_Chod"}}, QString::number(i));
    // A person gets the digits of vehicle and person: the third in vehicle 2 has "23", so "Id"
    // becomes "Id_Neh_Nasl23". Two digits are unambiguous only while both counts stay below ten; 1
    // with 11 and 11 with 1 would both give "111".
    for (int i = 1; i <= cSpojVozidla; ++i) {
        Defs << Numbered(vozidla, {{"Id", "Id_Neh_Voz"}}, QString::number(i));
        for (int j = 1; j <= cSpojNasledkyVozidla; ++j)
            Defs << Numbered(nasledky, {{"Id", "Id_Neh_Nasl"}, {"Id_Vozidla", "Id_Vozidla_Nasl"}},
                             QString::number(i) + QString::number(j));
    }
    return Defs;
}

} // namespace

// The tests run from the gravest injury down and the first positive count decides: 0, 2, 1 gives
// 2.
int TNehodaPolRec::GetRozsahZraneni(int16_t Usmrceno, int16_t TezceZraneno, int16_t LehceZraneno)
{
    if (Usmrceno > 0)
        return 1;
    if (TezceZraneno > 0)
        return 2;
    if (LehceZraneno > 0)
        return 3;
    // No count is positive here, so this separates all zeros from a negative one. A negative count
    // beside a positive one has no effect: -1, 0, 3 gives 3.
    if (Usmrceno == 0 && TezceZraneno == 0 && LehceZraneno == 0)
        return 4;
    return 0;
}

QVariantList TNehodaPolRec::Values() const
{
    return ValuesOf(*this);
}

bool TNehodaPolRec::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

QVariantList TChodciNeh::Values() const
{
    return ValuesOf(*this);
}

bool TChodciNeh::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

QVariantList TVozidloNeh::Values() const
{
    return ValuesOf(*this);
}

bool TVozidloNeh::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

QVariantList TNasledkyNeh::Values() const
{
    return ValuesOf(*this);
}

bool TNasledkyNeh::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

QVariantList TSpojNehodaPolRec::Values() const
{
    return ValuesOf(*this);
}

bool TSpojNehodaPolRec::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

QVariantList TAnalNehodaPolRec::Values() const
{
    return ValuesOf(*this);
}

bool TAnalNehodaPolRec::SetValues(const QVariantList& V)
{
    return SetValuesOf(V, *this);
}

TidaFields TSpojNehodaPolRec::GetFieldDef()
{
    return Joined(tNehodaPolDef::Fields(), SouborPolFieldDef);
}

// The accident's fields come first in the joined row and keep their names, so its indexes fit
// unchanged.
TidaIndices TSpojNehodaPolRec::GetIndexDef()
{
    return tNehodaPolDef::Indices();
}

TWizardFields TSpojNehodaPolRec::GetWizardDef()
{
    // The columns are hidden in this local list before the details are joined, which leaves the
    // accident browser's own definitions and the detail columns as they are.
    TWizardFields accident = tNehodaPolDef::Wizards();
    for (TWizardField& w : accident)
        for (const char* name : {"Position", "Select", "Lock", "Documents"})
            if (w.Name == QLatin1String(name))
                w.Visible = wvNever;
    return Joined(accident, SouborPolWizardDef);
}
