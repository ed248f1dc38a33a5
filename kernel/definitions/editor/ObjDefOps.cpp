// What the user does to the definition inside the editor: the undo memory of
// whole copies, the selection and the order of the objects, the object
// actions that start the program's modes on them, the operations on the
// whole definition and the grid and display switches.
#include "kernel/base/DbActionTable.h"
#include "kernel/definitions/editor/DefParamsDlg.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/definitions/editor/TbLineDef.h"
#include "kernel/definitions/editor/TwDefPreview.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/MapObjects.h"

#include <QAction>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Null when there is no map, no configuration or no user storage behind it; callers test the
// result and then go on without stored attributes.
IMapCfgStoragePtr UserStore()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The stored states must not share objects with the definition being edited, so they are made
// through here. Without a definition the result is null and the state is simply empty.
IObjDefPtr Copy(const IObjDefPtr& Obj)
{
    return Obj ? std::dynamic_pointer_cast<IObjDef>(Obj->Duplicate()) : nullptr;
}

// Both ends count: Within(18, 7, 18) is true.
bool Within(int Mode, int From, int To) { return Mode >= From && Mode <= To; }

// The modes under which no object action may start.
bool BlocksActions(int Mode)
{
    // The numbers are the positions of the modes in TOperatingModeType, so a mode inserted there
    // shifts them and this list must follow. Modes below 7 and the gaps 19, 23, 33, 34 and 36 let
    // an action start.
    return Within(Mode, 7, 18) || Within(Mode, 20, 22) || Within(Mode, 24, 32) || Mode == 35 || Within(Mode, 37, 49);
}

// A new object takes over every one of these families; the dropper below passes on only two of
// them.
const TGrfAttrFamilies AllFamilies{afStyle, afDisplay, afDescription, afCrossOut, afLabelDisplay, afStyleDisplay};

} // namespace

// ---- the undo memory -------------------------------------------------------------------

void TObjDefDlg::StartMemory()
{
    // State 0 is the definition as it stood before the first recorded change, with no caption
    // because no action led to it. This has to run before the definition is altered, since a later
    // start would take the altered definition as the beginning.
    FMemory.clear();
    FMemory.push_back({Copy(FObj), QString()});
    FMemoryIndex = 0;
}

// The short way for steps that touch the objects; it is called after the change and after the
// selection is set, because it copies the definition and refreshes the windows at once.
void TObjDefDlg::Memory(const QString& Caption) { Record(Caption, true); }

void TObjDefDlg::Record(const QString& Caption, bool Objects)
{
    if (FMemory.empty())
        StartMemory();
    // A new step cuts off whatever could still be redone. With states 0 to 4 and the index at 2,
    // the index becomes 3, the resize keeps states 0 to 2 and the new copy lands at 3; the old 3
    // and 4 are gone.
    ++FMemoryIndex;
    FMemory.resize(size_t(FMemoryIndex));
    FMemory.push_back({Copy(FObj), Caption});
    // Every state is a whole copy of the definition: the oldest go.
    while (int(FMemory.size()) > MemoryLimit) {
        // Erasing the first state moves the others down by one, so the index goes down with them
        // and still points at the newest state.
        FMemory.erase(FMemory.begin());
        --FMemoryIndex;
    }
    AfterChange(Objects);
}

// Steps back by one state and puts a fresh copy of it in place of the edited definition, so
// pointers to the previous FObj or its objects no longer refer to what is being edited.
void TObjDefDlg::Undo()
{
    if (!CanUndo())
        return;
    --FMemoryIndex;
    // The stored state stays as it was: the definition edited is a copy.
    FObj = Copy(FMemory[size_t(FMemoryIndex)].Obj);
    // The indices belong to the state just left; the restored one may have fewer objects or
    // another order.
    FSelect.clear();
    AfterChange(true);
}

void TObjDefDlg::Redo()
{
    if (!CanRedo())
        return;
    // The state ahead exists only until the next Record, which drops it.
    ++FMemoryIndex;
    FObj = Copy(FMemory[size_t(FMemoryIndex)].Obj);
    FSelect.clear();
    AfterChange(true);
}

// A caption is kept with the state its action produced, so undo names the current state and redo
// the one after it. With the captions "", "tvorba", "transformace" and the index at 1, undo offers
// "tvorba" and redo "transformace".
QString TObjDefDlg::UndoCaption() const { return CanUndo() ? FMemory[size_t(FMemoryIndex)].Caption : QString(); }

QString TObjDefDlg::RedoCaption() const
{
    return CanRedo() ? FMemory[size_t(FMemoryIndex) + 1].Caption : QString();
}

// The common end of recording, undo and redo: the map, the preview and then all that depends on
// the selection are brought up to date, so callers need no redraw of their own.
void TObjDefDlg::AfterChange(bool Objects)
{
    (void)Objects; // the object list reads the definition on its idle update
    Window().RedrawMap();
    TTwDefPreview::Update();
    SelectionChanged();
}

void TObjDefDlg::SelectionChanged()
{
    // Both toolbars are updated whatever the kind of definition; the window's own controls are
    // refreshed only once the window exists.
    TtbLineDef::Update();
    TtbHatchDef::Update();
    if (FGui)
        FGui->RefreshControls();
}

// ---- the selection and the order -------------------------------------------------------

