#pragma once
// How the constant definitions of the cadastre blocks are written down (one
// row per field, index and browser column, in the blocks' order) and the
// table of blocks that IsknTables.cpp turns into the database layer's lists.
// Internal to the cadastre tables.
#include "kernel/base/IdaDefs.h"

#include <cstdint>
#include <span>

namespace iskn {

// A field only the long lists (format version 280 on) hold.
constexpr bool LongOnly = true;

struct TFieldRow
{
    const char* Name;
    TidaFieldType Type;
    uint16_t Size;
    TidaFieldMode Mode;
    const char* Caption;
    bool Long = false;
};

enum : uint8_t { ixPrimary = 1, ixUnique = 2 };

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

// The leading fields most blocks share: H7 is the history of a register
// record with its ID, H6 the same without ID.
enum THeader : uint8_t { hdNone, hdH7, hdH6 };

struct TBlockDef
{
    const char* Table;
    const char* Caption;
    THeader Header;
    std::span<const TFieldRow> Fields;
    std::span<const TIndexRow> Indexes;
    std::span<const TColumnRow> Columns;
};

// The database layer's forms of a row.
TidaField MakeField(const TFieldRow& r);
TWizardField MakeColumn(const TColumnRow& r);

// The blocks from btKATUZE to btRJPV.
std::span<const TBlockDef> BlockDefs();
// The seven leading fields of H7 (H6 is the same without the first).
std::span<const TFieldRow> HistoryRows();

} // namespace iskn
