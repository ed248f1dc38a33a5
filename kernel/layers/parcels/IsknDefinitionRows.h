#pragma once
// How the cadastre's table definitions are written down: a table is a list of
// field, index and browser-column rows, and the database layer's lists are
// made from those rows by one set of routines (MakeFields, MakeIndexes,
// MakeColumns). The fields that many tables share, under the same name,
// type and caption, are written once here; a table gives only what is its
// own. Internal to the cadastre tables.
#include "kernel/base/IdaDefs.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace iskn {

struct TFieldRow
{
    const char* Name;
    TidaFieldType Type;
    uint16_t Size;
    TidaFieldMode Mode;
    const char* Caption;
    // A field only the long lists (format version 280 on) hold.
    bool Long = false;
};

enum : uint8_t { ixPrimary = 1, ixUnique = 2, ixCase = 0x80 };

struct TIndexRow
{
    const char* Name;
    const char* Definition;
    const char* Caption;
    uint8_t Flags;
};

// A predefined browser column; what is not given is the neutral default.
struct TColumnRow
{
    const char* Name;
    TWizardVisible Visible;
    int Width = 0;
    TWizardAlignment Alignment = waDefault;
    TWizardDataType DataType = wtUnchanged;
    const char* Index = "";
    bool DefaultIndex = false;
    TAgregationType Agregation = agList;
    int Position = 0;
    bool ReadOnly = false;
};

using TFieldRows = std::vector<TFieldRow>;
using TIndexRows = std::vector<TIndexRow>;
using TColumnRows = std::vector<TColumnRow>;

// The rows of Parts one after another.
template <typename Rows>
Rows CatRows(std::initializer_list<Rows> Parts)
{
    Rows rows;
    for (const Rows& p : Parts)
        rows.insert(rows.end(), p.begin(), p.end());
    return rows;
}
inline TFieldRows Cat(std::initializer_list<TFieldRows> Parts) { return CatRows(Parts); }
inline TColumnRows Cat(std::initializer_list<TColumnRows> Parts) { return CatRows(Parts); }

// ---- rows -------------------------------------------------------------------

// A stored field of a fixed size.
constexpr TFieldRow Field(const char* Name, TidaFieldType Type, const char* Caption)
{
    return {Name, Type, 0, fmData, Caption};
}
// A stored text of Size characters.
constexpr TFieldRow Text(const char* Name, uint16_t Size, const char* Caption)
{
    return {Name, idaAnsiString, Size, fmData, Caption};
}
// A stored identifier of a register record, or a reference to one.
constexpr TFieldRow Ref(const char* Name, const char* Caption) { return Text(Name, 30, Caption); }
// A field the program calculates.
constexpr TFieldRow Calc(const char* Name, TidaFieldType Type, const char* Caption, uint16_t Size = 0)
{
    return {Name, Type, Size, fmCalculated, Caption};
}
constexpr TFieldRow LongOnly(TFieldRow Row)
{
    Row.Long = true;
    return Row;
}

// An index over the field of its own name.
constexpr TIndexRow By(const char* Name, const char* Caption, uint8_t Flags = 0)
{
    return {Name, Name, Caption, Flags};
}
// The primary unique index over the field of its own name.
constexpr TIndexRow Key(const char* Name, const char* Caption) { return By(Name, Caption, ixPrimary | ixUnique); }

constexpr TColumnRow Column(const char* Name, TWizardVisible Visible) { return {.Name = Name, .Visible = Visible}; }
constexpr TColumnRow Hide(const char* Name) { return Column(Name, wvHide); }
constexpr TColumnRow Never(const char* Name) { return Column(Name, wvNever); }
constexpr TColumnRow Centered(const char* Name, TWizardVisible Visible = wvShow)
{
    return {.Name = Name, .Visible = Visible, .Alignment = waCenter};
}
constexpr TColumnRow Left(const char* Name, TWizardVisible Visible, int Width, const char* Index = "")
{
    return {.Name = Name, .Visible = Visible, .Width = Width, .Alignment = waLeftJustify, .Index = Index};
}

// ---- the fields many tables share -------------------------------------------