void TObjDefDlg::SetSelected(int Index, bool Value)
{
    // An index is held at most once, in the order of selecting and not of drawing; code that needs
    // the drawing order sorts a copy. Selecting a selected object again changes nothing but still
    // redraws.
    if (Value && !FSelect.contains(Index))
        FSelect << Index;
    else if (!Value)
        FSelect.removeAll(Index);
    Window().RedrawMap();
    SelectionChanged();
}

// The index is taken as it is, so the caller must have checked it against the object count.
void TObjDefDlg::SelectOnly(int Index)
{
    FSelect = {Index};
    Window().RedrawMap();
    SelectionChanged();
}

void TObjDefDlg::SelectNext()
{
    const int n = FObj ? FObj->GetObjectCount() : 0;
    if (n == 0)
        return;
    if (FSelect.isEmpty())
        return SelectOnly(0);
    // From several selected objects the step starts at the lowest one: with 1 and 3 selected of
    // five, object 2 comes next. After the last, 4, the sum 5 reaches n and the selection wraps to
    // 0.
    const int s = *std::min_element(FSelect.begin(), FSelect.end());
    SelectOnly(s + 1 >= n ? 0 : s + 1);
}

void TObjDefDlg::SelectPrev()
{
    const int n = FObj ? FObj->GetObjectCount() : 0;
    if (n == 0)
        return;
    if (FSelect.isEmpty())
        return SelectOnly(n - 1);
    // The mirror of SelectNext: the highest selected object is the start, so 1 and 3 lead to 2,
    // and going back from 0 wraps to the last object.
    const int s = *std::max_element(FSelect.begin(), FSelect.end());
    SelectOnly(s - 1 < 0 ? n - 1 : s - 1);
}

// The last index is the front of the drawing order. The selection is moved to the object's new
// index before the step is recorded, so that the refresh shows the same object as selected; the
// three methods below keep to this too.
void TObjDefDlg::BringFront()
{
    const int i = OneSelectIndex();
    const int n = FObj ? FObj->GetObjectCount() : 0;
    // An object already in front, like a negative index, ends here and leaves no empty step in the
    // undo memory.
    if (i < 0 || i >= n - 1)
        return;
    FObj->ObjectBringToLast(i);
    FSelect = {n - 1};
    Memory(QStringLiteral("zařadit navrch"));
}

void TObjDefDlg::BringUp()
{
    const int i = OneSelectIndex();
    const int n = FObj ? FObj->GetObjectCount() : 0;
    if (i < 0 || i >= n - 1)
        return;
    // Exchanges the object with the one just above it: object 2 becomes 3, the former 3 becomes 2,
    // and the selection follows to 3.
    FObj->ObjectSwap(i, i + 1);
    FSelect = {i + 1};
    Memory(QStringLiteral("zařadit nahoru"));
}

void TObjDefDlg::BringDown()
{
    const int i = OneSelectIndex();
    // Below 1 covers two cases at once: no single selected object, and an object that already lies
    // at the bottom.
    if (i < 1 || !FObj)
        return;
    FObj->ObjectSwap(i, i - 1);
    FSelect = {i - 1};
    Memory(QStringLiteral("zařadit dolů"));
}

void TObjDefDlg::BringBottom()
{
    const int i = OneSelectIndex();
    if (i < 1 || !FObj)
        return;
    FObj->ObjectBringToFirst(i);
    // The object now has index 0 and those that lay under it have moved up by one.
    FSelect = {0};
    Memory(QStringLiteral("zařadit dospod"));
}

// ---- object actions --------------------------------------------------------------------

bool TObjDefDlg::AcceptAction(TDBAction Action, QString& LogText) const
{
    // The text is also the verdict: it stays empty as long as nothing forbids the action, and the
    // last line turns that into the result.
    LogText.clear();
    if (const IMapOMDPtr omd = Omd()) {
        const TOperatingModeTypes running = omd->RunningModes();
        // Every running mode is looked at, not just the active one, so a blocking mode underneath
        // another still refuses the action.
        for (unsigned m = 0; m < OperatingModeTypeCount; ++m)
            if (running.Contains(TOperatingModeType(m)) && BlocksActions(int(m))) {
                LogText = QStringLiteral("Akci  <b>") + DbActionCaption(Action) +
                          QStringLiteral("</b> nelze zahájit v tomto operačním módu!");
                return false;
            }
    }
    // Only actions that work on selected objects ask for a selection; creation and the dropper
    // come through the default with none.
    switch (Action) {
    case dbaGrfEdit:
        if (FSelect.size() != 1)
            LogText = QStringLiteral("Musí být vybrán právě jeden objekt!");
        break;
    case dbaDuplicate:
    case dbaTran:
        if (FSelect.isEmpty())
            LogText = QStringLiteral("Musí být vybrán alespoň jeden objekt!");
        break;
    case dbaAlign:
        if (FSelect.size() < 2)
            LogText = QStringLiteral("Musí být vybrán alespoň dva objekty!");
        break;
    default:
        break;
    }
    return LogText.isEmpty();
}

// Starts the action without asking AcceptAction, so the caller has to do that first.
void TObjDefDlg::ExecuteAction(TDBAction Action)
{
    switch (Action) {
    case dbaCreate:
        GrfCreate();
        break;
    case dbaDropper:
        GrfDropper();
        break;
    case dbaGrfEdit:
        GrfEdit();
        break;
    case dbaDuplicate:
        GrfTransformation(true);
        break;
    case dbaTran:
        GrfTransformation(false);
        break;
    default:
        // The alignment waits for its mode; other actions mean nothing here.
        break;
    }
}

