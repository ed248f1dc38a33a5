/*
 * Edits one value cell of the attribute tree in place. PrepareEdit reads the node's attribute type
 * and builds one or two controls for it; SetBounds and BeginEdit place and show them, EndEdit and
 * CancelEdit hide them. A change in a control runs StoreEditorValue, which converts what the
 * controls show and writes it to the node at once, so ending the edit has nothing left to save.
 * FUpdating is off while controls are filled or follow one another; FStopping and FEnded shut the
 * link once the edit is over. The free functions supply list texts and number bounds.
 */
#include "kernel/attributes/frame/GrfAttrEditLink.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString ClassName = QStringLiteral("TGrfAttrEditLink");

// Widths of the parts of two-control cells and of the narrow lists, in pixels.
constexpr int UnitListWidth = 73;
// The number edit of a colour cell. The palette button takes the rest, so in a cell 200 pixels
// wide it gets 145.
constexpr int ColorIndexWidth = 55;
// Bar and gap together make the 25 pixels that SetBounds takes off the definition list. That 25 is
// written out there, so the three have to change together.
constexpr int SearchBarWidth = 23;
constexpr int SearchBarGap = 2;
// From here on the widths are for single controls: SetBounds gives the control this width and
// leaves the rest of a wider cell uncovered.
constexpr int DimensionUnitsWidth = 55;
constexpr int DecimalPlacesWidth = 49;
constexpr int ArrowStyleWidth = 92;
// The most decimals a dimension may show when no units tell otherwise.
constexpr int DefaultMaxDecimalPlaces = 6;
// Row height of the hatch list; the other lists built here keep the 16 pixels a list starts with.
constexpr int HatchItemHeight = 40;
// The memo of the text dialog.
constexpr int MemoWidth = 200;
constexpr int MemoHeight = 100;

// An entry's position is its TMapUnit: ReadControls casts the index straight to the unit, so the
// order must follow the enumeration.
const QStringList MapUnitEntries{QStringLiteral("metry"), QStringLiteral("body"), QStringLiteral("pixely"),
                                 QStringLiteral("dynamic")};
// The map units moved up by one to make room for "no change" at 0: points are entry 1 in the list
// above and entry 2 here.
const QStringList OwnPenSizeEntries{QStringLiteral("neměnit"), QStringLiteral("metry"), QStringLiteral("body"),
                                    QStringLiteral("pixely"), QStringLiteral("dynamic")};
const QString NoChange = QStringLiteral("neměnit");
const QString NoStyle = QStringLiteral("Bez stylu");

// Whole numbers of values that may be empty or text: 0 for what is no number.
int IntOf(const QVariant& Value)
{
    // Whatever VarToInt64 refuses with an exception becomes 0, so a node with an unusable value
    // still opens with a control that shows something.
    try {
        return int(VarToInt64(Value, INT_MIN, INT_MAX, "Integer"));
    } catch (const Exception&) {
        return 0;
    }
}

double FloatOf(const QVariant& Value)
{
    // Empty is tested apart from the conversion and gives 0.0 without an exception; text that is
    // no number gives 0.0 through the handler.
    try {
        return VarIsEmpty(Value) ? 0.0 : VarToFloat(Value);
    } catch (const Exception&) {
        return 0.0;
    }
}

// Opacities are kept as 0..255 and edited as percentages, rounded as the
// run time's Round does (halves to even).
int OpacityToPercent(int Opacity) { return int(std::nearbyint(Opacity * 100.0 / 255.0)); }
// 50 % gives 127.5 and is stored as 128, 30 % gives 76.5 and is stored as 76. Several opacities
// share one percentage (127 and 128 both show 50), so a value survives unaltered only as long as
// the edit is not changed.
int PercentToOpacity(int Percent) { return int(std::nearbyint(Percent * 255.0 / 100.0)); }

// The definition kind of a definition-number attribute.
uint8_t DefinitionKindOf(TGrfAttrKind Kind)
{
    // The 0 for other attributes makes ForEachGrfDefinition return before it opens a file.
    switch (Kind) {
    case akPointDefNumber:
        return 134;
    case akLineCustomDefNumber:
        return 135;
    case akFillingCustomDefNumber:
        return 136;
    default:
        return 0;
    }
}

// The bounds of a catalogue entry; both 0 means none.
void CatalogueBounds(const TGrfAttrDef& Def, QVariant& MinValue, QVariant& MaxValue)
{
    // Empty variants tell ApplyGrfNumBounds that a side is open. A single 0 is a real bound: 0 and
    // 100 give the range 0 to 100.
    if (Def.MinValue == 0 && Def.MaxValue == 0) {
        MinValue = QVariant();
        MaxValue = QVariant();
    } else {
        MinValue = Def.MinValue;
        MaxValue = Def.MaxValue;
    }
}

// Reads one editing parameter. The result is null both when the parameter is absent and when it
// was stored under another type; std::any_cast does not convert, so a number put in as uint8_t is
// not found as int. Callers have to test the pointer.
template <class T>
const T* ParamAt(const TGrfAttrEditParams& Params, size_t Index)
{
    return Index < Params.size() ? std::any_cast<T>(&Params[Index]) : nullptr;
}

// Restores the updating flag however the scope is left.
class TQuietControls
{
public:
    // The former state is saved instead of assuming true, so guards nest. While PrepareEdit is
    // still building, the flag is already false, and a guard used then in ApplyUnitBounds leaves
    // it false.
    explicit TQuietControls(bool& Updating) : FUpdating(Updating), FSaved(Updating) { Updating = false; }
    ~TQuietControls() { FUpdating = FSaved; }
    TQuietControls(const TQuietControls&) = delete;
    TQuietControls& operator=(const TQuietControls&) = delete;

private:
    // A reference to the link's own flag: the guard must go out of scope before the link does.
    bool& FUpdating;
    bool FSaved;
};

} // namespace

// Texts of the lists with fixed entries. Apart from the display mode, ReadControls stores the
// position of the chosen entry, so inserting or reordering texts changes the meaning of values
// already stored. The lists are static, which keeps the returned reference valid; a type without
// fixed entries gets an empty list.
const QStringList& GrfAttrListEntries(TGrfAttrType Type)
{
    static const QStringList none;
    static const QStringList adaptation{QStringLiteral("pouze výplň (barvou obrysu)"), QStringLiteral("obrys a výplň")};
    static const QStringList units{QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("dm"),
                                   QStringLiteral("m"),  QStringLiteral("hm"), QStringLiteral("km")};
    static const QStringList arrows{QStringLiteral("standardní"), QStringLiteral("staré (vnitřní)")};
    static const QStringList modes{QStringLiteral("nezobrazovat"), QStringLiteral("standardní"),
                                   QStringLiteral("uživatelský")};
    static const QStringList layouts{QStringLiteral("oříznutá"), QStringLiteral("přizpůsobená"),
                                     QStringLiteral("natažená")};
    static const QStringList rotations{QStringLiteral("podle natočení objektu"),
                                       QStringLiteral("natočené podle objektu / nenatočené vodorovně"),
                                       QStringLiteral("vodorovně podle výřezu")};
    static const QStringList crosses{QStringLiteral("Žádné"),          QStringLiteral("Jednoduché nahoru"),
                                     QStringLiteral("Jednoduché dolu"), QStringLiteral("Křížem"),
                                     QStringLiteral("Dvojité nahoru"),  QStringLiteral("Dvojité dolu"),
                                     QStringLiteral("Dvojité křížem")};
    switch (Type) {
    case atTextAdaptation:
        return adaptation;
    case atDimensionUnits:
        return units;
    case atDimensionArrowStyle:
        return arrows;
    case atDisplayMode:
        return modes;
    case atLineLayout:
        return layouts;
    case atSymbolRotation:
        return rotations;
    case atCross:
        return crosses;
    case atMapUnit:
        return MapUnitEntries;
    default:
        return none;
    }
}

