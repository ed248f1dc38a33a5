// The display configuration of a graphic file: creation, the switches of
// windows, kinds and levels, the orders and sequences, the enabled kinds and
// the binding to the file's level definition. Storing and the pages live in
// GrfFileCfgStore.cpp and GrfFileCfgPages.cpp.
#include "kernel/grffiles/GrfFileCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// The definition kind of a file's level table.
constexpr uint8_t LevelsDefKind = 128;

// One flag per window, all on. The constructor and Update start every switch that nobody has set
// yet from this value.
constexpr TWindowCheck AllWindows{true, true, true, true};

// Kinds count from 1 while FCfg.Kinds is indexed from 0, so this test has to come before each
// Kinds[Kind - 1]; kind 0 would otherwise index -1.
bool ValidKind(uint8_t Kind) { return Kind >= 1 && Kind <= GrfKindCount; }

// The part of Name before its last "\"; empty when it has none.
QString ParentPath(const QString& Name)
{
    // "A\B\C" gives "A\B", and "A" gives an empty string, which Update passes on as the parent
    // path of a top-level entry.
    const qsizetype i = Name.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : Name.left(i);
}

// Moves the node Number to the front of its siblings: looked for among
// Node's children first (the last match wins), then inside every group
// child in turn. False when the tree has no such node.
bool MoveToFront(TLevelsTree& Node, int32_t Number)
{
    for (qsizetype i = Node.Items.size() - 1; i >= 0; --i)
        if (Node.Items[i].Number == Number) {
            // The other siblings keep their relative order and only shift back by one. A node
            // never leaves its parent, so a reordering cannot take a level out of its group.
            Node.Items.move(i, 0);
            return true;
        }
    // Only ids from GrfGroupIdBase up are groups, so levels are not descended into.
    for (TLevelsTree& child : Node.Items)
        if (child.Number >= GrfGroupIdBase && MoveToFront(child, Number))
            return true;
    return false;
}

void WalkTree(const TLevelsTree& Node, TIntegerDynArray& Order)
{
    for (const TLevelsTree& child : Node.Items) {
        // The group's own id is written before its contents, so a flattened order still shows
        // which group comes first, and SetLevelOrder can read it back and restore the same
        // arrangement.
        Order.append(child.Number);
        if (child.Number >= GrfGroupIdBase)
            WalkTree(child, Order);
    }
}

} // namespace

IGrfFileCfgPtr CreateGrfFileCfg(TLayerType LayerType, const QString& DatabaseName, const QString& TableName,
                                const QString& Password, const QString& StyleDatabaseName,
                                const QString& StyleTableName, const QString& StylePassword)
{
    return TGrfFileCfg::Create(LayerType, DatabaseName, TableName, Password, StyleDatabaseName, StyleTableName,
                               StylePassword);
}

std::shared_ptr<TGrfFileCfg> TGrfFileCfg::Create(TLayerType LayerType, const QString& DatabaseName,
                                                 const QString& TableName, const QString& Password,
                                                 const QString& StyleDatabaseName, const QString& StyleTableName,
                                                 const QString& StylePassword)
{
    return std::make_shared<TGrfFileCfg>(LayerType, DatabaseName, TableName, Password, StyleDatabaseName,
                                         StyleTableName, StylePassword);
}

TTextCfg TGrfFileCfg::DefaultLabelCfg()
{
    TTextCfg t;
    t.FontName = QStringLiteral("Arial");
    t.Height = {2, muDynamic};
    t.Justification = {jhCenter, jvTop};
    t.Rotation = srNonZeroAngle;
    t.Color = 0;
    t.Opacity = 255;
    return t;
}

TTextCfg TGrfFileCfg::DefaultStationingCfg()
{
    TTextCfg t;
    t.FontName = QStringLiteral("Arial");
    t.Height = {5, muMeter};
    t.Justification = {jhLeft, jvCenter};
    t.Rotation = srObject;
    t.Color = 9;
    t.Opacity = 255;
    return t;
}