int TObjDefDlg::GetActiveKind()
{
    // With no active editor the kind counts as 1, which the next step turns into 2; the result is
    // therefore never 1.
    const int kind = ActiveObjDefDlg ? ActiveObjDefDlg->FActiveKind : 1;
    // Points are not drawn in a definition: a line comes in their place.
    return kind == 1 ? 2 : kind;
}

void TObjDefDlg::SetActiveKind(int Kind)
{
    if (ActiveObjDefDlg) {
        // The kind is kept as given, even 1; the replacement by a line happens when it is read.
        ActiveObjDefDlg->FActiveKind = Kind;
        ActiveObjDefDlg->StoreSettings();
    }
}

void TObjDefDlg::StoreSettings()
{
    // Before the dialog shows, the stored values are not read yet: writing
    // then would replace them with the defaults.
    if (FShown)
        FormStorage.Save(*this);
}

QString TObjDefDlg::CreationAttribsSection(int Kind) const
{
    // The section depends on the kind of definition, so the attributes are remembered under its
    // name. Kind 0 names the common section, where LastKind is kept; another kind gets a
    // subsection named by GrfKindNames. The kind is cut to 8 bits for that lookup, so callers
    // should pass 0 to 255.
    const QString section = QStringLiteral("GrfCreationAttribs\\") + GuiKindName(ObjDefGuiKind(FDefKind));
    return Kind == 0 ? section : section + u'\\' + GrfKindNames[size_t(uint8_t(Kind))];
}

// The kinds not listed give omNone, which creating and editing both take as the sign to report an
// error and start nothing.
TOperatingModeType TObjDefDlg::EditModeOf(int Kind)
{
    switch (Kind) {
    case 2:
        return omEditLine;
    case 3:
        return omEditArea;
    case 4:
        return omEditText;
    case 5:
        return omEditEllipse;
    case 7:
        return omEditPicture;
    case 9:
        return omEditArc;
    default:
        return omNone;
    }
}

// Returns a plain pointer into the mode that Running holds. The caller must keep Running alive as
// long as it uses the pointer, and a null result means that there is no editing mode to set up.
IOMEdit* TObjDefDlg::StartEditMode(TOperatingModeType Mode, TDBAction Action, IOperatingModePtr& Running)
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return nullptr;
    omd->ModeActivate(Mode, Action);
    // The request alone does not prove that the mode started, so the active mode is read back. Any
    // editing mode from omEditPoint to omEditGroup is accepted, and omSelectArea as well, even if
    // it is not the one asked for.
    const int active = omd->ActiveMode();
    if (!Within(active, omEditPoint, omEditGroup) && active != omSelectArea)
        return nullptr;
    Running = omd->RunningActiveMode();
    return dynamic_cast<IOMEdit*>(Running.get());
}

// Starts the drawing of a new object and returns at once; the object reaches the definition later,
// when the mode calls back into GrfCreateDone.
void TObjDefDlg::GrfCreate()
{
    const int kind = GetActiveKind();
    const TOperatingModeType mode = EditModeOf(kind);
    if (mode == omNone) {
        MessageError(QStringLiteral("Tvorba druhu ") + GrfKindNames[size_t(uint8_t(kind))] +
                     QStringLiteral(" není implementována!"));
        return;
    }
    IOperatingModePtr running;
    IOMEdit* edit = StartEditMode(mode, dbaCreate, running);
    if (!edit)
        return;
    if (const IGrfObjectPtr obj = edit->GetGrfObject()) {
        // Numbers shown to the mode start at 1 while indices start at 0: with four objects in the
        // definition the new one is number 5.
        obj->SetNumber(FObj->GetObjectCount() + 1);
        obj->SetLayerType(ltGrf);
        obj->SetTable(FDrawCfg.Table);
        // The section is chosen by the object's own kind, the same way KeepCreationAttribs wrote
        // it, so the object starts with the look last used for that kind.
        if (const IMapCfgStoragePtr store = UserStore())
            obj->LoadAttributes(*store, CreationAttribsSection(obj->GetKind()), AllFamilies);
    }
    edit->SetAllowEditAttributes(true);
    edit->SetAllowMoreElements(true);
    // The callback looks the editor up when it runs instead of capturing this one, so the mode can
    // also finish when no editor is active.
    edit->SetCallBack([](TDBAction, bool Ok, const IGrfObjectPtr& Obj) {
        if (ActiveObjDefDlg)
            ActiveObjDefDlg->GrfCreateDone(Ok, Obj);
    });
    // This is the memory of the mode, not the dialog's; it starts last, when the object and the
    // switches are set.
    edit->StartMemory();
}

// The object's attributes become those a new object of its kind starts with.
static void KeepCreationAttribs(const TObjDefDlg& Dlg, const IGrfObjectPtr& Obj)
{
    // A missing object is accepted and nothing is stored, which DropperPick relies on.
    const IMapCfgStoragePtr store = UserStore();
    if (!store || !Obj)
        return;
    Obj->SaveAttributes(*store, Dlg.CreationAttribsSection(Obj->GetKind()));
    // Tells DropperDrop which kind's section was written last.
    store->WriteInteger(Dlg.CreationAttribsSection(), QStringLiteral("LastKind"), Obj->GetKind());
}