// ---- bounds -----------------------------------------------------------------------------

TGrfAttrNumBounds GrfMapSizeBounds(TMapUnit Unit, int DefinitionContext)
{
    // Each result holds decimals, minimum, maximum and step. Points, for example, are edited with
    // one decimal from 0.1 to 1000 in steps of 0.1, pixels as whole numbers from 1.
    switch (Unit) {
    case muPoint:
        return {1, 0.1, 1000, 0.1};
    case muPixel:
        return {0, 1, 1000, 1};
    case muDynamic:
        return {1, 0.01, 1000, 0.1};
    default:
        // Definitions are drawn small: the definition editor takes millimetres.
        return DefinitionContext >= 1 && DefinitionContext <= 3 ? TGrfAttrNumBounds{3, 0.001, 1000, 0.1}
                                                                : TGrfAttrNumBounds{2, 0.01, 1000, 0.1};
    }
}

// Tells whether a size may go down to 0. ApplyUnitBounds then replaces the minimum of the unit,
// such as 0.01, by 0 and keeps the other bounds.
bool GrfMapSizeFromZero(TGrfAttrKind AttrKind, uint8_t ObjKind)
{
    switch (AttrKind) {
    case akDimensionTextSpace:
    case akDimensionLeaderRip:
    case akDimensionLeaderLap:
        return ObjKind != 0;
    case akLineWidth:
        return ObjKind == 4 || ObjKind == 7;
    default:
        return false;
    }
}

// Entry is a position in OwnPenSizeEntries, not a TMapUnit. Metres (1) share the default with
// every position outside the list, including -1 for no selection.
TGrfAttrNumBounds GrfOwnPenSizeBounds(int Entry)
{
    switch (Entry) {
    case 0:
        // The definition's own width stays: the number is only a mark.
        return {0, -1, -1, 1};
    case 2:
        return {1, 0.1, 1000, 0.1};
    case 3:
        return {0, 1, 1000, 1};
    case 4:
        return {1, 0.01, 1000, 0.1};
    default:
        return {2, 0.01, 1000, 0.1};
    }
}

// The range is two full turns either way in each format: 4 pi is about 12.566 radians, 800 grads
// or 720 degrees.
TGrfAttrNumBounds GrfAngleBounds(TMapAngleFormat Format)
{
    switch (Format) {
    case afRad:
        return {3, -12.5663, 12.5663, 1};
    case afGrad:
        return {1, -800, 800, 5};
    default:
        return {1, -720, 720, 5};
    }
}

// Longest text the edit has to take: the longer bound, the decimals and one place for the decimal
// separator. For 0.01 to 1000 with two decimals that is 4 + 2 + 1 = 7, the length of "1000.00". An
// empty bound counts as no text, and two empty ones give 0.
int GrfNumberMaxLength(int Decimals, const QVariant& MinValue, const QVariant& MaxValue)
{
    if (VarIsEmpty(MinValue) && VarIsEmpty(MaxValue))
        return 0;
    auto text = [](const QVariant& V) { return VarIsEmpty(V) ? QString() : FloatToStr(VarToFloat(V)); };
    return Decimals + int(std::max(text(MinValue).size(), text(MaxValue).size())) + 1;
}

// Puts a whole set of bounds on a number edit; an empty variant leaves that side open. The length
// limit is set last and replaces an earlier one, so callers that want a tighter limit must set
// theirs after this call.
void ApplyGrfNumBounds(TcrSpinEdit& Edit, int Decimals, const QVariant& MinValue, const QVariant& MaxValue,
                       double Increment)
{
    Edit.SetDecimal(Decimals);
    Edit.SetIncrement(Increment);
    // A minimum above the present maximum would be refused: the maximum
    // goes first then, the minimum first otherwise.
    const QVariant present = Edit.MaxValue();
    // Example: the present maximum is -1 (the "no change" pen size) and the new range is 0.01 to
    // 1000. 0.01 is above -1, so 1000 goes in first. The way back, to -1 and -1, finds a present
    // maximum of 1000 and sets the minimum first.
    if (!VarIsEmpty(MinValue) && !VarIsEmpty(present) && VarCompareValue(MinValue, present) > 0) {
        Edit.SetMaxValue(MaxValue);
        Edit.SetMinValue(MinValue);
    } else {
        Edit.SetMinValue(MinValue);
        Edit.SetMaxValue(MaxValue);
    }
    Edit.SetMaxLength(GrfNumberMaxLength(Decimals, MinValue, MaxValue));
}

// Calls Proc for each definition of one kind in a table, while the file is being read. An empty
// table name, kind 0 or a file that does not open ends it without a call, and the caller gets no
// sign which of them it was.
void ForEachGrfDefinition(TLayerType LayerType, const TIdaFullName& Table, uint8_t DefKind,
                          const std::function<void(const IMapObjectPtr& Definition)>& Proc)
{
    if (Table.TableName.isEmpty() || DefKind == 0)
        return;
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::PublicOpen(LayerType, Table.DatabaseName, Table.TableName, Table.Password, error);
    if (!file)
        return;
    try {
        // Definitions are kept at level 0 and specif 0: the key
        // range runs through their numbers in ascending order.
        file->ReadObjects(pmNone, QString(), TGrfIdt::Make(DefKind, 0, 0, 1), TGrfIdt::Make(DefKind, 0, 0, INT32_MAX),
                          QString(), TMapReadProc([&](const IMapObjectPtr& Obj) {
                              if (Obj && Obj->GetIdt().Number > 0)
                                  Proc(Obj);
                          }));
    } catch (const Exception& e) {
        // A failed read is logged and not passed on: the definitions handed to Proc before the
        // failure stay with the caller, so a list may be incomplete.
        WriteLogLine(mtWrn, ClassName + QStringLiteral(": ") + e.Message());
    }
}

// ---- creation ---------------------------------------------------------------------------

TGrfAttrEditLink::TGrfAttrEditLink(TLayerType LayerType, const QString& DatabaseName, const QString& TableName,
                                   const QString& Password, const TGrfAttrEditParams& Params) :
    FLayerType(LayerType),
    FDatabaseName(DatabaseName),
    FTableName(TableName),
    FPassword(Password),
    FParams(Params)
{
}

// The controls are children of the tree's viewport and would outlive the link, so each is cut
// loose from it here.
TGrfAttrEditLink::~TGrfAttrEditLink()
{
    for (const QPointer<QWidget>& c : FEditControls)
        Detach(c);
}