TGrfObjectCfg TGrfFileCfg::DefaultObjectCfg()
{
    TGrfObjectCfg c;
    c.LabelCfg = DefaultLabelCfg();
    // The single style below is filled in completely but switched off, so turning Use on later
    // finds usable values.
    c.Monostyle.Use = false;
    TOwnAttribs& a = c.Monostyle.OwnAttribs;
    a.UseOutlineWidth = a.UseOutlineColor = a.UseOutlineOpacity = a.UseFillingColor = a.UseFillingOpacity = true;
    a.OutlineWidth = {1, muPixel};
    a.OutlineColor = 8;
    a.OutlineOpacity = 128;
    a.FillingColor = 8;
    a.FillingOpacity = 51;
    a.TextAdaptation = taOutline;
    c.PointZoom = c.LineZoom = c.HatchZoom = 1;
    c.SymbolRotation = srObject;
    c.LabelMode = lmObject;
    c.LabelDisplayMode = ldmCfg;
    c.LineLabel = llDefault;
    c.LineLabelStep = 1000;
    c.LineDirectionArrowStep = 100;
    c.LineDirectionArrowSize = {2, muDynamic};
    c.LineStationingDist = 100;
    c.LineStationingDisplay = DefaultStationingCfg();
    c.ShowUnknownPointDef = true;
    return c;
}

TGrfVerticesCfgRec TGrfFileCfg::DefaultVertices()
{
    TGrfVerticesCfgRec v;
    // The vertices start switched off in all windows, unlike the other window switches, which the
    // constructor sets to AllWindows.
    v.Draw = {};
    v.ScaleRange = {0, 500};
    v.Symbol = ptFullCircle;
    v.Size = ps3;
    v.Color = 14;
    v.Opacity = 255;
    return v;
}

TGrfFileCfg::TGrfFileCfg(TLayerType LayerType, const QString& DatabaseName, const QString& TableName,
                         const QString& Password, const QString& StyleDatabaseName, const QString& StyleTableName,
                         const QString& StylePassword)
    : FLayerType(LayerType),
      FTable(TIdaFullName::Make(DatabaseName, TableName, Password)),
      FStyle(TIdaFullName::Make(StyleDatabaseName, StyleTableName, StylePassword)),
      FObjectCfg(DefaultObjectCfg()),
      FVertices(DefaultVertices())
{
    FLabelCfg = TObjTextCfg::Create(FObjectCfg.LabelCfg, LayerType, {}, TableName);
    // The settings are read back so that FObjectCfg holds what the text object reports rather than
    // the value handed to it. FObjectCfg is already filled by the initializer list at this point.
    FObjectCfg.LabelCfg = FLabelCfg->GetDisplay();
    FStatCfg = TObjTextCfg::Create(FObjectCfg.LineStationingDisplay, LayerType, {}, TableName);
    FObjectCfg.LineStationingDisplay = FStatCfg->GetDisplay();

    FCfg.ScaleRange = {0, 0};
    FCfg.LabelScaleRange = {0, 10000};
    FCfg.Draw = FCfg.Ident = FCfg.LabelDraw = AllWindows;
    for (TGrfKindCfgRec& k : FCfg.Kinds)
        k.Draw = k.Ident = AllWindows;
    // Only a starting value: GetActiveKind replaces it when the active level does not allow kind
    // 1.
    FCfg.ActiveKind = 1;
    FCfg.Spread.Point = {5, 5};
    FCfg.Spread.Text = {50, 50};
    FCfg.Spread.LineStyle = {2.5, 5};
    FCfg.ReadingOrder = roLevel;
    FCfg.AcceptExpiried = false;
}

// ---- windows ------------------------------------------------------------------

namespace {

bool GetCheck(const TWindowCheck& Check, TWinID WinID)
{
    int i = 0;
    // An unknown window reads as off, and the index is used only after WinIDIndex has accepted the
    // window.
    return WinIDIndex(WinID, i) && Check[i];
}

void SetCheck(TWindowCheck& Check, TWinID WinID, bool Value)
{
    int i = 0;
    if (WinIDIndex(WinID, i))
        Check[i] = Value;
}

} // namespace

