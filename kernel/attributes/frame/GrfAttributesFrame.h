#pragma once
// TGrfAttributesFrame: the one editor of the display attributes of graphic
// objects. For a set of object kinds it shows every attribute that objects of
// those kinds carry as a two-column tree (arranged by object kind or by
// attribute, all attributes or the basic ones), merges the values of one or
// many loaded objects into it, remembers per attribute whether the objects
// agreed and whether the user changed it, and writes only the changed
// attributes back. A preview below the tree draws a sample object of the
// current kind with the agreed and changed values.
//
// The internal data keep, per object kind, the value and state of every
// attribute the kind carries, also of those the tree does not show: the tree
// is stored into them before it is rebuilt and loaded from them afterwards.
// Setting EditKinds from outside starts them afresh; only loading a group
// widens the kinds and keeps what was stored.
//
// Owners embed the frame, set the definitions' file and the kinds, load
// objects between BeginUpdate and EndUpdate, let the user edit, then call
// SaveAttrToObject per target object or SaveAttrToAttrArray and read
// ChangedKinds. Several owners route the tree's change, edited and mouse
// events through their own handlers and then call the public handlers here.
//
// Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/GrfChangeAttrs.h"

#include <QPoint>
#include <QSet>
#include <QVariant>

#include <any>
#include <array>
#include <optional>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

class IGrfObject;
class IObjDef;
class IObjPalette;
class QPainter;
class TGrfAttrEditLink;
class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QTabBar;
class TGrfPreviewFrame;

enum TGrfAttrNodeType : uint8_t { antNone, antObject, antGroup, antAttribute };
using TGrfAttrNodeTypes = TSet<TGrfAttrNodeType, 4>;
// 3 and 4 are both asChanged to the owners.
enum TGrfAttrStateInternal : uint8_t { asiDisabled, asiDifferent, asiEquivalent, asiDiffChanged, asiEqChanged };
enum TSortBy : uint8_t { sbObjKind, sbAttrKind };
using TGrfAttrTypes = TSet<TGrfAttrType, 40>;
using TGrfAttrGroups = TSet<TGrfAttrGroup, 16>;

// The record every tree node carries.
struct TGrfAttrNodeRec
{
    TGrfAttrNodeType NodeType = antNone;
    uint8_t ObjKind = 0; // 0: the node stands for all edited kinds
    TGrfAttrGroup Group = agNone;
    TGrfAttrKind AttrKind = akNone;
    QVariant Value;
    TGrfAttrStateInternal State = asiDisabled;
    // Set when an editor has just stored a value; the edited handler clears it.
    bool Edited = false;
};

struct TGrfAttrInternalRec
{
    TGrfAttrKind AttrKind = akNone;
    QVariant Value;
    TGrfAttrStateInternal State = asiDisabled;
};
using TGrfAttrInternalArray = QList<TGrfAttrInternalRec>;

// Which nodes a search finds (or an enabling touches): node type, object
// kind and group in their sets, and the attribute kind in Kinds or its type
// in Types; a non-zero numeric Value further asks for that attribute kind.
struct TGrfAttrFilterRec
{
    QVariant Value;
    TGrfAttrNodeTypes NodeTypes;
    TDroKinds ObjKinds;
    TGrfAttrGroups Groups;
    TGrfAttrKinds AttrKinds;
    TGrfAttrTypes AttrTypes;
};

// The parameters an in-place editor of the attribute tree is made with, in
// the order the editor reads them (see TGrfAttributesFrame::EditorParams).
using TGrfAttrEditParams = std::vector<std::any>;

// The public state of an internal one.
TGrfAttrState GrfAttrStateOf(TGrfAttrStateInternal State);
// The changed state of an unchanged one (1 -> 3, 2 -> 4) and back; other
// states are returned as they are.
TGrfAttrStateInternal GrfAttrStateChanged(TGrfAttrStateInternal State);
TGrfAttrStateInternal GrfAttrStateUnchanged(TGrfAttrStateInternal State);
// Whether an attribute value stays what it was: numbers by value, Booleans
// by truth, anything else by its text.
bool SameGrfAttrValue(const QVariant& A, const QVariant& B);
// Two zooms agree within 1e-16 of the smaller magnitude (at least 1e-16).
bool SameGrfZoom(double A, double B);
// The graphic lock: the object's level forbids attribute editing in the
// application's level record while the style theme active in the
// graphic-file layer exists. A locked object gives and takes description
// attributes only.
bool GrfAttrLocked(const IGrfObject& Obj);
// The largest number of decimals of dimension units 0..5 ("mm" to "km"):
// 0, 1, 2, 3, 5, 6; -1 outside.
int DimensionUnitsMaxDecimals(int Units);

class TGrfAttributesFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TGrfAttributesFrame(QWidget* Owner = nullptr);
    ~TGrfAttributesFrame() override;

    void DoOnCreate() override;

    // The captions of the definition source ("Aktivní soubor" for objects,
    // "Soubor stylů" for a style).
    static const QString ActiveFileCaption;
    static const QString StyleFileCaption;
    static const QString SubSection; // "TGrfAttributesFrame"

    // ---- components ----
    TcrTreeView* trvAttributes = nullptr;
    QMenu* pmnAttributes = nullptr;
    QMenu* mniArrangeBy = nullptr;
    QAction* mniArrangeByKind = nullptr;
    QAction* mniArrangeByAttribute = nullptr;
    QAction* mniAdvancedDisplayMode = nullptr;
    QAction* actVisibleObjectPreview = nullptr;
    QMenu* mniAngleFormat = nullptr;
    std::array<QAction*, 4> mniAngleFormatItems{};
    QSplitter* FlatSplitter = nullptr;
    QWidget* pnlObjectPreview = nullptr;
    QTabBar* tabKinds = nullptr;
    TGrfPreviewFrame* Preview = nullptr;

    // ---- the definitions' file ----
    TLayerType LayerType() const { return FLayerType; }
    void SetLayerType(TLayerType Value) { FLayerType = Value; }
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value) { FDatabaseName = Value; }
    QString TableName() const { return FTableName; }
    void SetTableName(const QString& Value) { FTableName = Value; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& Value) { FPassword = Value; }
    // Fetched from the graphic-file cache on first use and kept; null when
    // the file has none.
    std::shared_ptr<IObjPalette> ColorPalette();

    // ---- what is edited ----
    TDroKinds EditKinds() const { return FEditKinds; }
    // Rebuilds the kind tabs when the set differs, starts the internal data
    // afresh (every attribute disabled) and always rebuilds the tree.
    void SetEditKinds(const TDroKinds& Value);
    // The edited kinds with a changed attribute in the internal data.
    TDroKinds ChangedKinds() const;
    bool StyleDefinition() const { return FStyleDefinition; }
    void SetStyleDefinition(bool Value) { FStyleDefinition = Value; }
    // This frame's definition-source caption.
    QString DefinitionSourceCaption() const { return FStyleDefinition ? StyleFileCaption : ActiveFileCaption; }
    bool MultiEditing() const { return FMultiEditing; }
    void SetMultiEditing(bool Value) { FMultiEditing = Value; }
    TSortBy SortBy() const { return FSortBy; }
    bool AdvancedDisplay() const;
    int ComboSortBy() const { return FComboSortBy; }
    void SetComboSortBy(int Value) { FComboSortBy = Value; }

    // The angle-format setting shared by all frames, and the format in
    // effect (the program's for safCommon, afDeg without the registry).
    static TSettingMapAngleFormat SettingAngleFormat();
    static void SetSettingAngleFormat(TSettingMapAngleFormat Value);
    static TMapAngleFormat AngleFormat();

    // ---- operations ----
    void BeginUpdate();
    void EndUpdate();
    void LoadAttrFromObject(const std::shared_ptr<IGrfObject>& Obj);
    void SaveAttrToObject(const std::shared_ptr<IGrfObject>& Obj, bool& IsChanged);
    void LoadDefaultAttr();
    void SaveAttrToAttrArray(TObjChangeGrfAttrs& Attrs);
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void RebuildTree();
    void UpdatePreview();
    // The arrange-by items (tag 0 by kind, 1 by attribute) and the advanced
    // display switch, as clicks on them do.
    void ArrangeBy(TSortBy Value);
    void SetAdvancedDisplay(bool Value);
    // An angle-format item clicked (0 to 3).
    void AngleFormatClick(int Index);
    void SetPreviewVisible(bool Value);

    // ---- nodes ----
    TGrfAttrNodeRec* NodeRec(PVirtualNode Node) const;
    // The first node matching Filter in the whole tree (Parent null) or
    // among the children of Parent.
    PVirtualNode FindNode(const TGrfAttrFilterRec& Filter, PVirtualNode Parent = nullptr);
    // The attribute node of Kind below the object node of ObjKind (the whole
    // tree when arranged by attribute); null when there is none.
    PVirtualNode FindAttrNode(uint8_t ObjKind, TGrfAttrKind Kind);
    // Enables (Filter.Value true) or disables every matching node.
    void EnableNodes(const TGrfAttrFilterRec& Filter);
    // What an in-place editor does when it stores a value: the node takes
    // it, becomes changed, is flagged as edited, and the edited handler runs.
    void StoreEditedValue(PVirtualNode Node, const QVariant& Value);
    // Space or a click on the state icon: changed <-> unchanged.
    void ToggleNodeState(PVirtualNode Node);
    // The editor parameters of an attribute node:
    //   atColor, atOwnColor: the palette (std::shared_ptr<IObjPalette>);
    //   atStyle: the object kind whose styles are listed (uint8_t);
    //   atDefNumber: database, table, password (QString) and ComboSortBy
    //     (int), nothing without a sibling link node;
    //   atPercentAsSize: database, table (QString), password (QString, or
    //     int 0 for the frame's own file), then the sibling definition
    //     number's and unit's values (QVariant) when those nodes exist;
    //   atDecimalPlaces: the largest decimals of the sibling units (int),
    //     nothing without such a node.
    TGrfAttrEditParams EditorParams(PVirtualNode Node);
    // The internal data of a kind (1 to 9).
    const TGrfAttrInternalArray& InternalData(uint8_t Kind) const { return FInternalData[Kind]; }
    // The object the preview shows last; null when it was cleared.
    std::shared_ptr<IGrfObject> PreviewObject() const { return FPreviewObject; }
    // The in-place editor open on the tree; null when none is.
    std::shared_ptr<TGrfAttrEditLink> EditLink() const;

    // ---- display ----
    // The row heights: hatch samples need 46 pixels, every other row 22.
    static constexpr int NodeHeight = 22;
    static constexpr int HatchNodeHeight = 46;
    // The state image of the zoom locks, which have no state of their own.
    static constexpr int LockImage = 0;
    // The text of the information node.
    static QString InfoText();
    // The text of a cell; the static text of the value cell is the unit.
    QString CellText(PVirtualNode Node, int Column, TVSTTextType Type);
    // The value text of an attribute node and the unit text after it.
    QString ValueText(PVirtualNode Node);
    QString UnitText(PVirtualNode Node);
    // An unknown style, a link missing from the link table, or a definition
    // that cannot be found or has no name.
    bool ValueInRed(PVirtualNode Node);
    // The types whose value is painted instead of written.
    static bool PaintedValue(TGrfAttrType Type);
    // Sets the font and colour of a cell's text (the tree's paint-text hook).
    void PaintCellText(QPainter& Canvas, PVirtualNode Node, int Column, TVSTTextType Type);
    // Paints the value cell of a painted type (the after-cell-paint hook).
    void PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& CellRect);
    // Button Index (from 0) of a font-style or justification cell.
    static QRect CellButtonRect(const QRect& CellRect, int Index);
    // The state image of a node in the shared image list; -1 for none.
    int StateImageIndex(PVirtualNode Node) const;
    int NodeHeightOf(PVirtualNode Node) const;
    // The value hint of a percent-as-size node ("50%"); empty elsewhere.
    QString CellHint(PVirtualNode Node, int Column) const;
    // The line for the owner's status bar about the focused attribute;
    // empty without one or on a disabled node.
    QString StatusText();
    // The pointer over the tree's viewport, for the hot tool buttons; none
    // when it is elsewhere.
    void SetHotPoint(const std::optional<QPoint>& Point);

    // Run after every edit, focus change, state toggle and outer tree
    // update, so that owners refresh what they show of StatusText.
    std::function<void()> OnStatusChanged;

    // ---- handlers that owners chain ----
    void trvAttributesChange(TCustomVirtualStringTree* Sender, PVirtualNode Node);
    void trvAttributesEdited(TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column);
    void trvAttributesMouseDown(TCustomVirtualStringTree* Sender, Qt::MouseButton Button, const QPoint& Pos);
    void trvAttributesMouseUp(TCustomVirtualStringTree* Sender, Qt::MouseButton Button, const QPoint& Pos);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildInternalData();
    void ResetInternalData();
    void RebuildTabs();
    void SetEditKindsKeeping(const TDroKinds& Value);
    void AddAttrNodes(PVirtualNode Parent, uint8_t ObjKind, const TGrfAttrKinds& Full, const TGrfAttrKinds& Basic);
    PVirtualNode AddNode(PVirtualNode Parent, const TGrfAttrNodeRec& Rec);
    void StoreTreeToInternal();
    void LoadInternalToTree();
    void SetNodeState(PVirtualNode Node, TGrfAttrStateInternal State);
    void RepaintNode(PVirtualNode Node);
    PVirtualNode SiblingNode(PVirtualNode Node, TGrfAttrKind Kind);
    PVirtualNode ObjectNodeOf(uint8_t Kind);
    // The nodes to walk for an object of Kind: those below its object node,
    // or the whole tree when arranged by attribute; empty when none.
    const std::vector<PVirtualNode>& AttrNodesOfKind(uint8_t Kind);
    void CopyZoom(PVirtualNode From, PVirtualNode To);
    void ResetDefNumber(PVirtualNode LinkNode);
    void DropStyle(PVirtualNode Node);
    // The database, table and password a definition link leads to.
    TIdaFullName DefinitionTable(const QString& Link, bool& Found);
    // The first sibling attribute node of Type; null when none.
    PVirtualNode SiblingOfType(PVirtualNode Node, TGrfAttrType Type) const;
    // The definitions the sibling link of Node leads to (an empty link: the
    // frame's file, with its password when OwnPassword); false when no
    // database or table is known.
    bool NodeDefinitions(PVirtualNode Node, bool OwnPassword, TIdaFullName& Table);
    std::shared_ptr<IObjDef> FindDefinition(const TIdaFullName& Table, uint8_t DefKind, int32_t Number) const;
    // The object kind whose styles an attribute node means.
    uint8_t StyleKindOf(const TGrfAttrNodeRec& Rec) const;
    QString PercentAsSizeText(PVirtualNode Node);
    void PaintButtons(QPainter& Canvas, TGrfAttrType Type, int Value, const QVariant& Styles, const QRect& CellRect,
                      bool Enabled);
    void ProgramCfgSave();
    void ProgramCfgLoad();
    QString ProgramCfgSection() const;
    void MergeObject(const std::shared_ptr<IGrfObject>& Obj);
    bool SaveObject(const std::shared_ptr<IGrfObject>& Obj);
    void WireTree();
    void NotifyStatus()
    {
        if (OnStatusChanged)
            OnStatusChanged();
    }
    // After a node was expanded or collapsed: the focused node's editor opens anew
    // when the node is in sight.
    void ExpandedOrCollapsed(PVirtualNode Node, bool Expanded);
    // Column 1 of an attribute node with a value type, not disabled.
    bool CanEdit(PVirtualNode Node) const;
    void BuildMenu();
    int TabKind(int Index) const;

    TLayerType FLayerType = ltGrf;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    std::shared_ptr<IObjPalette> FColorPalette;
    bool FPaletteFetched = false;
    TDroKinds FEditKinds;
    bool FStyleDefinition = false;
    bool FMultiEditing = false;
    TSortBy FSortBy = sbObjKind;
    int FComboSortBy = 0;
    bool FLoading = false;
    bool FSaveAttrForDrawing = false;
    uint8_t FLastDrawObjKind = 0;
    // The editor handed to the tree last; the tree holds it.
    std::weak_ptr<TGrfAttrEditLink> FEditLink;
    // The left-button press under way in the tree: its node and point, so
    // that an editor opened by it knows the click.
    PVirtualNode FPressNode = nullptr;
    QPoint FPressPos;
    std::array<TGrfAttrInternalArray, 10> FInternalData;
    std::array<TGrfAttrKinds, 10> FFullKinds;
    std::array<TGrfAttrKinds, 10> FBasicKinds;
    std::shared_ptr<IGrfObject> FPreviewObject;
    std::optional<QPoint> FHotPoint;
    // The nodes whose value or state changed since the tree was last
    // loaded from or stored into the internal data.
    QSet<PVirtualNode> FTouched;
    // The attribute nodes of each kind as AttrNodesOfKind walks them.
    std::array<std::vector<PVirtualNode>, 10> FKindNodes;
    std::bitset<10> FKindNodesMade;
};