void TObjDefDlg::GrfCreateDone(bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Ok || !Obj || !FObj)
        return;
    KeepCreationAttribs(*this, Obj);
    FObj->ObjectAdd(Obj);
    // The new object is appended, so its index is the last one. It is fetched again by that index,
    // so that the settings go to the object the definition holds.
    const int last = FObj->GetObjectCount() - 1;
    if (const IGrfObjectPtr added = FObj->GetObjects(last))
        added->SetDefinition(gdObject);
    // Only line definitions divide their objects into sections; the new one goes to the section
    // currently chosen. This has to precede Memory, or the copied state would lack it.
    if (const IObjLineDefPtr line = LineObj())
        line->SetObjectPlacement(last, FLinePlacement);
    Memory(QStringLiteral("tvorba"));
}

void TObjDefDlg::GrfEdit()
{
    const int i = OneSelectIndex();
    const IGrfObjectPtr obj = i >= 0 && FObj ? FObj->GetObjects(i) : nullptr;
    if (!obj)
        return;
    // The number is the index plus one, as for a new object.
    obj->SetNumber(i + 1);
    const TOperatingModeType mode = EditModeOf(obj->GetKind());
    if (mode == omNone) {
        MessageError(QStringLiteral("Editace druhu ") + GrfKindNames[obj->GetKind()] +
                     QStringLiteral(" není implementována!"));
        return;
    }
    IOperatingModePtr running;
    IOMEdit* edit = StartEditMode(mode, dbaGrfEdit, running);
    if (!edit)
        return;
    // The mode receives the definition's own object; what it hands back at the end is put in place
    // by GrfEditDone.
    edit->SetGrfObject(obj);
    edit->SetAllowEditAttributes(true);
    edit->SetAllowMoreElements(true);
    edit->SetCallBack([](TDBAction, bool Ok, const IGrfObjectPtr& Obj) {
        if (ActiveObjDefDlg)
            ActiveObjDefDlg->GrfEditDone(Ok, Obj);
    });
    edit->StartMemory();
    // Remembered only after the mode has taken the object, so a start that failed leaves no index
    // behind.
    FJustEdited << i;
    Window().RedrawMap();
}

void TObjDefDlg::GrfEditDone(bool Ok, const IGrfObjectPtr& Obj)
{
    // The edited object goes back where it came from, whatever the user
    // selected meanwhile.
    const int at = !FJustEdited.isEmpty() ? FJustEdited.first() : FSelect.isEmpty() ? -1 : FSelect.first();
    // Cleared before the checks, so that a cancelled edit does not leave its index to the next
    // one.
    FJustEdited.clear();
    // The definition may have changed while the mode ran, so the index is checked again; -1 stands
    // for nothing edited and nothing selected.
    if (!Ok || !Obj || !FObj || at < 0 || at >= FObj->GetObjectCount()) {
        Window().RedrawMap();
        return;
    }
    KeepCreationAttribs(*this, Obj);
    FObj->SetObjects(at, Obj);
    Memory(QStringLiteral("editovat"));
}

void TObjDefDlg::GrfDropper()
{
    if (const IMapOMDPtr omd = Omd())
        omd->ModeActivate(omDropper, dbaDropper);
}

// Picking stores the attributes just as creating does, so they also become the starting attributes
// of the next new object of that kind.
void TObjDefDlg::DropperPick(int Index)
{
    KeepCreationAttribs(*this, FObj ? FObj->GetObjects(Index) : nullptr);
}

void TObjDefDlg::DropperDrop(int Index)
{
    const IMapCfgStoragePtr store = UserStore();
    const IGrfObjectPtr obj = FObj ? FObj->GetObjects(Index) : nullptr;
    if (!store || !obj)
        return;
    // 0 means that nothing has been stored yet; a value outside 1 to 255 is refused because the
    // section name is looked up by an 8-bit kind.
    const int kind = store->ReadInteger(CreationAttribsSection(), QStringLiteral("LastKind"), 0);
    if (kind <= 0 || kind > 255)
        return;
    // The section is that of the picked kind, not of the object dropped on, so attributes pass
    // between different kinds. Only style and display are loaded; the other families keep their
    // values. Each drop is an undo step of its own.
    obj->LoadAttributes(*store, CreationAttribsSection(kind), TGrfAttrFamilies{afStyle, afDisplay});
    Memory(QStringLiteral("přenos atributů"));
}

namespace {

// R grows to hold E; the first rectangle is taken as it is.
void Unite(TMapRectF& R, bool& First, const TMapRectF& E)
{
    if (First) {
        R = E;
        First = false;
        return;
    }
    // P1 keeps the smaller and P2 the larger coordinates, each written Y first. The rectangle (0,
    // 0)-(2, 2) joined with (1, -1)-(5, 1) gives (0, -1)-(5, 2).
    R.P1 = {std::min(R.P1.Y, E.P1.Y), std::min(R.P1.X, E.P1.X)};
    R.P2 = {std::max(R.P2.Y, E.P2.Y), std::max(R.P2.X, E.P2.X)};
}

} // namespace