bool TGrfFileCfg::GetDraw(TWinID WinID) const { return GetCheck(FCfg.Draw, WinID); }
bool TGrfFileCfg::GetIdent(TWinID WinID) const { return GetCheck(FCfg.Ident, WinID); }
void TGrfFileCfg::SetDraw(TWinID WinID, bool Value) { SetCheck(FCfg.Draw, WinID, Value); }
void TGrfFileCfg::SetIdent(TWinID WinID, bool Value) { SetCheck(FCfg.Ident, WinID, Value); }
bool TGrfFileCfg::GetLabelDraw(TWinID WinID) const { return GetCheck(FCfg.LabelDraw, WinID); }
void TGrfFileCfg::SetLabelDraw(TWinID WinID, bool Value) { SetCheck(FCfg.LabelDraw, WinID, Value); }
bool TGrfFileCfg::GetVerticesDraw(TWinID WinID) const { return GetCheck(FVertices.Draw, WinID); }
void TGrfFileCfg::SetVerticesDraw(TWinID WinID, bool Value) { SetCheck(FVertices.Draw, WinID, Value); }

void TGrfFileCfg::SetObjectCfg(const TGrfObjectCfg& Value)
{
    FObjectCfg = Value;
    // FLabelCfg keeps its own copy of the label display, so it has to be set together with the
    // record.
    FLabelCfg->SetDisplay(Value.LabelCfg);
}

// ---- kinds ------------------------------------------------------------------

bool TGrfFileCfg::GetKindDraw(uint8_t Kind, TWinID WinID) const
{
    return ValidKind(Kind) && GetCheck(FCfg.Kinds[Kind - 1].Draw, WinID);
}

bool TGrfFileCfg::GetKindIdent(uint8_t Kind, TWinID WinID) const
{
    return ValidKind(Kind) && GetCheck(FCfg.Kinds[Kind - 1].Ident, WinID);
}

void TGrfFileCfg::SetKindDraw(uint8_t Kind, TWinID WinID, bool Value)
{
    if (ValidKind(Kind))
        SetCheck(FCfg.Kinds[Kind - 1].Draw, WinID, Value);
}

void TGrfFileCfg::SetKindIdent(uint8_t Kind, TWinID WinID, bool Value)
{
    if (ValidKind(Kind))
        SetCheck(FCfg.Kinds[Kind - 1].Ident, WinID, Value);
}

TGrfKinds TGrfFileCfg::GetKindOrder(TWinID WinID) const
{
    int i = 0;
    return WinIDIndex(WinID, i) ? FCfg.KindOrder[i] : TGrfKinds();
}

void TGrfFileCfg::SetKindOrder(TWinID WinID, const TGrfKinds& Order)
{
    int i = 0;
    if (!WinIDIndex(WinID, i))
        return;
    // Working on a copy lets Update pass the stored order itself as Order. Missing kinds are
    // appended in the default sequence, so a kind can be moved but not lost. Duplicates and
    // invalid kinds in Order stay in the stored list; GetKindSequence filters them out.
    TGrfKinds order = Order;
    for (uint8_t kind : GrfDefaultKindOrder)
        if (!order.contains(kind))
            order.append(kind);
    FCfg.KindOrder[i] = order;
}

TGrfKinds TGrfFileCfg::GetKindSequence(TGrfSequenceType SequenceType, TWinID WinID) const
{
    int w = 0;
    if (!WinIDIndex(WinID, w))
        return {};
    TGrfKinds result;
    for (uint8_t kind : FCfg.KindOrder[w]) {
        if (!ValidKind(kind) || result.contains(kind))
            continue;
        const TGrfKindCfgRec& k = FCfg.Kinds[kind - 1];
        // Only the kind's own switch for this window counts here; the general GetDraw and GetIdent
        // switches are not consulted.
        if ((SequenceType == stDraw ? k.Draw : k.Ident)[w])
            result.append(kind);
    }
    // Identification runs against the drawing order: the kind that is last when drawing is the
    // first to be identified.
    if (SequenceType == stIdent)
        std::reverse(result.begin(), result.end());
    return result;
}