// Takes everything that leads from a control back to the link, then hides the control and leaves
// its deletion to the event loop. Null is accepted, since a control may already have been
// destroyed with the tree.
void TGrfAttrEditLink::Detach(QWidget* Control)
{
    if (!Control)
        return;
    Control->removeEventFilter(this);
    if (auto* c = dynamic_cast<TGrfAttrEditControl*>(Control))
        c->FLink = nullptr;
    // The callbacks reach back into the link.
    if (auto* b = dynamic_cast<TGrfAttrColorPaletteButton*>(Control)) {
        // These callbacks are plain function members holding the link's pointer and have to be
        // cleared by hand. The signal connections name the link as their context object, so Qt
        // drops them when the link is destroyed.
        b->OnChange = nullptr;
        b->OnDefaultSelect = nullptr;
    } else if (auto* e = dynamic_cast<TGrfAttrComboEdit*>(Control)) {
        e->OnButtonClick = nullptr;
    } else if (auto* x = dynamic_cast<TGrfAttrCheckBox*>(Control)) {
        x->OnChange = nullptr;
    } else if (auto* t = dynamic_cast<TGrfAttrToolBar*>(Control)) {
        t->OnButtonClick = nullptr;
    }
    Control->hide();
    // The link may go while one of its controls is handling an event (a key
    // that ended the edit): the control goes once that is over.
    Control->deleteLater();
}

// Makes a hidden control, ties it to the link and appends it to FEditControls. The order of the
// calls matters: SetBounds, ReadControls and the builders find a control by its position, the main
// one at 0 and the companion at 1. FTree must be set before.
template <class T>
T* TGrfAttrEditLink::AddControl()
{
    auto* c = new T(FTree->viewport());
    c->hide();
    c->FLink = this;
    c->installEventFilter(this);
    // Shift+Tab from the first control reaches the tree, Tab the second.
    QWidget* before = FEditControls.empty() ? static_cast<QWidget*>(FTree.data()) : FEditControls.back().data();
    if (before)
        QWidget::setTabOrder(before, c);
    FEditControls.emplace_back(c);
    return c;
}

// Null for an index outside the list and for a control that Qt has already destroyed, which the
// QPointer notices.
QWidget* TGrfAttrEditLink::GetEditControl(int Index) const
{
    return Index >= 0 && Index < int(FEditControls.size()) ? FEditControls[size_t(Index)].data() : nullptr;
}

// Looked up anew at each use instead of being kept, as the record belongs to the tree. Null
// without a tree or a node.
TGrfAttrNodeRec* TGrfAttrEditLink::NodeRec() const
{
    return FTree && FNode ? FTree->GetNodeData<TGrfAttrNodeRec>(FNode) : nullptr;
}

// 0 without a map or its GUI, which makes GrfMapSizeBounds use its general bounds; 1 to 3 select
// the finer ones for definitions.
int TGrfAttrEditLink::DefinitionContext()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

// ---- the tree's protocol ------------------------------------------------------------------

bool TGrfAttrEditLink::PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    // FUpdating goes down first, so the values put into the new controls do not come back as edits
    // of the node.
    FTree = Tree;
    FNode = Node;
    FColumn = Column;
    FUpdating = false;
    const TGrfAttrNodeRec* rec = NodeRec();
    // Nodes other than attributes, and below the types atNone and atParams, have no editor: the
    // refusal is logged and returned before any control is made.
    if (!rec || rec->NodeType != antAttribute) {
        const uint8_t kind = rec ? rec->ObjKind : 0;
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.Create, Msg: Not implemented - NodeType: %d, ObjKind: %s"),
                        {ClassName, int(rec ? rec->NodeType : antNone), GrfKindNames[kind]});
        return false;
    }
    FAttrKind = rec->AttrKind;
    FObjKind = rec->ObjKind;
    FAttrType = GrfAttrDef(FAttrKind).AttrType;
    if (FAttrType == atNone || FAttrType == atParams) {
        WriteLogLineFmt(mtErr,
                        QStringLiteral("Metod: %s.Create, Msg: Not implemented - NodeType: %d, ObjKind: %s, AttrKind: %s"),
                        {ClassName, int(rec->NodeType), GrfKindNames[FObjKind], GrfAttrDef(FAttrKind).Name});
        return false;
    }
    BuildControls(*rec);
    // From here on changes are stored. The opening click comes after this line because it stores
    // its result through StoreEditorValue, which does nothing while the flag is off.
    FUpdating = true;
    if (FOpeningClick)
        ClickOnOpening();
    return true;
}

// Shows the controls that PrepareEdit built. Once EndEdit has run it returns false, so an ended
// link does not open again.
bool TGrfAttrEditLink::BeginEdit()
{
    if (FStopping)
        return false;
    for (const QPointer<QWidget>& c : FEditControls)
        if (c)
            c->show();
    QWidget* first = GetEditControl(0);
    // The focus is taken only when the edited column is the focused one in a visible window.
    // Selecting the whole text lets the first typed character replace the old value.
    if (first && FTree && FTree->FocusedColumn() == FColumn && FTree->window()->isVisible()) {
        first->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->selectAll();
    }
    return true;
}

bool TGrfAttrEditLink::EndEdit()
{
    if (FStopping)
        return false;
    // Both flags go up before the controls are hidden. Hiding can move the focus and set off
    // events, and these must find the edit over: the key filter, SetBounds and StoreEditorValue
    // then do nothing.
    FStopping = true;
    FEnded = true;
    for (const QPointer<QWidget>& c : FEditControls)
        if (c)
            c->hide();
    return true;
}

bool TGrfAttrEditLink::CancelEdit()
{
    // What was stored stays: cancelling ends the edit as ending does.
    if (!FStopping)
        EndEdit();
    // True also when the edit had ended before, unlike EndEdit, which returns false the second
    // time.
    return true;
}

// The rectangle of the first control, widened by the widths of the others; empty when there is no
// first control. A colour cell with 55 and 145 pixels reports 200.
QRect TGrfAttrEditLink::GetBounds()
{
    QWidget* first = GetEditControl(0);
    if (!first)
        return QRect();
    QRect r = first->geometry();
    for (size_t i = 1; i < FEditControls.size(); ++i)
        if (FEditControls[i])
            r.setWidth(r.width() + FEditControls[i]->width());
    return r;
}