// The history of a register record: its identifier, data state, dates of
// creation and end, context flag and the proceedings that created and ended
// it.
inline constexpr TFieldRow IdField = Ref("ID", "Unikátní ID");
inline constexpr TFieldRow StavDat = Field("STAV_DAT", idaByte, "Stav aktuálnosti");
inline constexpr TFieldRow DatumVzniku = Field("DATUM_VZNIKU", idaDateTime, "Datum vzniku");
inline constexpr TFieldRow DatumZaniku = Field("DATUM_ZANIKU", idaDateTime, "Datum zániku");
inline constexpr TFieldRow PriznakKontextu = Field("PRIZNAK_KONTEXTU", idaByte, "Příznak kontextu");
inline constexpr TFieldRow RizeniIdVzniku = Ref("RIZENI_ID_VZNIKU", "Číslo řízení");
inline constexpr TFieldRow RizeniIdZaniku = Ref("RIZENI_ID_ZANIKU", "Číslo řízení");

// The number of a parcel.
inline constexpr TFieldRow KatuzeKod = Field("KATUZE_KOD", idaWord32, "Kód katastru");
inline constexpr TFieldRow KatuzeName = Text("KATUZE_NAME", 48, "Název katastru");
inline constexpr TFieldRow DruhCislovaniPar = Field("DRUH_CISLOVANI_PAR", idaByte, "Druh číslování");
inline constexpr TFieldRow KmenoveCisloPar = Field("KMENOVE_CISLO_PAR", idaInt32, "Kmen par.čísla");
inline constexpr TFieldRow PoddeleniCislaPar = Field("PODDELENI_CISLA_PAR", idaWord16, "Poddělení par.čísla");
inline constexpr TFieldRow DilParcely = Field("DIL_PARCELY", idaByte, "Díl par.čísla");
inline constexpr const char* ParNumberKey =
    "KATUZE_KOD;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY;DRUH_CISLOVANI_PAR";
inline constexpr const char* ParNameKey = "KATUZE_NAME;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY";

// A parcel's data that the deeds tables repeat.
inline constexpr TFieldRow VymeraParcely = Field("VYMERA_PARCELY", idaInt32, "Výměra [m2]");
inline constexpr TFieldRow DrupozKod = Field("DRUPOZ_KOD", idaByte, "Kód druhu pozemku");
inline constexpr TFieldRow DrupozName = Calc("DRUPOZ_NAME", idaAnsiString, "Druh pozemku");
inline constexpr TFieldRow IdBlock = Field("ID_BLOCK", idaWord32, "ID bloku gr.popisu");
inline constexpr TFieldRow Vlastnik = Calc("VLASTNIK", idaAnsiString, "Vlastník parcely", 3000);
inline constexpr TFieldRow TypravKod = Text("TYPRAV_KOD", 4, "Typ právního vztahu");
inline constexpr TFieldRow PopisPravnihoVztahu = Field("POPIS_PRAVNIHO_VZTAHU", idaAnsiText, "Popis právního vztahu");

// ---- the database layer's forms ------------------------------------------------

TidaField MakeField(const TFieldRow& r);
TidaIndex MakeIndex(const TIndexRow& r);
TWizardField MakeColumn(const TColumnRow& r);
TidaFields MakeFields(std::span<const TFieldRow> Rows);
TidaIndices MakeIndexes(std::span<const TIndexRow> Rows);
TWizardFields MakeColumns(std::span<const TColumnRow> Rows);
inline TidaFields MakeFields(std::initializer_list<TFieldRow> Rows) { return MakeFields({Rows.begin(), Rows.size()}); }
inline TidaIndices MakeIndexes(std::initializer_list<TIndexRow> Rows)
{
    return MakeIndexes({Rows.begin(), Rows.size()});
}
inline TWizardFields MakeColumns(std::initializer_list<TColumnRow> Rows)
{
    return MakeColumns({Rows.begin(), Rows.size()});
}

// ---- the blocks ------------------------------------------------------------------

struct TBlockDef
{
    const char* Table;
    const char* Caption;
    TFieldRows Fields; // the whole list, the leading history included
    TIndexRows Indexes;
    TColumnRows Columns = {};
};

// The blocks from btKATUZE to btRJPV.
std::span<const TBlockDef> BlockDefs();

} // namespace iskn