// ---- levels ------------------------------------------------------------------

int TGrfFileCfg::LevelIndex(int32_t Id) const
{
    // The binary search needs Levels sorted by Id in ascending order. Update is what establishes
    // that order, so anything that inserts entries must keep it.
    const auto& levels = FCfg.Levels;
    const auto it = std::lower_bound(levels.cbegin(), levels.cend(), Id,
                                     [](const TGrfLevelGroupeCfgRec& r, int32_t v) { return r.Id < v; });
    // lower_bound gives the first entry not less than Id, which may be a different one, hence the
    // comparison. With ids 2, 5 and 9, looking for 6 lands on 9 and gives -1.
    return it != levels.cend() && it->Id == Id ? int(it - levels.cbegin()) : -1;
}

bool TGrfFileCfg::GetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType) const
{
    const int i = LevelIndex(Id);
    int w = 0;
    // An unknown entry, window or type counts as switched on, the opposite of GetCheck. The answer
    // is the entry's own flag; the groups above it are handled by GetLevelCfg.
    if (i < 0 || !WinIDIndex(WinID, w) || CfgType >= GrfLevelCfgTypeCount)
        return true;
    return FCfg.Levels[i].Cfg[CfgType][w];
}

void TGrfFileCfg::SetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType, bool Value)
{
    const int i = LevelIndex(Id);
    int w = 0;
    if (i >= 0 && WinIDIndex(WinID, w) && CfgType < GrfLevelCfgTypeCount)
        FCfg.Levels[i].Cfg[CfgType][w] = Value;
}

bool TGrfFileCfg::GetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType) const
{
    // The chain of groups is walked upwards; a chain longer than the list
    // can only be a loop in damaged names, and ends there.
    int32_t id = Level;
    // A level is on only if it and every group above it are on. For level 5 in group B inside
    // group A, the flags of 5, B and A are read in turn, and the first one that is off decides.
    for (qsizetype steps = 0; steps <= FCfg.Levels.size(); ++steps) {
        const int i = LevelIndex(id);
        if (i < 0)
            return true;
        if (!GetGroupeCfg(id, WinID, CfgType))
            return false;
        const int32_t parent = FCfg.Levels[i].Parent;
        // GrfGroupIdBase itself as the parent means that the entry lies in no group.
        if (parent == GrfGroupIdBase || parent == id)
            return true;
        id = parent;
    }
    return true;
}

void TGrfFileCfg::SetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType, bool Value)
{
    // Switching on also switches on every group above, since GetLevelCfg would otherwise still
    // answer false. Switching off touches only the given entry. Opening a group this way can also
    // bring back its other levels whose own flags are on.
    int32_t id = Level;
    for (qsizetype steps = 0; steps <= FCfg.Levels.size(); ++steps) {
        const int i = LevelIndex(id);
        if (i < 0)
            return;
        SetGroupeCfg(id, WinID, CfgType, Value);
        const int32_t parent = FCfg.Levels[i].Parent;
        if (!Value || parent == GrfGroupIdBase || parent == id)
            return;
        id = parent;
    }
}

std::shared_ptr<IObjLevels> TGrfFileCfg::LevelDefinition(bool CanCreate) const
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!cache)
        return nullptr;
    // The result is null without a map or cache, and also when the cache returns nothing or an
    // object of another type, so each caller has to test it.
    return std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(FLayerType, FTable, LevelsDefKind, 0, 0, CanCreate));
}

TIntegerDynArray TGrfFileCfg::GetLevelOrder(TWinID WinID) const
{
    int w = 0;
    return WinIDIndex(WinID, w) ? FCfg.LevelOrder[w] : TIntegerDynArray();
}

