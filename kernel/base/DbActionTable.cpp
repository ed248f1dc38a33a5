/*
 * Keeps a description of each database action in two layers: constant rows built into the program,
 * and a live table of records filled from them on first use. Reads by name, caption or whole
 * record go to the live table, so they show whatever was last stored there, while the kernel
 * lookup converts the constant row afresh and ignores replacements. The action value itself is the
 * index in both layers. Slots from dbaApp1 up have no constant row and start as default records
 * until one is stored. A reset puts the whole live table back to that starting state.
 */
#include "kernel/base/DbActionTable.h"

#include <array>
#include <initializer_list>

namespace {

// A kernel row as constant data: kinds as a mask of bits 1 to 9, places as
// a mask of TDbActionAddType bits.
struct TKernelRow
{
    // The texts point to string literals, which last for the whole run, so a row owns nothing and
    // the table can be constexpr. Rows are filled by position, so the order of the fields here
    // must match the order of the values in KernelRows.
    const char* Name;
    const char* Caption;
    const char* ShortCut;
    TDbActionMode Mode;
    int32_t Icon;
    int32_t IconCheck;
    TDBActionCountTest CountTest;
    TDBActionLevelTest LevelTest;
    TDBActionLevelCountTest LevelCountTest;
    // Sixteen bits are enough because the highest kind, 9, takes bit 9 (value 512).
    uint16_t Kinds;
    TDbActionFileAcces FileAcces;
    uint8_t AddTo;
    // Share and Portable are neighbours of the same type: swapping them in a row still compiles,
    // so check the order when adding one.
    bool Share;
    bool Portable;
};

// Sets bit k for each kind k and leaves bit 0 unused, e.g. {2, 3, 5, 9} gives 4 + 8 + 32 + 512 =
// 556 and {8} gives 256. A kind listed twice changes nothing, since the bits are or-ed.
constexpr uint16_t kinds(std::initializer_list<int> Kinds)
{
    uint16_t m = 0;
    for (const int k : Kinds)
        m = uint16_t(m | (1u << k));
    return m;
}
// The mask with no bit set. A non-empty list of kinds 1 to 9 can't produce it, so it stays
// distinct from every real restriction.
constexpr uint16_t AnyKind = 0;

// Each place is the bit at its enumerator's own position, the layout that TDbActionAddTo::FromMask
// is given later. The mask is eight bits wide, so an enumerator above 7 would be cut to 0 here
// without a compile error.
constexpr uint8_t Menu = 1u << unsigned(TDbActionAddType::atMenu);
constexpr uint8_t Objects = 1u << unsigned(TDbActionAddType::atObjects);
constexpr uint8_t Ident = 1u << unsigned(TDbActionAddType::atIdent);
constexpr uint8_t Browser = 1u << unsigned(TDbActionAddType::atBrowser);
constexpr uint8_t Popup = 1u << unsigned(TDbActionAddType::atPopup);
constexpr uint8_t Nowhere = 0;
// The usual places of editing actions, and of actions that only read.
constexpr uint8_t Edit = Menu | Objects | Popup;
// Edit with the browser added; Everywhere adds the identification place to this in turn.
constexpr uint8_t EditBrowsed = Menu | Objects | Browser | Popup;
constexpr uint8_t Everywhere = Menu | Objects | Ident | Browser | Popup;

constexpr TDbActionMode B = damButton;
constexpr TDbActionMode Sub = damSubMenu;
constexpr TDbActionFileAcces RO = dafReadOnly;
constexpr TDbActionFileAcces RW = dafReadWrite;

// Fills index 0 so that dbaNone has a row and every other action can index the array without an
// offset.
constexpr TKernelRow Empty{"", "", "", B, 0, 0, dacNone, dalNone, dalcNone, AnyKind, RO, Nowhere, false, false};

// A row belongs to an action only by its position, so the rows must follow the order of the
// TDBAction values: one inserted in the middle shifts all those after it. Too many rows fail to
// compile, but too few do not; the tail would then hold null texts and zeros.
constexpr std::array<TKernelRow, dbaApp1> KernelRows = {{
    Empty, // dbaNone
    {"A_Create", "Tvorba objektu", "Ctrl+O", B, 43, 281, dacNone, dalActive, dalcNone, AnyKind, RW, Edit, false,
     false},
    {"A_AutoCreate", "Automatická tvorba", "", B, 340, 477, dacMaxOne, dalAll, dalcNone, kinds({2, 3, 5, 9}), RW,
     Edit, false, false},
    {"A_PresetCreate", "Přednastavená tvorba", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RW, Nowhere, false,
     false},
    {"A_CreateByStn", "Tvorba podle uliční sítě", "", B, 337, 376, dacNone, dalActive, dalcNone, AnyKind, RW, Edit,
     false, false},
    {"A_GrfDropper", "Přenos atributů", "", B, 561, 562, dacNone, dalNone, dalcNone, AnyKind, RW, Menu | Objects,
     false, false},
    {"A_GrfEdit", "Grafická editace", "Ctrl+E", B, 44, 282, dacOne, dalWork, dalcNone, AnyKind, RW, Edit, false,
     false},
    {"A_Equidistant", "Ekvidistanta", "Ctrl+Q", B, 250, 293, dacOne, dalWork, dalcNone, kinds({2, 3, 5, 9}), RW,
     Edit, false, false},
    {"A_Duplicate", "Duplikovat", "Ctrl+D", B, 80, 300, dacMore, dalWork, dalcNone, AnyKind, RW, Edit, false,
     false},
    {"A_Tran", "Transformace", "Ctrl+T", B, 56, 285, dacMore, dalWork, dalcNone, AnyKind, RW, Edit, false, false},
    {"A_Align", "Zarovnat", "Ctrl+J", B, 552, 553, dacMoreThanOne, dalWork, dalcNone, AnyKind, RW, Edit, false,
     false},
    {"A_PlaceLabel", "Editace textové popisky", "Shift+Ctrl+P", B, 151, 290, dacMore, dalWork, dalcNone,
     kinds({1, 2, 3, 5, 7, 8, 9}), RW, Edit, false, false},
    {"A_StnConnect", "Přesměrovat na jiný uliční úsek", "Shift+Ctrl+U", B, 152, 291, dacMore, dalWork, dalcNone,
     AnyKind, RW, Edit, false, false},
    {"A_AdrConnect", "Změna adresy", "Shift+Ctrl+A", B, 363, 364, dacMore, dalWork, dalcNone, AnyKind, RW, Edit,
     false, false},
    {"A_RdnConnect", "Přesměrovat na jiný silniční úsek", "Shift+Ctrl+S", B, 152, 291, dacMore, dalWork, dalcNone,
     AnyKind, RW, Edit, false, false},
    {"A_LgtConnect", "Přesměrovat na jiné světelné zařízení", "Shift+Ctrl+L", B, 492, 493, dacMore, dalWork,
     dalcNone, AnyKind, RW, Edit, false, false},
    {"A_GrfCut", "Vyjmout", "Ctrl+X", B, 77, 0, dacMore, dalWork, dalcNone, AnyKind, RW, Popup, false, false},
    {"A_GrfCopy", "Kopírovat", "Ctrl+C", B, 78, 0, dacMore, dalWork, dalcNone, AnyKind, RO, Ident | Popup, false,
     false},
    {"A_AppPaste", "Vložit", "Ctrl+V", B, 79, 0, dacNone, dalNone, dalcNone, AnyKind, RW, Popup, false, false},
    {"A_GrfPaste", "Vložit do aktivní vrstvy", "Shift+Ctrl+V", B, 79, 0, dacNone, dalActive, dalcNone, AnyKind, RW,
     Popup, false, false},
    {"A_GrfDelete", "Vymazat", "Del", B, 155, 0, dacMore, dalWork, dalcNone, AnyKind, RW, Objects | Browser | Popup,
     false, true},
    {"A_Group", "Seskupit do skupiny", "Ctrl+S", B, 270, 0, dacMore, dalActive, dalcNone, AnyKind, RW, Edit, false,
     false},
    {"A_Ungroup", "Rozpustit vybrané skupiny", "Shift+Ctrl+R", B, 271, 0, dacMore, dalWork, dalcNone, kinds({8}),
     RW, Edit, false, false},
    {"A_Convert", "Konvertovat vybrané objekty na skupiny složené z elementárních druhů", "", B, 272, 0, dacMore,
     dalWork, dalcNone, AnyKind, RW, Edit, false, false},
    {"A_Lots", "Hledání zasažených parcel", "", B, 306, 0, dacMore, dalWork, dalcNone, kinds({1, 2, 3, 4, 5, 7, 9}),
     RO, Everywhere, false, false},
    {"A_ListLots", "Seznam objektů rozpadlých podle zasažených parcel", "", B, 537, 0, dacMore, dalWork, dalcNone,
     kinds({1, 2, 3, 5, 9}), RO, Everywhere, false, false},
    {"A_Reduce", "Redukce vrcholů", "", B, 194, 0, dacMore, dalWork, dalcNone, kinds({2, 3, 8}), RW, Edit, false,
     false},
    {"A_Archive", "Archiv změn", "", B, 467, 0, dacMore, dalWork, dalcNone, AnyKind, RO, EditBrowsed, false, false},
    {"A_Info", "Informace o grafice", "", B, 40, 0, dacMore, dalNone, dalcNone, AnyKind, RO, Everywhere, true, true},
    {"A_DbShow", "Prohlížení databáze", "Shift+Ctrl+I", B, 131, 0, dacOne, dalWork, dalcNone, AnyKind, RO,
     Everywhere, true, true},
    {"A_DbHistory", "Historie databáze", "Shift+Ctrl+H", B, 269, 0, dacOne, dalWork, dalcNone, AnyKind, RO,
     Everywhere, true, false},
    {"A_DbEdit", "Editace databáze", "Shift+Ctrl+E", B, 133, 0, dacOne, dalWork, dalcNone, AnyKind, RW, EditBrowsed,
     false, true},
    {"A_ExternalDbShow", "Prohlížení externích databází", "", Sub, 305, 0, dacOne, dalWork, dalcNone, AnyKind, RO,
     Everywhere, false, false},
    {"A_DocShow", "Prohlížení dokumentace", "Shift+Ctrl+J", B, 137, 0, dacMore, dalWork, dalcNone, AnyKind, RO,
     Everywhere, true, false},
    {"A_DocEdit", "Editace dokumentace", "Shift+Ctrl+O", B, 138, 0, dacMore, dalWork, dalcNone, AnyKind, RW,
     EditBrowsed, false, false},
    {"A_Situation", "Situační detail", "Shift+Ctrl+S", B, 275, 0, dacMore, dalWork, dalcNone, AnyKind, RW, Edit,
     false, false},
    {"A_Report", "Tisková sestava", "", Sub, 42, 0, dacMore, dalWork, dalcOneLevel, AnyKind, RO, Edit, false, false},
    {"A_AppImport", "Import aplikace", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RW, Nowhere, false, false},
    {"A_GrfImport", "Import grafiky", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RW, Nowhere, false, false},
    {"A_ShpImport", "Import shapefile", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RW, Nowhere, false, false},
    {"A_DgnImport", "Import dgn", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RW, Nowhere, false, false},
    {"A_GrfExport", "Export grafiky", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RO, Nowhere, false, false},
    {"A_ShpExport", "Export shp", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RO, Nowhere, false, false},
    {"A_DgnExport", "Export dgn", "", B, 0, 0, dacNone, dalAll, dalcNone, AnyKind, RO, Nowhere, false, false},
    {"A_Lock", "Zamknout objekty", "", B, 252, 0, dacMore, dalWork, dalcNone, AnyKind, RW, EditBrowsed, false, false},
    {"A_Unlock", "Odemknout objekty", "", B, 255, 0, dacMore, dalWork, dalcNone, AnyKind, RW, EditBrowsed, false,
     false},
    {"A_ShowWCEWorking", "Prohlížení provozních událostí", "", B, 335, 0, dacOne, dalWork, dalcNone, AnyKind, RO,
     Everywhere, true, false},
    {"A_EditWCEWorking", "Editace provozních událostí", "", B, 334, 0, dacOne, dalWork, dalcNone, AnyKind, RW,
     EditBrowsed, false, false},
    {"A_ShowWCECapital", "Prohlížení kapitálových událostí", "", B, 333, 0, dacOne, dalWork, dalcNone, AnyKind, RO,
     Everywhere, true, false},
    {"A_EditWCECapital", "Editace kapitálových událostí", "", B, 332, 0, dacOne, dalWork, dalcNone, AnyKind, RW,
     EditBrowsed, false, false},
    {"A_ShowPE", "Prohlížení majetkové evidence", "", B, 574, 0, dacOne, dalWork, dalcNone, AnyKind, RO, Everywhere,
     true, false},
    {"A_EditPE", "Editace majetkové evidence", "", B, 575, 0, dacOne, dalWork, dalcNone, AnyKind, RW, EditBrowsed,
     false, false},
    {"A_ShowREM", "Prohlížení připomínek", "", B, 604, 0, dacOne, dalWork, dalcNone, AnyKind, RO, Everywhere, true,
     false},
    {"A_EditREM", "Editace připomínek", "", B, 607, 0, dacOne, dalWork, dalcNone, AnyKind, RW, EditBrowsed, false,
     false},
}};

// Turns a constant row into the record type that callers use, building new strings and sets on
// each call.
TDbActionRec FromKernelRow(const TKernelRow& Row)
{
    TDbActionRec rec;
    rec.Name = QString::fromUtf8(Row.Name);
    // Captions hold Czech letters as UTF-8 bytes, so they need this decoding, and the source has
    // to stay in UTF-8.
    rec.Caption = QString::fromUtf8(Row.Caption);
    rec.Mode = Row.Mode;
    rec.Icon = Row.Icon;
    rec.IconCheck = Row.IconCheck;
    rec.ShortCut = QString::fromUtf8(Row.ShortCut);
    rec.CountTest = Row.CountTest;
    rec.LevelTest = Row.LevelTest;
    rec.LevelCountTest = Row.LevelCountTest;
    rec.Kinds = TDroKinds::FromMask(Row.Kinds);
    // Rows have no column for this test, so every kernel action gets the same value.
    rec.KindCountTest = dakcNone;
    rec.FileAcces = Row.FileAcces;
    rec.AddTo = TDbActionAddTo::FromMask(Row.AddTo);
    rec.Share = Row.Share;
    rec.Portable = Row.Portable;
    return rec;
}

using TTable = std::array<TDbActionRec, DBActionCount>;

// Overwrites every slot, the application ones included. The table comes in as a parameter because
// the first fill runs inside the initialiser of the static in Table(), where calling Table() again
// would re-enter an unfinished initialisation.
void FillKernelRows(TTable& Table)
{
    for (unsigned i = 0; i < DBActionCount; ++i)
        Table[i] = i < KernelRows.size() ? FromKernelRow(KernelRows[i]) : TDbActionRec();
}

TTable& Table()
{
    // Built on the first call, and just once even if several threads arrive together, so it is
    // ready for code that runs during static initialisation too.
    static TTable table = [] {
        TTable t;
        FillKernelRows(t);
        return t;
    }();
    return table;
}

// A lasting object to refer to when an action is out of range. It is a default record, not the
// converted Empty row that dbaNone gets.
const TDbActionRec& EmptyRec()
{
    static const TDbActionRec empty;
    return empty;
}

} // namespace