// The rectangle is turned by the negated rotation of the view; without a window or a projection
// the angle is 0.
TMapRectF TObjDefDlg::SelectedRect() const
{
    const IMapProjectionPtr pr = FGui ? Window().GetProjection() : nullptr;
    return ObjectsRect(FSelect, pr ? -pr->Rotation() : 0.0f);
}

// Indices without an object are skipped. With no projection no contour can be computed, and the
// rectangle comes back as it was initialised, with only its angle set.
TMapRectF TObjDefDlg::ObjectsRect(const QList<int>& Indices, float Angle) const
{
    const IMapProjectionPtr pr = FGui ? Window().GetProjection() : nullptr;
    TMapRectF r;
    r.Angle = Angle;
    bool first = true;
    for (int i : Indices) {
        const IGrfObjectPtr o = FObj ? FObj->GetObjects(i) : nullptr;
        if (!o || !pr)
            continue;
        const TMapRectF e = LinesRect(o->Contour(*pr, FDrawCfg), Angle);
        Unite(r, first, e);
    }
    // Unite takes the first rectangle whole, its angle included, so the requested one is set once
    // more.
    r.Angle = Angle;
    return r;
}

// ---- the clipboard ----------------------------------------------------------------------

namespace {

// Boolean texts as the clipboard's application data carry them.
QString BoolText(bool Value) { return Value ? QStringLiteral("-1") : QStringLiteral("0"); }

// Reads more forms than BoolText writes: "-1", "1" and "true" in any case count as true,
// everything else, an empty text included, as false.
bool TextBool(const QString& Text)
{
    const QString t = Text.trimmed();
    return t == QLatin1String("-1") || t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A text that is empty, not a number or too large for an int gives the default.
int TextInt(const QString& Text, int Default)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    return ok ? v : Default;
}

} // namespace

void TObjDefDlg::CopySelected(IMapObjects& ClipBoard) const
{
    if (!FObj)
        return;
    // Sorted so that the copies keep their drawing order: objects selected as 4, then 1, are
    // copied as 1, then 4, and come out of the clipboard stacked as they were.
    QList<int> order = FSelect;
    std::sort(order.begin(), order.end());
    const IObjLineDefPtr line = LineObj();
    const IObjHatchDefPtr hatch = HatchObj();
    for (int i : order) {
        const IGrfObjectPtr o = FObj->GetObjects(i);
        // The clipboard gets duplicates, so later edits of the definition do not reach them.
        const auto copy = o ? std::dynamic_pointer_cast<IGrfObject>(o->Duplicate()) : nullptr;
        if (!copy)
            continue;
        // What only lines and hatches keep per object travels with it.
        if (line) {
            copy->SetAppData(QStringLiteral("Periode"), QString::number(line->GetObjectPeriode(i)));
            // The shift is written as a signed 16-bit number: 65531 becomes "-5", and PasteDone
            // turns it back into the same 16 bits.
            copy->SetAppData(QStringLiteral("Shift"), QString::number(int16_t(line->GetObjectShift(i))));
            copy->SetAppData(QStringLiteral("Instant"), BoolText(line->GetObjectInstant(i)));
        } else if (hatch) {
            copy->SetAppData(QStringLiteral("YInfinity"), BoolText(hatch->GetObjectYInfinity(i)));
            copy->SetAppData(QStringLiteral("XInfinity"), BoolText(hatch->GetObjectXInfinity(i)));
        }
        ClipBoard.Add(copy);
    }
}

void TObjDefDlg::DeleteSelected(const QString& Caption)
{
    if (!FObj || FSelect.isEmpty())
        return;
    QList<int> order = FSelect;
    std::sort(order.begin(), order.end());
    // Deleting goes from the highest index down, because each deletion moves the later objects:
    // with 1 and 3 selected, deleting 1 first would leave the other at 2.
    for (int k = int(order.size()) - 1; k >= 0; --k)
        FObj->ObjectDelete(order[k]);
    FSelect.clear();
    Memory(Caption);
}