void TGrfFileCfg::SetLevelOrder(TWinID WinID, const TIntegerDynArray& Order)
{
    int w = 0;
    if (!WinIDIndex(WinID, w))
        return;
    const std::shared_ptr<IObjLevels> def = LevelDefinition(false);
    if (!def) {
        FCfg.LevelOrder[w].clear();
        return;
    }
    // The order is rebuilt from the definition rather than stored as given: ids in Order that the
    // definition does not know disappear, and levels missing from Order are still included.
    TLevelsTree root;
    for (int l = 0; l < def->LevelCount(); ++l) {
        const tGrfLevelRec level = def->GetLevelRec(l);
        const QStringList parts = level.Name.split(QLatin1Char('\\'));
        TLevelsTree* node = &root;
        QString path;
        // All parts but the last are groups. "A\B\Pipe" finds or creates A, then B below it, and
        // Pipe becomes the leaf. A group without any level therefore gets no node and does not
        // appear in the order.
        for (qsizetype p = 0; p + 1 < parts.size(); ++p) {
            const QString& part = parts[p];
            // Groups are numbered by their full path, so the B in "A\B" is looked up as "A\B" and
            // not as "B".
            path = p == 0 ? part : path + QLatin1Char('\\') + part;
            auto it = std::find_if(node->Items.begin(), node->Items.end(),
                                   [&](const TLevelsTree& n) { return AnsiSameText(n.Name, part); });
            if (it == node->Items.end()) {
                node->Items.append(TLevelsTree{def->GetGroupNumber(path) + GrfGroupIdBase, part, {}});
                // Appending may move the list's storage, so the iterator is taken again
                // afterwards.
                it = node->Items.end() - 1;
            }
            node = &*it;
        }
        node->Items.append(TLevelsTree{level.Number, parts.last(), {}});
    }
    // Going backwards and moving each group to the front leaves the groups in definition order
    // ahead of the levels beside them. This is the default that Order then overrides.
    for (int g = def->GroupCount() - 1; g >= 0; --g)
        MoveToFront(root, def->GetGroupRec(g).Number + GrfGroupIdBase);
    // The same backward pass gives the ids in Order precedence. With siblings 1, 2, 3 and Order 3,
    // 1, moving 1 and then 3 to the front gives 3, 1, 2.
    for (qsizetype i = Order.size() - 1; i >= 0; --i)
        MoveToFront(root, Order[i]);
    TIntegerDynArray result;
    WalkTree(root, result);
    // Order may be the very list being replaced, as in Update, so it is overwritten only after its
    // last use.
    FCfg.LevelOrder[w] = result;
}

TWordDynArray TGrfFileCfg::GetLevelSequence(TGrfSequenceType SequenceType, TWinID WinID) const
{
    int w = 0;
    if (!WinIDIndex(WinID, w))
        return {};
    const TGrfLevelCfgType type = SequenceType == stDraw ? lcDraw : lcIdent;
    TWordDynArray result;
    // Asked on every redraw: a level is looked up once, however long the order.
    std::vector<bool> seen(65536, false);
    for (int32_t id : FCfg.LevelOrder[w]) {
        // The range test must come before seen[id], which has 65536 entries. It also keeps out ids
        // that the 16-bit result could not hold.
        if (id <= 0 || id > 65535 || seen[id])
            continue;
        seen[id] = true;
        // GetLevelCfg also takes the groups into account, so a level inside a switched-off group
        // is left out even when its own flag is on.
        if (GetLevelCfg(id, WinID, type))
            result.append(static_cast<uint16_t>(id));
    }
    if (SequenceType == stIdent)
        std::reverse(result.begin(), result.end());
    return result;
}