// Lays the controls over the cell R. With two controls one has a fixed width and the other takes
// what is left; in a cell too narrow for both, that width is held at 0 instead of going negative.
// After the edit has ended nothing is moved.
void TGrfAttrEditLink::SetBounds(const QRect& R)
{
    if (FStopping || FEditControls.empty())
        return;
    FCellRect = R;
    QWidget* first = GetEditControl(0);
    QWidget* second = GetEditControl(1);
    auto place = [](QWidget* C, int X, int Y, int W, int H) {
        if (C)
            C->setGeometry(X, Y, std::max(W, 0), H);
    };
    switch (FAttrType) {
    case atMapSize:
    case atOwnPenSize:
        place(first, R.left(), R.top(), R.width() - UnitListWidth, R.height());
        // QRect::right() is the last pixel inside, hence the + 1. For a cell at 100 that is 200
        // wide, right() is 299, the unit list starts at 227 and the number fills 100 to 226.
        place(second, R.right() + 1 - UnitListWidth, R.top(), UnitListWidth, R.height());
        break;
    case atColor:
    case atOwnColor:
        place(first, R.left(), R.top(), ColorIndexWidth, R.height());
        place(second, R.left() + ColorIndexWidth, R.top(), R.width() - ColorIndexWidth, R.height());
        break;
    case atDefNumber:
        place(first, R.left(), R.top(), R.width() - 25, R.height());
        // In the same cell at 100, 200 wide, the list ends at 274, the gap takes 275 and 276, and
        // the bar runs from 277 to 299.
        place(second, R.left() + R.width() - 25 + SearchBarGap, R.top(), SearchBarWidth, R.height());
        break;
    case atLineCapZoom:
        place(first, R.left(), R.top(), R.width() / 2, R.height());
        // The second half takes the odd pixel: 201 is split into 100 and 101.
        place(second, R.left() + R.width() / 2, R.top(), R.width() - R.width() / 2, R.height());
        break;
    case atDimensionUnits:
        place(first, R.left(), R.top(), DimensionUnitsWidth, R.height());
        break;
    case atDecimalPlaces:
        place(first, R.left(), R.top(), DecimalPlacesWidth, R.height());
        break;
    case atDimensionArrowStyle:
        place(first, R.left(), R.top(), ArrowStyleWidth, R.height());
        break;
    default:
        place(first, R.left(), R.top(), R.width(), R.height());
        break;
    }
}

void TGrfAttrEditLink::ProcessMessage(QEvent* Message)
{
    // A handler of the message may end the edit and make the tree drop the link; the held
    // reference keeps FEditControls valid until the loop is done.
    const auto self = weak_from_this().lock();
    for (size_t i = 0; i < FEditControls.size(); ++i) {
        // A key that ended the edit on the way (Up, Down) goes no further.
        if (FStopping)
            break;
        if (QWidget* c = FEditControls[i])
            QApplication::sendEvent(c, Message);
    }
}

// Repaints the controls only. The node's value is not read again, so a value changed from outside
// does not appear through this.
void TGrfAttrEditLink::Update()
{
    for (const QPointer<QWidget>& c : FEditControls)
        if (c)
            c->update();
}

// ---- keys -------------------------------------------------------------------------------

bool TGrfAttrEditLink::eventFilter(QObject* Watched, QEvent* Event)
{
    // False passes a key on to the control, true keeps it from it. Only key presses are of
    // interest, and only while the edit runs.
    if (Event->type() != QEvent::KeyPress || FStopping || !FTree)
        return QObject::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    // Shift, Ctrl and Alt all count as a shift state; the keypad does not.
    const bool shifted = key->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Backtab:
    case Qt::Key_Tab: {
        // A plain Tab stays with the control, whose own handling follows the tab order set in
        // AddControl. Only the backward step needs the work below.
        if (key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier))
            return false;
        const auto self = weak_from_this().lock();
        QPointer<TCustomVirtualStringTree> tree = FTree;
        // The control's own handling moves the focus; the tree that gets it
        // stands on its name column.
        Watched->event(Event);
        if (tree && tree->hasFocus())
            tree->SetFocusedColumn(0);
        // The key has already been delivered by the direct call of event(), which bypasses the
        // event filters; false would deliver it a second time.
        return true;
    }
    // Unshifted arrows walk through the rows of the tree and so do not step a number or a list
    // here. With Shift, Ctrl or Alt they remain the control's.
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (shifted)
            return false;
        RouteKeyToTree(key);
        return true;
    default:
        return false;
    }
}

void TGrfAttrEditLink::RouteKeyToTree(QKeyEvent* Key)
{
    // The link may go while the tree moves: it stays until this is over.
    const auto self = weak_from_this().lock();
    // Tree, node and column are copied because ending the edit below may clear or change them; the
    // QPointer turns null if the tree itself is destroyed.
    QPointer<TCustomVirtualStringTree> tree = FTree;
    const PVirtualNode node = FNode;
    const int column = FColumn;
    tree->setFocus();
    tree->SetFocusedColumn(1);
    // The tree moves only while no editor is open; the next one opens as
    // the focus reaches the next node.
    if (tree && tree->IsEditing())
        tree->EndEditNode();
    if (!tree)
        return;
    // A fresh event with the same key, modifiers, text and repeat state, as the original is still
    // being delivered to the control.
    QKeyEvent copy(QEvent::KeyPress, Key->key(), Key->modifiers(), Key->text(), Key->isAutoRepeat(),
                   ushort(Key->count()));
    // sendEvent returns only after the tree has handled the key, so the check below already sees
    // the new focused node.
    QApplication::sendEvent(tree, &copy);
    // At either end the focus stays: so does an editor on the node.
    if (tree && !tree->IsEditing() && node && tree->FocusedNode() == node)
        tree->EditNode(node, column);
}

// ---- storing ----------------------------------------------------------------------------

void TGrfAttrEditLink::StoreEditorValue()
{
    // After the edit the node may be gone: hidden controls store nothing.
    if (!FUpdating || FEnded || !FTree)
        return;
    // OnEdited runs foreign code that may close the editor; the reference keeps the link alive
    // until this method returns.
    const auto self = weak_from_this().lock();
    TGrfAttrNodeRec* rec = NodeRec();
    if (!rec)
        return;
    const QVariant former = rec->Value;
    // The former value goes in as the fallback: when a control is missing or shows no usable
    // choice, ReadControls mostly hands it back and the node is not marked as changed.
    const QVariant value = ReadControls(former);
    rec->Value = value;
    // The new value is written in either case, but only a real difference marks the node as edited
    // and repaints its name and value cells.
    if (!SameGrfAttrValue(former, value)) {
        rec->State = GrfAttrStateChanged(rec->State);
        rec->Edited = true;
        FTree->viewport()->update(FTree->visualRect(FTree->IndexOf(FNode, 0))
                                      .united(FTree->visualRect(FTree->IndexOf(FNode, FColumn))));
    }
    // Raised even when the value came out the same. The record is not touched after this call,
    // since the handler may rebuild the tree.
    if (OnEdited)
        OnEdited(FTree, FNode, FColumn);
}

// Finds out which of the two colour controls was changed by comparing both with the former value,
// then makes the other follow. With 5 stored, typing 7 sets the button to 7; picking 9 leaves 5 in
// the edit, so the button's 9 is taken over there.
QVariant TGrfAttrEditLink::ReadColor(const QVariant& Former)
{
    auto* edit = Control<TGrfAttrIntegerEdit>(0);
    auto* button = Control<TGrfAttrColorPaletteButton>(1);
    if (!edit || !button)
        return Former;
    const int former = IntOf(Former);
    const int number = edit->AsInteger();
    // The other control follows without storing a second time.
    const TQuietControls quiet(FUpdating);
    if (number != former) {
        button->SetColorIndex(number);
        return number;
    }
    if (button->ColorIndex() != former) {
        edit->SetValue(button->ColorIndex());
        return button->ColorIndex();
    }
    // Neither control differs. Returning the former variant, not its number, keeps an empty value
    // empty instead of turning it into 0.
    return Former;
}