// True means that the placement has started, not that anything was inserted; PasteDone does that
// once the user has placed the objects.
bool TObjDefDlg::PasteObjects(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const IMapOMDPtr omd = Omd();
    if (!omd || !ClipBoard || !FObj)
        return false;
    const IMapProjectionPtr pr = Window().GetProjection();
    const float angle = pr ? -pr->Rotation() : 0.0f;
    auto objects = std::make_shared<TMapObjects>();
    TMapRectF rect;
    rect.Angle = angle;
    bool first = true;
    for (int i = 0; i < ClipBoard->GetCount(); ++i) {
        const auto o = std::dynamic_pointer_cast<IGrfObject>(ClipBoard->GetObject(i));
        // Things that are not graphic objects, or whose kind this definition does not allow, are
        // left out silently; the warning comes only when nothing remains. The rest are passed on
        // without copying and PasteDone changes them, so the caller must not count on them staying
        // as they were.
        if (!o || !GuiKindAllowsObject(ObjDefGuiKind(FDefKind), o->GetIdt().Kind))
            continue;
        objects->Add(o);
        if (pr)
            Unite(rect, first, LinesRect(o->Contour(*pr, FDrawCfg), angle));
    }
    rect.Angle = angle;
    if (objects->GetCount() == 0) {
        MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Schránka neobsahuje objekty vhodné k vložení do definice")});
        return false;
    }
    // The modes that only look or select give way to the placement; with
    // nothing to place the running mode stays.
    static const TOperatingModeTypes giving{omGrfSelect, omZoom,      omMoveView,        omRotateView,
                                            omScaleView, omSkewView,  omMeasureDistance, omIdent,
                                            omEquidistantLine, omFollowContour, omGeodetic, omGrfTran,
                                            omGrfAlign,  omGrfLabel,  omCreateByStn};
    // Ending one mode can bring another to the top, so the loop repeats until the active mode is
    // not in the list. A mode that refuses to end stops the paste.
    for (TOperatingModeType active = omd->ActiveMode(); giving.Contains(active); active = omd->ActiveMode())
        if (!omd->ModeDeactivate(active))
            return false;
    omd->ModeActivate(omGrfTran, dbaGrfPaste);
    // As in StartEditMode, the active mode is read back, because the activation may not have led
    // to the placement mode.
    const IOperatingModePtr running = omd->ActiveMode() == omGrfTran ? omd->RunningActiveMode() : nullptr;
    auto* tran = dynamic_cast<IOMGrfTran*>(running.get());
    if (!tran)
        return false;
    tran->SetTranMode(tmDuplicate);
    tran->Assign(objects, FDrawCfg, rect);
    // The lambda shares ownership of the list, which thus outlives this method and is there when
    // the user finishes the placement.
    tran->SetCallBack([objects](TDBAction, bool Ok, const TTransformation& Tran) {
        if (ActiveObjDefDlg)
            ActiveObjDefDlg->PasteDone(Ok, Tran, *objects);
    });
    Window().RedrawMap();
    return true;
}

void TObjDefDlg::PasteDone(bool Ok, const TTransformation& Tran, const IMapObjects& Objects)
{
    if (!Ok || !FObj) {
        Window().RedrawMap();
        return;
    }
    // The pasted objects replace the former selection, so the next action applies to them.
    FSelect.clear();
    const IObjLineDefPtr line = LineObj();
    const IObjHatchDefPtr hatch = HatchObj();
    for (int k = 0; k < Objects.GetCount(); ++k) {
        const auto o = std::dynamic_pointer_cast<IGrfObject>(Objects.GetObject(k));
        if (!o)
            continue;
        o->SetLayerType(ltGrf);
        // The objects may come from another definition, so they are bound to the table of this
        // one.
        o->SetTable(MakeIdaFullName(FDatabaseName, FTableName, FPassword));
        o->SetDefinition(gdObject);
        o->Transformation(Tran);
        FObj->ObjectAdd(o);
        // What lines and hatches keep per object is addressed by index, so the object must be
        // added before its values can be set.
        const int i = FObj->GetObjectCount() - 1;
        FSelect << i;
        if (line) {
            // The section does not come from the clipboard: pasted objects go to the one currently
            // chosen.
            line->SetObjectPlacement(i, FLinePlacement);
            // The period has to lie within 1 to 32767. A missing text, "0" and "40000" all give 1.
            const int periode = TextInt(o->GetAppData(QStringLiteral("Periode")), 1);
            line->SetObjectPeriode(i, uint16_t(periode > 0 && periode <= 32767 ? periode : 1));
            line->SetObjectShift(i, uint16_t(int16_t(TextInt(o->GetAppData(QStringLiteral("Shift")), 0))));
            line->SetObjectInstant(i, TextBool(o->GetAppData(QStringLiteral("Instant"))));
        } else if (hatch) {
            hatch->SetObjectYInfinity(i, TextBool(o->GetAppData(QStringLiteral("YInfinity"))));
            hatch->SetObjectXInfinity(i, TextBool(o->GetAppData(QStringLiteral("XInfinity"))));
        }
        // The values now live in the definition; the texts were only for the transport and are
        // removed before the state is copied.
        o->AppDataClear();
    }
    Memory(QStringLiteral("vložit"));
}

// One start for moving and for duplicating; the flag decides the action, the mode's setting and
// which method receives the result.
void TObjDefDlg::GrfTransformation(bool Duplicate)
{
    const IMapOMDPtr omd = Omd();
    if (!omd || FSelect.isEmpty())
        return;
    auto objects = std::make_shared<TMapObjects>();
    for (int i : FSelect)
        if (const IGrfObjectPtr o = FObj->GetObjects(i))
            objects->Add(o);
    const TMapRectF rect = SelectedRect();
    omd->ModeActivate(omGrfTran, Duplicate ? dbaDuplicate : dbaTran);
    const IOperatingModePtr running = omd->ActiveMode() == omGrfTran ? omd->RunningActiveMode() : nullptr;
    auto* tran = dynamic_cast<IOMGrfTran*>(running.get());
    if (!tran)
        return;
    // A move works on the objects it was given, so their indices are remembered until
    // GrfTransformationDone; duplication reads the selection when it ends.
    if (!Duplicate)
        FJustEdited = FSelect;
    else
        tran->SetTranMode(tmDuplicate);
    tran->SetCallBack([Duplicate](TDBAction, bool Ok, const TTransformation& Tran) {
        if (!ActiveObjDefDlg)
            return;
        if (Duplicate)
            ActiveObjDefDlg->GrfDuplicationDone(Ok, Tran);
        else
            ActiveObjDefDlg->GrfTransformationDone(Ok, Tran);
    });
    tran->Assign(objects, FDrawCfg, rect);
    tran->SetAllowAcceptObject(false);
    Window().RedrawMap();
}