// The reference leads into the live table, so a later set or reset changes what it shows; copy the
// record to keep it. The cast to unsigned lets one comparison reject negative values as well: -1
// becomes 4294967295.
const TDbActionRec& DbActionRec(TDBAction Action)
{
    return unsigned(Action) < DBActionCount ? Table()[Action] : EmptyRec();
}

// Replaces the whole record, so to change one field, copy the current record, alter it and store
// it back. An action out of range is ignored silently.
void SetDbActionRec(TDBAction Action, const TDbActionRec& Rec)
{
    if (unsigned(Action) < DBActionCount)
        Table()[Action] = Rec;
}

// Drops all replacements, and records stored in application slots go back to default ones. The
// slots are assigned in place, so references from DbActionRec stay valid but show the new
// contents.
void ResetDbActionTable()
{
    FillKernelRows(Table());
}

// The bound is the number of constant rows, not DBActionCount, so application actions get a
// default record even when one has been stored for them.
TDbActionRec KernelDbActionRec(TDBAction Action)
{
    return unsigned(Action) < KernelRows.size() ? FromKernelRow(KernelRows[Action]) : TDbActionRec();
}

QString DbActionName(TDBAction Action)
{
    return DbActionRec(Action).Name;
}

QString DbActionCaption(TDBAction Action)
{
    return DbActionRec(Action).Caption;
}

// Decided by the action value alone, so replacing a record does not move a group's start. A new
// action that opens a group has to be added to the cases.
bool DbActionStartsGroup(TDBAction Action)
{
    switch (Action) {
    case dbaCut:
    case dbaGroup:
    case dbaInfo:
    case dbaShowWCEWorking:
    // The first application slot, so application actions begin a group apart from the kernel ones.
    case dbaApp1:
        return true;
    default:
        return false;
    }
}