void TGrfFileCfg::Update()
{
    // The switches are saved by id before the list is replaced, so entries that still exist keep
    // theirs and new ones start with everything on.
    QHash<int32_t, std::array<TWindowCheck, GrfLevelCfgTypeCount>> flags;
    for (const TGrfLevelGroupeCfgRec& r : FCfg.Levels)
        flags.insert(r.Id, r.Cfg);

    const std::shared_ptr<IObjLevels> def = LevelDefinition(true);
    TGrfLevelGroupeCfg levels;
    if (def) {
        levels.reserve(def->LevelCount() + def->GroupCount());
        for (int l = 0; l < def->LevelCount(); ++l) {
            const tGrfLevelRec r = def->GetLevelRec(l);
            levels.append({r.Number, r.Name, GrfGroupIdBase, {}});
        }
        for (int g = 0; g < def->GroupCount(); ++g) {
            const tGrfLevelRec r = def->GetGroupRec(g);
            // Levels and groups are numbered separately; the offset keeps level 3 and group 3
            // apart in the one list.
            levels.append({r.Number + GrfGroupIdBase, r.Name, GrfGroupIdBase, {}});
        }
        for (TGrfLevelGroupeCfgRec& r : levels) {
            r.Parent = def->GetGroupNumber(ParentPath(r.Name)) + GrfGroupIdBase;
            r.Cfg = flags.value(r.Id, {AllWindows, AllWindows, AllWindows});
        }
        // The definition keeps each list sorted; a stable sort keeps the
        // lookups right should it ever not.
        std::stable_sort(levels.begin(), levels.end(),
                         [](const TGrfLevelGroupeCfgRec& a, const TGrfLevelGroupeCfgRec& b) { return a.Id < b.Id; });
    }
    // Without a definition the list becomes empty, and GetLevelCfg then answers true for every id.
    FCfg.Levels = levels;
    for (TWinID w = 0; w < WinIDCount; ++w) {
        // Setting each window's own order again fits it to the new definition. With a stored order
        // of 2, 1 and ungrouped levels 1, 2, 4, the result is 2, 1, 4.
        SetLevelOrder(w, FCfg.LevelOrder[w]);
        SetKindOrder(w, FCfg.KindOrder[w]);
    }
}

// ---- kinds the active level allows --------------------------------------------

namespace {

IGrfAppInterfacePtr AppInterface()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

TDroKinds AllKinds()
{
    TDroKinds kinds;
    for (uint8_t k = 1; k <= GrfKindCount; ++k)
        kinds.Include(k);
    return kinds;
}

} // namespace

bool TGrfFileCfg::UseStationing()
{
    const IGrfAppInterfacePtr app = AppInterface();
    return app && app->UseStationing();
}

TDroKinds TGrfFileCfg::GetEnableKinds() const
{
    const IGrfAppInterfacePtr app = AppInterface();
    const int index = app ? app->GetLevelIndex(FCfg.ActiveLevel) : -1;
    // Restrictions apply only when the active level is known to the application; in every other
    // case all kinds are offered.
    if (index < 0)
        return AllKinds();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // While a group is being edited, the active level's restriction is lifted.
    if (omd && omd->GetRunningMode(omEditGroup))
        return AllKinds();
    TGrfAppLevelRec rec;
    if (!app->GetLevelRec(index, rec))
        return AllKinds();
    return rec.Kinds;
}

uint8_t TGrfFileCfg::GetActiveKind()
{
    const TDroKinds kinds = GetEnableKinds();
    if (kinds.Contains(FCfg.ActiveKind))
        return FCfg.ActiveKind;
    // The lowest allowed kind takes over and is stored, so this getter can change the
    // configuration. With active kind 1 and kinds 3 and 5 allowed, it stores and returns 3, and 3
    // remains active as long as it is allowed, even if 1 becomes available again.
    for (uint8_t k = 1; k < 16; ++k)
        if (kinds.Contains(k)) {
            FCfg.ActiveKind = k;
            return k;
        }
    // If no kind is allowed, the stored one is returned unchanged, so the result is not
    // necessarily an enabled kind.
    return FCfg.ActiveKind;
}