void TObjDefDlg::GrfTransformationDone(bool Ok, const TTransformation& Tran)
{
    // The objects the mode was given move, whatever is selected now.
    const QList<int> moved = FJustEdited.isEmpty() ? FSelect : FJustEdited;
    // Forgotten on cancelling too, otherwise the next edit would take an old index from here.
    FJustEdited.clear();
    if (!Ok || !FObj) {
        Window().RedrawMap();
        return;
    }
    for (int i : moved)
        if (const IGrfObjectPtr o = FObj->GetObjects(i))
            o->Transformation(Tran);
    // All moved objects together make one undo step.
    Memory(QStringLiteral("transformace"));
}

void TObjDefDlg::GrfDuplicationDone(bool Ok, const TTransformation& Tran)
{
    if (!Ok || !FObj)
        return;
    const IObjLineDefPtr line = LineObj();
    QList<int> added;
    // The copies are appended behind the existing objects, so the indices in the selection stay
    // valid during the loop. With three objects and 0 and 2 selected, the copies become 3 and 4.
    for (int i : FSelect) {
        const IGrfObjectPtr o = FObj->GetObjects(i);
        const auto copy = o ? std::dynamic_pointer_cast<IGrfObject>(o->Duplicate()) : nullptr;
        if (!copy)
            continue;
        copy->Transformation(Tran);
        FObj->ObjectAdd(copy);
        const int at = FObj->GetObjectCount() - 1;
        // A copy belongs to the section of its original.
        if (line)
            line->SetObjectPlacement(at, line->GetObjectPlacement(i));
        added << at;
    }
    // The copies take over the selection, so a further duplication continues from them.
    FSelect = added;
    Memory(QStringLiteral("duplikace"));
}

// ---- the whole definition --------------------------------------------------------------

void TObjDefDlg::ResizeDefinition()
{
    if (!FObj)
        return;
    // The values are factors: 1 leaves that direction unchanged, 2 doubles it.
    double first = 1, second = 1;
    // The kind only changes the captions: the first factor is called length for a line and width
    // otherwise, and it is the first argument of Resize in both cases.
    const bool line = FDefKind == 135;
    TInputEditDlg dlg(this);
    dlg.AddFloat(line ? QStringLiteral("délka") : QStringLiteral("šířka"), 60, first, 2, 0.01, 1000, 0.1,
                 QStringLiteral("x"), 0);
    dlg.AddFloat(line ? QStringLiteral("šířka") : QStringLiteral("výška"), 60, second, 2, 0.01, 1000, 0.1,
                 QStringLiteral("x"), 0);
    if (!dlg.Execute(QStringLiteral("Změnit rozměry definice")))
        return;
    FObj->Resize(first, second);
    Memory(QStringLiteral("změna velikosti"));
}

// Five actions share this method and are told apart by their pointers; an action that is none of
// them changes nothing and records nothing.
void TObjDefDlg::TransformDefinition(QAction* Action)
{
    if (!FObj)
        return;
    if (Action == A_Rotate90) {
        FObj->Rotate90();
        Memory(QStringLiteral("natočit o 90°"));
    } else if (Action == A_Rotate180) {
        FObj->Rotate180();
        Memory(QStringLiteral("natočit o 180°"));
    } else if (Action == A_Rotate270) {
        FObj->Rotate270();
        Memory(QStringLiteral("natočit o 270°"));
    } else if (Action == A_FlipHorizontal) {
        FObj->FlipHorizontal();
        Memory(QStringLiteral("zrcadlit horizontálně"));
    } else if (Action == A_FlipVertical) {
        FObj->FlipVertical();
        Memory(QStringLiteral("zrcadlit vertikálně"));
    }
}

// One of three dialogs opens, according to the kind of definition. The values are edited in local
// variables and set only after the dialog is confirmed, so cancelling leaves the definition and
// the undo memory untouched.
void TObjDefDlg::EditDimensions()
{
    if (!FObj)
        return;
    constexpr double Max = 100000;
    const QString m = QStringLiteral("m");
    TInputEditDlg dlg(this);
    // The dialog is given references to the variables, which therefore must live until Execute has
    // returned.
    auto field = [&](const char* Title, double& Value, bool Required) {
        dlg.AddFloat(QString::fromUtf8(Title), 100, Value, 3, 0, Max, 1, m, Required ? ipRequired : 0);
    };
    if (const IObjPointDefPtr p = PointObj()) {
        double left = p->GetLeft(), right = p->GetRight(), top = p->GetTop(), bottom = p->GetBottom();
        field("Šířka vlevo", left, false);
        field("Šířka vpravo", right, false);
        field("Výška nahoru", top, false);
        field("Výška dolu", bottom, false);
        if (!dlg.Execute(QStringLiteral("Rozměry definice")))
            return;
        p->SetLeft(float(left));
        p->SetRight(float(right));
        p->SetTop(float(top));
        p->SetBottom(float(bottom));
    } else if (const IObjLineDefPtr l = LineObj()) {
        double width = l->GetWidth(), length = l->GetLength(), start = l->GetStartLength(), end = l->GetEndLength();
        field("Šířka", width, true);
        field("Délka", length, true);
        field("Délka zahájení", start, false);
        field("Délka zakončení", end, false);
        if (!dlg.Execute(QStringLiteral("Rozměry definice")))
            return;
        l->SetWidth(float(width));
        l->SetLength(float(length));
        l->SetStartLength(float(start));
        l->SetEndLength(float(end));
    } else if (const IObjHatchDefPtr h = HatchObj()) {
        double width = h->GetWidth(), height = h->GetHeight();
        // The definition keeps the angle in radians and the dialog shows whole degrees: 0.7854
        // appears as 45. Confirming writes the rounded value back, so 0.5, which is 28.65 degrees,
        // becomes 29 degrees or 0.5061.
        int32_t degrees = int32_t(std::lround(h->GetAngle() * 180.0 / std::numbers::pi));
        field("Šířka", width, true);
        field("Výška", height, true);
        dlg.AddInteger(QStringLiteral("Natočení"), 100, degrees, 0, 360, 5, QStringLiteral("°"), 0);
        if (!dlg.Execute(QStringLiteral("Rozměry definice")))
            return;
        h->SetWidth(float(width));
        h->SetHeight(float(height));
        h->SetAngle(float(degrees / 180.0 * std::numbers::pi));
    } else
        return;
    // The objects stay as they were: the list has nothing new to show.
    Record(QStringLiteral("nastavení rozměrů"), false);
    // A frame typed larger than the window would lie beyond it.
    if (KeepWholeViewFitted())
        Window().RedrawMap();
}