// The counterpart of BuildControls: turns what the controls show back into the stored form of the
// attribute. Which of the pointers below are set depends on the controls built for the type, so
// each branch tests those it uses and otherwise returns the former value. A type must use the same
// kind of control at the same position in both methods.
QVariant TGrfAttrEditLink::ReadControls(const QVariant& Former)
{
    auto* floatEdit = Control<TGrfAttrFloatEdit>(0);
    auto* intEdit = Control<TGrfAttrIntegerEdit>(0);
    auto* list = Control<TGrfAttrComboBox>(0);
    auto* textEdit = Control<TGrfAttrComboEdit>(0);
    auto* bar = Control<TGrfAttrToolBar>(0);
    auto* unitList = Control<TGrfAttrComboBox>(1);
    switch (FAttrType) {
    case atFloat:
        return floatEdit ? QVariant(floatEdit->AsDouble()) : Former;
    case atBoolean:
        if (auto* check = Control<TGrfAttrCheckBox>(0))
            return check->isChecked();
        return Former;
    case atMapSize:
        if (!floatEdit || !unitList)
            return Former;
        // No selection is index -1 and is clamped to 0, metres.
        return MapSizeAttrValue(TMapSize{floatEdit->AsDouble(), TMapUnit(std::clamp(unitList->currentIndex(), 0, 3))});
    case atOwnPenSize:
        if (!floatEdit || !unitList)
            return Former;
        // Kept as text, unlike a plain map size, with the entry position as the unit;
        // BuildOwnPenSize reads it with StrToMapSize.
        return MapSizeToStr(TOwnSize{floatEdit->AsDouble(), uint8_t(std::clamp(unitList->currentIndex(), 0, 4))});
    case atColor:
    case atOwnColor:
        return ReadColor(Former);
    case atOpacity:
        return intEdit ? QVariant(PercentToOpacity(intEdit->AsInteger())) : Former;
    case atOwnOpacity: {
        if (!intEdit)
            return Former;
        const int n = intEdit->AsInteger();
        // -1 stands for "no change" and is passed by the conversion, which would turn it into -3.
        return n == -1 ? -1 : PercentToOpacity(n);
    }
    // The user types in the display format; the node holds normalized radians.
    case atMapAngle:
        return floatEdit ? QVariant(NormalizeAngle(AngleFormatToRad(TGrfAttributesFrame::AngleFormat(),
                                                                    floatEdit->AsDouble())))
                         : Former;
    case atPercent:
    case atPercentAsSize:
        // Shown as a percentage, stored as a factor: 150 becomes 1.5. BuildControls multiplies by
        // 100 in turn.
        return floatEdit ? QVariant(floatEdit->AsDouble() / 100.0) : Former;
    case atDecimalPlaces:
        return intEdit ? QVariant(intEdit->AsInteger()) : Former;
    case atStyle: {
        if (!list)
            return Former;
        // Entry 0 is "no style" and is stored as an empty string, as is no selection.
        const int i = list->currentIndex();
        if (i <= 0)
            return QString();
        // The entry made for a style the list lacks stands for that style.
        return list->EntryRed(i) ? list->EntryValue(i) : list->EntryName(i);
    }
    case atDefLink:
        if (!list)
            return Former;
        // Entry 0 is the definition source itself, stored as an empty link name.
        return list->currentIndex() <= 0 ? QString() : list->currentText();
    case atDefNumber:
        if (!list)
            return Former;
        // Entries read "number=name", so the name part is the number: "12=Plot" stores 12. No
        // selection stores 0.
        return list->currentIndex() < 0 ? 0 : list->EntryName(list->currentIndex()).toInt();
    case atFontName:
        return list ? QVariant(list->currentText()) : Former;
    case atTextDescription:
    case atPictureSrcFileName:
        return textEdit ? QVariant(textEdit->text()) : Former;
    case atFontStyles: {
        if (!bar)
            return Former;
        // The button order is the order of TMapFontStyle: bold, italic, underline, strikeout.
        // Images, hints and this cast have to stay in step.
        TMapFontStyles styles;
        for (int i = 0; i < bar->ButtonCount() && i < 4; ++i)
            if (bar->Button(i)->isChecked())
                styles.Include(TMapFontStyle(i));
        return FontStylesToVariant(styles);
    }
    case atFontHorzJustification:
    case atFontVertJustification:
        if (!bar)
            return Former;
        for (int i = 0; i < bar->ButtonCount(); ++i)
            if (bar->Button(i)->isChecked())
                return i;
        return Former;
    case atDisplayMode:
        if (!list || list->currentIndex() < 0)
            return Former;
        // The carried value is read, not the position, because the list of a line starts with the
        // second mode: there position 0 stands for 1.
        return list->currentData(Qt::UserRole).toInt();
    case atLineCapZoom:
        if (!list || !unitList)
            return Former;
        // Two numbers in one: width in the low byte, height in the next. Width 2 and height 1 give
        // 2 + 256 = 258, which BuildControls splits again into 258 & 0xFF = 2 and 258 >> 8 = 1.
        return std::max(list->currentIndex(), 0) + 256 * std::max(unitList->currentIndex(), 0);
    default:
        // Every other list stores the position of its entry.
        return list ? QVariant(list->currentIndex()) : Former;
    }
}

void TGrfAttrEditLink::ApplyUnitBounds()
{
    if (FAttrType != atMapSize && FAttrType != atOwnPenSize)
        return;
    // The unit is read from the second control, so both controls must exist before the call; the
    // builders of the size cells therefore make the list first and apply the bounds afterwards.
    auto* edit = Control<TGrfAttrFloatEdit>(0);
    auto* units = Control<TGrfAttrComboBox>(1);
    if (!edit || !units)
        return;
    const double before = edit->AsDouble();
    {
        // Changing the bounds may correct the number and raise its change signal. That is held
        // back until all bounds are set, so no value from a half-set range gets stored; the
        // comparison after the block stores the final one.
        const TQuietControls quiet(FUpdating);
        TGrfAttrNumBounds b = FAttrType == atMapSize
                                  ? GrfMapSizeBounds(TMapUnit(std::clamp(units->currentIndex(), 0, 3)),
                                                     DefinitionContext())
                                  : GrfOwnPenSizeBounds(units->currentIndex());
        if (FAttrType == atMapSize && GrfMapSizeFromZero(FAttrKind, FObjKind))
            b.MinValue = 0;
        ApplyGrfNumBounds(*edit, b.Decimals, b.MinValue, b.MaxValue, b.Increment);
    }
    // Bounds that moved the number (fewer decimals, a higher minimum) leave
    // the node with what the edit shows.
    if (edit->AsDouble() != before)
        StoreEditorValue();
}

// ---- building the controls ------------------------------------------------------------------

void TGrfAttrEditLink::BuildNumberEdit(TcrSpinEdit& Edit, const TGrfAttrDef& Def)
{
    QVariant minValue, maxValue;
    // The bounds are in the unit shown to the user. For percentages they therefore apply to 150,
    // not to the stored 1.5.
    CatalogueBounds(Def, minValue, maxValue);
    ApplyGrfNumBounds(Edit, Def.Decimal, minValue, maxValue, Def.Increment);
}