void TObjDefDlg::EditGridSize()
{
    double size = GridSize;
    if (!TInputEditDlg::Execute(windowTitle(), QStringLiteral("Velikost mřížky"), 100, size, 2, 0.01, 1000, 0.1,
                                QStringLiteral("m"), ipRequired))
        return;
    // The grid belongs to the editor and not to the definition, so it is stored with the settings
    // and makes no undo step.
    GridSize = size;
    StoreSettings();
    Window().RedrawMap();
}

void TObjDefDlg::EditGrfAttributes()
{
    if (!FObj)
        return;
    // The dialog receives the selection as a list of variants, because its parameters travel in a
    // variant map.
    QVariantList selected;
    for (int i : FSelect)
        selected << i;
    // The attributes dialog lives above the editor: it is reached by its
    // class name and works on this very definition.
    QVariantMap params{{QStringLiteral("DatabaseName"), FDatabaseName},
                       {QStringLiteral("TableName"), FTableName},
                       {QStringLiteral("Password"), FPassword},
                       {QStringLiteral("SelectedObjs"), selected},
                       {QStringLiteral("ObjDef"), QVariant::fromValue(FObj)}};
    // The dialog changes FObj directly; the step is recorded only when it reports success.
    if (RunClassCreator(QStringLiteral("TfrmGrfAttrDef"), params, QStringLiteral("TObjDefDlg")))
        Record(QStringLiteral("editace atributů"), true);
}

void TObjDefDlg::SetLinePlacement(TLineObjPlacement Value)
{
    // Applies to objects created or pasted from now on; those already in the definition keep their
    // section.
    FLinePlacement = Value;
    Window().RedrawMap();
}

// To be called once: a second call would connect every action twice, and one click would then run
// it twice. The dialog is the context of the connections, so they end with it.
void TObjDefDlg::ConnectActions()
{
    connect(A_BringFront, &QAction::triggered, this, [this] { BringFront(); });
    connect(A_BringUp, &QAction::triggered, this, [this] { BringUp(); });
    connect(A_BringDown, &QAction::triggered, this, [this] { BringDown(); });
    connect(A_BringBottom, &QAction::triggered, this, [this] { BringBottom(); });
    connect(A_SelectNext, &QAction::triggered, this, [this] { SelectNext(); });
    connect(A_SelectPrev, &QAction::triggered, this, [this] { SelectPrev(); });
    connect(A_Resize, &QAction::triggered, this, [this] { ResizeDefinition(); });
    // The pointer is captured by value, so each connection keeps its own action after the loop has
    // moved on.
    for (QAction* a : {A_Rotate90, A_Rotate180, A_Rotate270, A_FlipHorizontal, A_FlipVertical})
        connect(a, &QAction::triggered, this, [this, a] { TransformDefinition(a); });
    connect(A_Dimensions, &QAction::triggered, this, [this] { EditDimensions(); });
    connect(A_Parameters, &QAction::triggered, this, [this] {
        const IObjPointDefPtr p = PointObj();
        // Only point definitions have this dialog; for the others the action does nothing.
        if (!p)
            return;
        // A cancelled dialog still leaves its step: the editor's undo list
        // follows every run of the dialog.
        TDefParamsDlg::Execute(p);
        // The parameters do not touch the object list, hence false.
        Record(QStringLiteral("parametry definice"), false);
    });
    connect(actEditGrfAttr, &QAction::triggered, this, [this] { EditGrfAttributes(); });
    connect(A_GridSize, &QAction::triggered, this, [this] { EditGridSize(); });
    // The switches are stored at once with the form's placement; no undo step.
    for (QAction* a : {A_GridUse, A_GridShow, A_ScaleShow, A_LabelShow})
        connect(a, &QAction::toggled, this, [this] {
            StoreSettings();
            // A switch can be toggled before the window exists, and then there is nothing to
            // redraw.
            if (FGui)
                Window().RedrawMap();
        });
}