// A list whose stored value is the position of the entry. Limit, when not negative, narrows the
// accepted values further than the number of entries does. The list is returned already connected,
// so a caller that changes the selection later raises the change signal.
TGrfAttrComboBox* TGrfAttrEditLink::BuildList(const QStringList& Items, const QVariant& Value, int Limit)
{
    auto* list = AddControl<TGrfAttrComboBox>();
    for (const QString& item : Items)
        list->AddEntry(item);
    const int i = IntOf(Value);
    // A value outside the list selects nothing. An empty value or text counts as 0 through IntOf
    // and so selects the first entry.
    list->setCurrentIndex(i >= 0 && i < list->count() && (Limit < 0 || i < Limit) ? i : -1);
    connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreEditorValue(); });
    return list;
}

// The entries are only the numbers 0 to Count - 1; what the user sees is the sample that the draw
// kind makes of the entry.
TGrfAttrComboBox* TGrfAttrEditLink::BuildSamples(TGrfAttrListDraw Draw, int Count, const QVariant& Value)
{
    QStringList numbers;
    for (int i = 0; i < Count; ++i)
        numbers << QString::number(i);
    auto* list = BuildList(numbers, Value, Count);
    list->SetDrawKind(Draw);
    return list;
}

// Hints and Images run in parallel, so Images needs at least as many elements as Hints. Button
// positions are what ReadControls stores, as an index or as a set of styles; separators do not
// count.
TGrfAttrToolBar* TGrfAttrEditLink::BuildToolBar(const QStringList& Hints, const std::vector<int>& Images,
                                                TGrfAttrToolBar::TButtonKind Kind)
{
    auto* bar = AddControl<TGrfAttrToolBar>();
    for (int i = 0; i < Hints.size(); ++i) {
        if (i > 0)
            bar->AddSeparator();
        bar->AddButton(Hints[i], Images[size_t(i)], Kind);
    }
    bar->OnButtonClick = [this](int) { StoreEditorValue(); };
    return bar;
}

void TGrfAttrEditLink::BuildColor(const QVariant& Value, bool Own)
{
    auto* edit = AddControl<TGrfAttrIntegerEdit>();
    auto* button = AddControl<TGrfAttrColorPaletteButton>();
    // The parameter has to be stored as a shared_ptr to the interface; one to a derived class
    // would not be found. Without a palette the number has no upper bound.
    const std::shared_ptr<IObjPalette>* palette = ParamAt<std::shared_ptr<IObjPalette>>(FParams, 0);
    QVariant maxValue;
    if (palette && *palette) {
        // With 256 colours the largest index is 255. An empty palette gives 0 instead of -1, which
        // would lie below the minimum.
        maxValue = std::max((*palette)->GetColorCount() - 1, 0);
        // The program's own palette class copies itself into the button; any other implementation
        // is copied colour by colour through the interface.
        if (const auto objPalette = std::dynamic_pointer_cast<TObjPalette>(*palette)) {
            objPalette->CopyToComponent(*button);
        } else {
            button->SetPaletteCount((*palette)->GetColorCount());
            for (int i = 0; i < (*palette)->GetColorCount(); ++i)
                button->SetPaletteColor(i, (*palette)->GetColor(i));
        }
    }
    ApplyGrfNumBounds(*edit, 0, Own ? -1 : 0, maxValue, 1);
    // Set after the bounds, which put a limit of their own on the length.
    edit->SetMaxLength(4);
    const int index = IntOf(Value);
    edit->SetValue(index);
    button->SetColorIndex(index);
    // The button's default choice means index -1, which the number edit accepts because its
    // minimum is -1 for this type.
    if (Own) {
        button->SetDefaultText(NoChange);
        button->OnDefaultSelect = [button](QObject*) { button->SetColorIndex(-1); };
    }
    connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
    button->OnChange = [this](QObject*) { StoreEditorValue(); };
}

void TGrfAttrEditLink::BuildMapSize(const QVariant& Value)
{
    auto* edit = AddControl<TGrfAttrFloatEdit>();
    const TMapSize size = MapSizeFromAttr(Value);
    // The unit has to be selected before ApplyUnitBounds reads it, and the bounds set before the
    // number goes in. Otherwise the number would meet the limits and decimals of another state.
    BuildList(MapUnitEntries, int(size.Units));
    ApplyUnitBounds();
    edit->SetValue(size.Size);
    connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
}

void TGrfAttrEditLink::BuildOwnPenSize(const QVariant& Value)
{
    auto* edit = AddControl<TGrfAttrFloatEdit>();
    // The units here count from "no change" at 0, so they match the positions of OwnPenSizeEntries
    // directly.
    const TOwnSize size = StrToMapSize(VarToStr(Value));
    BuildList(OwnPenSizeEntries, int(size.Units));
    ApplyUnitBounds();
    edit->SetValue(size.Size);
    connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
}

void TGrfAttrEditLink::BuildStyles(const QVariant& Value)
{
    auto* list = AddControl<TGrfAttrComboBox>();
    list->SetDrawKind(ldCaption);
    QStringList styles;
    {
        // The wait cursor lasts for this block only, while the styles are read. Without a map, a
        // GRF layer or a style kind the list is left with its first entry and the node's own
        // style.
        const TScreenCursorScope hourglass(crHourGlass);
        const uint8_t* kind = ParamAt<uint8_t>(FParams, 0);
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        if (const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr; grf && kind)
            grf->StyleList(styles, *kind);
    }
    // List lines are "name=caption", so the text stands on both sides. This entry must stay at 0,
    // which ReadControls stores as an empty name.
    list->AddEntry(NoStyle + TGrfAttrComboBox::NameValueSeparator + NoStyle);
    for (const QString& s : styles)
        list->AddEntry(s);
    const QString name = VarToStr(Value);
    int index = 0;
    if (!name.isEmpty()) {
        // A style the list lacks is added as "=name" in red. The test includes 0, so a style that
        // bears the text of the "no style" entry is not mistaken for it.
        index = list->IndexOfName(name);
        if (index <= 0)
            index = list->AddEntry(TGrfAttrComboBox::NameValueSeparator + name, QVariant(), true);
    }
    list->setCurrentIndex(index);
    connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreEditorValue(); });
}

void TGrfAttrEditLink::BuildDefLinks(const QVariant& Value)
{
    auto* list = AddControl<TGrfAttrComboBox>();
    // Must be the first entry, as position 0 is stored as no link. It is also left out when links
    // are marked below.
    list->AddEntry(FDefinitionSourceCaption);
    std::shared_ptr<IObjLinkTable> links;
    // The cast gives null when the cache returns nothing or something other than a link table. The
    // list then holds the source and the node's own link, and that link is marked red.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        links = std::dynamic_pointer_cast<IObjLinkTable>(
            cache->CreateDefinition(FLayerType, FDatabaseName, FTableName, FPassword, 133, 0, 0, false));
    if (links)
        for (int i = 0; i < links->GetLinkCount(); ++i)
            list->AddEntry(links->GetLinkName(i));
    const QString link = VarToStr(Value);
    int index = 0;
    if (!link.isEmpty()) {
        // The node's link stays selectable even if the table lacks it. As with styles, position 0
        // does not count as a match.
        index = list->findText(link, Qt::MatchExactly);
        if (index <= 0)
            index = list->AddEntry(link);
    }
    // Links the table does not hold are marked.
    for (int i = 1; i < list->count(); ++i)
        if (!links || !links->LinkExists(list->itemText(i)))
            list->setItemData(i, true, TGrfAttrComboBox::RedRole);
    list->setCurrentIndex(index);
    connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreEditorValue(); });
}

void TGrfAttrEditLink::BuildDefinitions(const QVariant& Value)
{
    auto* list = AddControl<TGrfAttrComboBox>();
    list->SetDrawKind(ldDefinition);
    const QString* database = ParamAt<QString>(FParams, 0);
    const QString* table = ParamAt<QString>(FParams, 1);
    const QString* password = ParamAt<QString>(FParams, 2);
    // Exactly four parameters are expected, of which the first three are used here. Otherwise, or
    // without a database or table name, the list stays empty.
    if (FParams.size() == 4 && database && table && password && !database->isEmpty() && !table->isEmpty())
        ForEachGrfDefinition(FLayerType, TIdaFullName::Make(*database, *table, *password),
                             DefinitionKindOf(FAttrKind), [&](const IMapObjectPtr& Obj) {
                                 const auto def = std::dynamic_pointer_cast<IObjDef>(Obj);
                                 list->AddEntry(QString::number(Obj->GetIdt().Number) +
                                                TGrfAttrComboBox::NameValueSeparator +
                                                (def ? def->GetDefName() : QString()));
                             });
    const int number = IntOf(Value);
    // 0 means no definition and selects nothing. A number missing from the list also selects
    // nothing, but the node keeps it, since nothing is stored until the user makes a change.
    list->setCurrentIndex(number == 0 ? -1 : list->IndexOfName(QString::number(number)));
    connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreEditorValue(); });

    auto* bar = AddControl<TGrfAttrToolBar>();
    bar->AddButton(QStringLiteral("Vyhledání definice"), 634, TGrfAttrToolBar::bkPlain);
    // The chooser lives with the edit modes; without it there is no search.
    bar->Button(0)->setEnabled(bool(FindClassCreator(QStringLiteral("TDefSelectDlg"))));
    bar->OnButtonClick = [this](int) { SearchDefinition(); };
}

// Makes the controls of one attribute type and fills them from the node. It runs with FUpdating
// off, so filling stores nothing. A new type needs a branch here, one in ReadControls for its
// conversion back and, when it has two controls, one in SetBounds.
void TGrfAttrEditLink::BuildControls(const TGrfAttrNodeRec& Rec)
{
    const TGrfAttrDef& def = GrfAttrDef(Rec.AttrKind);
    const QVariant& value = Rec.Value;
    switch (FAttrType) {
    case atFloat: {
        auto* edit = AddControl<TGrfAttrFloatEdit>();
        BuildNumberEdit(*edit, def);
        edit->SetValue(FloatOf(value));
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atBoolean: {
        auto* check = AddControl<TGrfAttrCheckBox>();
        check->setChecked(VarToBool(VarIsEmpty(value) ? QVariant(false) : value));
        check->OnChange = [this](QObject*) { StoreEditorValue(); };
        break;
    }
    case atMapSize:
        BuildMapSize(value);
        break;
    case atMapUnit:
        BuildList(MapUnitEntries, value);
        break;
    case atColor:
    case atOwnColor:
        BuildColor(value, FAttrType == atOwnColor);
        break;
    case atOpacity:
    case atOwnOpacity: {
        auto* edit = AddControl<TGrfAttrIntegerEdit>();
        const bool own = FAttrType == atOwnOpacity;
        // The common length formula would give 0 + 3 + 1 = 4 characters; the next line cuts it to
        // 3, enough for "100" and "-1".
        ApplyGrfNumBounds(*edit, 0, own ? -1 : 0, 100, 10);
        edit->SetMaxLength(3);
        const int opacity = IntOf(value);
        // -1 is shown as it is. Otherwise 255 is shown as 100 and 128 as 50.
        edit->SetValue(own && opacity == -1 ? -1 : OpacityToPercent(opacity));
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atMapAngle: {
        auto* edit = AddControl<TGrfAttrFloatEdit>();
        const TMapAngleFormat format = TGrfAttributesFrame::AngleFormat();
        const TGrfAttrNumBounds b = GrfAngleBounds(format);
        ApplyGrfNumBounds(*edit, b.Decimals, b.MinValue, b.MaxValue, b.Increment);
        edit->SetValue(RadToAngleFormat(format, FloatOf(value)));
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atPercent:
    case atPercentAsSize: {
        auto* edit = AddControl<TGrfAttrFloatEdit>();
        BuildNumberEdit(*edit, def);
        edit->SetValue(100.0 * FloatOf(value));
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atOwnPenSize:
        BuildOwnPenSize(value);
        break;
    case atTextAdaptation:
        BuildList(GrfAttrListEntries(FAttrType), value);
        break;
    case atStyle:
        BuildStyles(value);
        break;
    case atDefLink:
        BuildDefLinks(value);
        break;
    case atDefNumber:
        BuildDefinitions(value);
        break;
    case atTextDescription:
    case atPictureSrcFileName: {
        auto* edit = AddControl<TGrfAttrComboEdit>();
        edit->setText(VarToStr(value));
        if (FAttrType == atTextDescription)
            edit->OnButtonClick = [this](QObject*) { EditText(); };
        else
            edit->OnButtonClick = [this](QObject*) { ChooseFile(); };
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atDimensionUnits:
        BuildList(GrfAttrListEntries(FAttrType), value);
        break;
    case atDecimalPlaces: {
        auto* edit = AddControl<TGrfAttrIntegerEdit>();
        const int* largest = ParamAt<int>(FParams, 0);
        // The largest count comes from the parameters when given as an int. The one-character
        // limit set next confines the entry to a single digit.
        ApplyGrfNumBounds(*edit, 0, 0, largest ? *largest : DefaultMaxDecimalPlaces, 1);
        edit->SetMaxLength(1);
        edit->SetValue(IntOf(value));
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atDimensionArrowStyle:
        BuildList(GrfAttrListEntries(FAttrType), value);
        break;
    case atFontName: {
        QStringList fonts = QFontDatabase::families();
        auto* list = BuildList(fonts, QVariant(-1));
        // BuildList has already connected the list, so the selection is made with its signals
        // blocked. A font that is not installed is not found and leaves the list without a
        // selection.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(list->findText(VarToStr(value), Qt::MatchExactly));
        break;
    }
    case atFontStyles: {
        auto* bar = BuildToolBar({QStringLiteral("Styl písma - tučné"), QStringLiteral("Styl písma - kurzíva"),
                                  QStringLiteral("Styl písma - podtržené"), QStringLiteral("Styl písma - přeškrtnuté")},
                                 {99, 100, 101, 102}, TGrfAttrToolBar::bkCheck);
        const TMapFontStyles styles = VariantToFontStyles(value);
        for (int i = 0; i < 4; ++i)
            bar->Button(i)->setChecked(styles.Contains(TMapFontStyle(i)));
        break;
    }
    case atFontHorzJustification:
    case atFontVertJustification: {
        auto* bar = FAttrType == atFontHorzJustification
                        ? BuildToolBar({QStringLiteral("zarovnat doleva"), QStringLiteral("zarovnat doprostřed"),
                                        QStringLiteral("zarovnat doprava")},
                                       {142, 143, 144}, TGrfAttrToolBar::bkRadio)
                        : BuildToolBar({QStringLiteral("zarovnat nahoru"), QStringLiteral("zarovnat doprostřed"),
                                        QStringLiteral("zarovnat na řádek"), QStringLiteral("zarovnat dolů")},
                                       {619, 620, 621, 622}, TGrfAttrToolBar::bkRadio);
        // Button gives null for a value that has no button; then none is pressed, and ReadControls
        // returns the former value until one is.
        if (QAction* pressed = bar->Button(IntOf(value)))
            pressed->setChecked(true);
        break;
    }
    case atDisplayMode: {
        auto* list = AddControl<TGrfAttrComboBox>();
        const QStringList& modes = GrfAttrListEntries(atDisplayMode);
        // A line is always drawn.
        for (int i = FObjKind == 2 ? 1 : 0; i < modes.size(); ++i)
            list->AddEntry(modes[i], i);
        // Searched by the carried value, as positions are shifted for a line. A value without an
        // entry selects nothing.
        list->setCurrentIndex(list->findData(IntOf(value), Qt::UserRole));
        connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreEditorValue(); });
        break;
    }
    case atDashStyle:
        BuildSamples(ldDashStyle, 17, value);
        break;
    case atLineCapStyle:
        BuildSamples(FAttrKind == akLineStartCapStyle ? ldStartCapStyle : ldEndCapStyle, 19, value);
        break;
    case atLineCapZoom: {
        const int zoom = IntOf(value);
        // The width list has to be made first: ReadControls takes position 0 as the low byte and
        // position 1 as the high one.
        BuildSamples(ldCapZoomWidth, 3, zoom & 0xFF);
        BuildSamples(ldCapZoomHeight, 3, (zoom >> 8) & 0xFF);
        break;
    }
    case atLineCapShift:
        BuildSamples(ldCapShift, 3, value);
        break;
    case atDashCapStyle:
        BuildSamples(ldDashCap, 3, value);
        break;
    case atLineLayout:
        BuildList(GrfAttrListEntries(FAttrType), value, 3);
        break;
    case atHatchStyle:
        BuildSamples(ldHatchStyle, 24, value)->SetListItemHeight(HatchItemHeight);
        break;
    case atSymbolRotation:
        BuildList(GrfAttrListEntries(FAttrType), value);
        break;
    case atCross:
        BuildList(GrfAttrListEntries(FAttrType), value);
        break;
    case atNone:
    case atParams:
        break;
    }
}

// ---- actions of the controls ----------------------------------------------------------------

void TGrfAttrEditLink::ClickOnOpening()
{
    const QPoint click = *FOpeningClick;
    // Cleared before use, so the click acts once at most, also when it missed the cell.
    FOpeningClick.reset();
    // Only a press inside this node's value cell acts; the cell is where
    // the tree shows it now.
    const QRect cell = FTree ? FTree->GetDisplayRect(FNode, FColumn) : QRect();
    if (!cell.contains(click))
        return;
    switch (FAttrType) {
    case atBoolean:
        if (auto* check = Control<TGrfAttrCheckBox>(0)) {
            check->setChecked(!check->isChecked());
            // setChecked from code does not raise OnChange, which is kept for changes made by the
            // user, so the new state is stored explicitly.
            StoreEditorValue();
        }
        break;
    case atFontStyles:
    case atFontHorzJustification:
    case atFontVertJustification:
        // The bar starts at the left edge of the cell, so the offset in the cell is the offset in
        // the bar: a click 60 pixels in lies in the third step of 25 and hits button 2.
        if (auto* bar = Control<TGrfAttrToolBar>(0))
            if (QAction* button = bar->Button(bar->ButtonAtStep(click.x() - cell.left()))) {
                // A check button toggles as a click on it does; a radio
                // button becomes the one pressed.
                button->setChecked(FAttrType == atFontStyles ? !button->isChecked() : true);
                StoreEditorValue();
            }
        break;
    default:
        break;
    }
}

void TGrfAttrEditLink::SearchDefinition()
{
    auto* list = Control<TGrfAttrComboBox>(0);
    if (!list)
        return;
    // The dialog runs its own event loop, during which the tree may let the link go; the reference
    // holds it until the result is stored.
    const auto self = weak_from_this().lock();
    const QString* database = ParamAt<QString>(FParams, 0);
    const QString* table = ParamAt<QString>(FParams, 1);
    const QString* password = ParamAt<QString>(FParams, 2);
    const int current = list->currentIndex() < 0 ? 0 : list->EntryName(list->currentIndex()).toInt();
    QVariantMap params{{QStringLiteral("DatabaseName"), database ? *database : QString()},
                       {QStringLiteral("TableName"), table ? *table : QString()},
                       {QStringLiteral("Password"), password ? *password : QString()},
                       {QStringLiteral("DefKind"), int(DefinitionKindOf(FAttrKind))},
                       {QStringLiteral("DefNumber"), current}};
    // The map carries the current choice in and the chosen number out under the same key. False
    // leaves list and node as they were.
    if (!RunClassCreator(QStringLiteral("TDefSelectDlg"), params, ClassName))
        return;
    const int chosen = params.value(QStringLiteral("DefNumber")).toInt();
    int index = list->IndexOfName(QString::number(chosen));
    // A definition the list could not read (its file did not open) is still
    // taken, under its number alone.
    if (index < 0 && chosen != 0)
        index = list->AddEntry(QString::number(chosen) + TGrfAttrComboBox::NameValueSeparator);
    {
        // With signals blocked the selection stores nothing by itself; the call after the block
        // stores once, whether or not the position changed.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    StoreEditorValue();
}

void TGrfAttrEditLink::EditText()
{
    auto* edit = Control<TGrfAttrComboEdit>(0);
    if (!edit)
        return;
    // The memo works on a copy, which reaches the edit only when the dialog is accepted. The
    // edit's change signal then stores it; an unchanged text raises no signal and stores nothing.
    QString text = edit->text();
    if (TInputEditDlg::ExecuteMemo(QStringLiteral("Vložení textu"), QString(), MemoWidth, MemoHeight, text, 0))
        edit->setText(text);
}

void TGrfAttrEditLink::ChooseFile()
{
    auto* edit = Control<TGrfAttrComboEdit>(0);
    TAplikRes* res = AplikRes();
    if (!edit || !res)
        return;
    TFileDialog* dialog = res->OpenDialog();
    // The dialog belongs to the shared resources, so the name is set before each use, or it would
    // open with the last one chosen elsewhere. As with the text dialog, storing follows from the
    // change of the edit.
    dialog->SetFileName(edit->text());
    if (dialog->Execute())
        edit->setText(dialog->FileName());
}
