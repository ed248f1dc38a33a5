/*
 * Edits the vertex lists of a graphic object, with FKind supplying captions, cursors and limits.
 * An edit takes a copy of Elements(), changes it and writes it back with SetElements; FSelect,
 * FElementIndex and the split set hold indexes into that list and must follow it. For pointer
 * gestures BeginPress filters the press, PressAlike acts on the hit and sets FMovingMode,
 * DragVertex or DragBand follow the pointer, and EndVertexDrag or EndBand finish. Marks are drawn
 * in XOR, so a second identical draw removes them, and the fields behind a mark may change only
 * between those two draws.
 */
#include "kernel/modes/EditElementMode.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QRect>

#include <cmath>

namespace {

using namespace EditModeSupport;

// Saving and loading both take the key names from here, so that they cannot drift apart.
const QString ModeKey = QStringLiteral("Mode");
const QString ElementIndexKey = QStringLiteral("ElementIndex");
const QString InElement = QStringLiteral("v prvku ");

constexpr uint32_t SelectColor = 0xFF808080;
constexpr uint32_t TouchColor = 0xFF00FF00;
constexpr uint32_t CrossColor = 0xFFFFFF00;
constexpr uint32_t XorColor = 0xFF000000;

} // namespace

TOMEditElements::TOMEditElements(TOperatingModeType ModeType, TDBAction Action, TElementModeKind Kind)
    : TOMEdit(ModeType, Action), FKind(std::move(Kind))
{
}

void TOMEditElements::DoOnCreate()
{
    // Minus one in SEI and SPI means that no vertex is marked; XorMark returns at once for it.
    SEI = -1;
    SPI = -1;
    TOMEdit::DoOnCreate();
    // Set after the base step, so the mode starts at the first element whatever that step did with
    // the index.
    FElementIndex = 0;
}

void TOMEditElements::SetElements(const TLines& Value)
{
    SetElementsOf(FObj, Value);
}

TIntegerDynArray TOMEditElements::SplitSet() const
{
    // Read from the object on each call and not cached, so it follows a change of FObj.
    return FObj ? ReadSplitSet(*FObj) : TIntegerDynArray();
}

void TOMEditElements::WriteSplit(const TIntegerDynArray& Split)
{
    // Does nothing where splitting is not allowed, which lets RemoveShort write the set back
    // without asking.
    if (FObj && FAllowSplit)
        WriteSplitSet(*FObj, Split);
}

void TOMEditElements::RemoveShort(TLines& Elements, int MinCount)
{
    // The split set is read before elements are removed, while its indexes still fit the list.
    // Selection, current index and split set go through the removal together and the set is
    // written last, so that all of them match the shortened list.
    TIntegerDynArray split = SplitSet();
    RemoveShortElements(Elements, FSelect, FElementIndex, MinCount, split);
    SetElements(Elements);
    WriteSplit(split);
}

// Makes FElementIndex point to an existing element. With two elements and index 5, an empty one is
// appended and the index becomes 2. Just the caller's list grows; the caller still has to store it
// with SetElements.
void TOMEditElements::EnsureElement(TLines& Elements)
{
    if (!Exists(Elements, FElementIndex)) {
        Elements.append(TDynCoordFArray());
        FElementIndex = int(Elements.size()) - 1;
    }
}

void TOMEditElements::Changed(const QString& Caption)
{
    Memory(Caption);
    RedrawModesAndControls();
}

void TOMEditElements::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, ModeKey, SubMode());
    Cfg->WriteInteger(Section, ElementIndexKey, FElementIndex);
}

void TOMEditElements::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // A number the mode does not know gives the basic sub-mode.
    const uint8_t mode = Cfg->ReadByte(Section, ModeKey, 0);
    FSubMode = mode <= FKind.LastSubMode ? mode : 0;
    // The index is taken as stored and may name no element. Users of it test Exists or call
    // EnsureElement first.
    FElementIndex = Cfg->ReadInteger(Section, ElementIndexKey, 0);
    // The selection is not stored, and old entries could point to vertices that the restored
    // elements do not have.
    FSelect.clear();
}

void TOMEditElements::SetSubMode(uint8_t Value)
{
    if (Value == FSubMode)
        return;
    FSubMode = Value;
    ShowSubModeCursor(true);
    RedrawModesAndControls();
}

void TOMEditElements::ShowSubModeCursor(bool Immediately)
{
    // A sub-mode beyond the list, or one with an empty entry, leaves the present cursor alone.
    if (FSubMode < FKind.SubModeCursors.size() && FKind.SubModeCursors[FSubMode])
        SetWindowsCursor(Cursor(FKind.SubModeCursors[FSubMode]), Immediately);
}

bool TOMEditElements::PointerAccepted(TDBAction Action, const std::shared_ptr<IMapWindow>& MapWin,
                                      const TMapCoordF& RP, bool Shift) const
{
    // MapWin is dereferenced when there is an application, so callers have to test it beforehand;
    // BeginPress and PointingDeviceDblClick do so earlier in the same condition.
    const IGrfAppInterfacePtr app = App();
    return !app || app->AcceptPointingDevice(Action, FObj, MapWin->GetWinID(), RP, ShiftState(Shift));
}

// ---- the properties -----------------------------------------------------------------

void TOMEditElements::SetCreateAngle(float Value)
{
    if (Value == FCreateAngle)
        return;
    FCreateAngle = Value;
    RedrawModesAndControls();
}

void TOMEditElements::SetCreateRadius(double Value)
{
    if (Value == FCreateRadius)
        return;
    FCreateRadius = Value;
    RedrawModesAndControls();
}

TDynCoordFArray TOMEditElements::GetFollowContour()
{
    // This getter can alter the object: when the current element is missing, an empty one is added
    // and stored, so the index used below is valid. No undo step is recorded for it.
    TLines elements = Elements();
    if (!Exists(elements, FElementIndex)) {
        EnsureElement(elements);
        SetElements(elements);
    }
    return elements[FElementIndex];
}

void TOMEditElements::SetFollowContour(const TDynCoordFArray& Value)
{
    TLines elements = Elements();
    EnsureElement(elements);
    // The whole current element is replaced, not extended.
    elements[FElementIndex] = Value;
    SetElements(elements);
    Changed(QStringLiteral("následovat linii"));
}

int TOMEditElements::AllPointsCount() const
{
    int count = 0;
    for (const TDynCoordFArray& e : Elements())
        count += int(e.size());
    return count;
}

int TOMEditElements::SelectElementPointsCount() const
{
    const TLines elements = Elements();
    return Exists(elements, FElementIndex) ? int(elements[FElementIndex].size()) : 0;
}

// ---- the operations of the tool bars ---------------------------------------------------

void TOMEditElements::DeleteLastPoint()
{
    TLines elements = Elements();
    // With no current element, or an empty one, nothing is changed and no undo step arises.
    if (!Exists(elements, FElementIndex) || elements[FElementIndex].isEmpty())
        return;
    DeleteElementPoint(elements, FSelect, FElementIndex, int(elements[FElementIndex].size()) - 1);
    SetElements(elements);
    Memory(QStringLiteral("vymazat poslední bod"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditElements::SpinPoints()
{
    // Reversing renumbers the vertices: of five, number 1 becomes number 3. A kept selection would
    // point to other vertices than before.
    FSelect.clear();
    TLines elements = Elements();
    if (Exists(elements, FElementIndex)) {
        elements[FElementIndex] = ReverseCoords(elements[FElementIndex]);
        SetElements(elements);
    }
    Changed(FKind.SpinCaption);
}

void TOMEditElements::CreateNewElement()
{
    TLines elements = Elements();
    elements.append(TDynCoordFArray());
    // The new element is the last one, so the next vertex created goes into it. It is stored empty
    // and without an undo step.
    FElementIndex = int(elements.size()) - 1;
    SetElements(elements);
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditElements::SelectNextElement()
{
    TLines elements = Elements();
    if (elements.isEmpty())
        return;
    // The order matters: stepping on chooses the element, RemoveShort may shift its index, and the
    // points are selected last, with the index that is valid by then.
    StepToNextElement(elements, FSelect, FElementIndex);
    RemoveShort(elements, 0);
    SelectElementPoints(FSelect, elements, FElementIndex);
    RedrawModesAndControls();
}

void TOMEditElements::Clear()
{
    SetElements(TLines());
    FElementIndex = 0;
    FSelect.clear();
    Memory(FKind.ClearCaption);
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditElements::DeleteSelect()
{
    TLines elements = Elements();
    DeleteSelectedPoints(elements, FSelect);
    // RemoveShort also writes the list back, so there is no separate SetElements for the deleted
    // points.
    RemoveShort(elements, 0);
    Memory(QStringLiteral("vymazat vybrané body"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditElements::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    FSelect.clear();
    TLines elements = Elements();
    // Every pasted run becomes an element of its own with all its vertices selected. As the old
    // selection was cleared, just the pasted points are selected afterwards and the last run is
    // the current element.
    const auto add = [&](const TDynCoordFArray& Element) {
        elements.append(Element);
        FElementIndex = int(elements.size()) - 1;
        for (int k = 0; k < Element.size(); ++k)
            SelectPoint(FSelect, FElementIndex, k);
    };
    const int count = ClipBoard ? ClipBoard->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(ClipBoard->GetObject(i));
        if (!obj)
            continue;
        switch (obj->GetKind()) {
        case 1:
        case 4:
            // Objects of these kinds give an element of a single vertex, their origin.
            add(TDynCoordFArray{obj->GetOrigin()});
            break;
        case 2:
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
                for (const TDynCoordFArray& e : line->GetElements())
                    add(e);
            break;
        // An empty ring is passed on as it is, so CloseCoords is never called with an empty list.
        case 3:
            // An open element takes a ring's closing edge along.
            if (const auto area = std::dynamic_pointer_cast<IObjArea>(obj))
                for (const TDynCoordFArray& ring : area->GetElements())
                    add(FKind.Closed || ring.isEmpty() ? ring : CloseCoords(ring));
            break;
        case 5:
        case 9:
            if (const auto shape = std::dynamic_pointer_cast<IObjArcShape>(obj))
                add(shape->Coords());
            break;
        // Objects of other kinds are skipped without a message.
        default:
            break;
        }
    }
    // Written once after the loop, so that the whole paste is a single undo step.
    SetElements(elements);
    Memory(FKind.PasteCaption);
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

// ---- the dispatcher's operations -------------------------------------------------------

void TOMEditElements::SignalActivate(bool Started)
{
    TOMEdit::SignalActivate(Started);
    ShowSubModeCursor(false);
}

TMapCoordF TOMEditElements::ActiveCoord()
{
    // Outside the basic sub-mode there is no active coordinate and a default one is returned.
    if (!BasicSubMode())
        return {};
    return ActiveElementCoord(Elements(), FSelect, FElementIndex);
}

TMapRectF TOMEditElements::ActiveRect(float Angle)
{
    TMapRectF r;
    r.Angle = Angle;
    // With nothing selected the rectangle is that of the whole object. An empty one that carries
    // just the angle is the answer when there is no object or the selection yields no points.
    if (FSelect.empty() || !BasicSubMode())
        return FObj ? FObj->Rect(Angle) : r;
    const TDynCoordFArray selected = SelectedCoords(Elements(), FSelect);
    return selected.isEmpty() ? r : CoordsRect(selected, Angle);
}

void TOMEditElements::SelectAll()
{
    SelectAllPoints(FSelect, Elements());
    RedrawModesAndControls();
}

void TOMEditElements::UnselectAll()
{
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditElements::InvertSelect()
{
    InvertSelection(FSelect, Elements());
    RedrawModesAndControls();
}

bool TOMEditElements::CanAccept()
{
    const TLines elements = Elements();
    // Here neither the base test nor the vertex minimum is asked. With three elements, a split set
    // of {1} is accepted, since element 1 is in and element 0 is out; an empty set or {0, 1, 2}
    // leaves one side empty and is refused.
    if (FAllowSplit) {
        // A split needs elements on both sides.
        const TIntegerDynArray split = SplitSet();
        bool in = false, out = false;
        for (int e = 0; e < elements.size(); ++e)
            (split.contains(e) ? in : out) = true;
        return in && out;
    }
    if (!TOMEdit::CanAccept())
        return false;
    // One element with enough vertices suffices; the others may be shorter.
    for (const TDynCoordFArray& e : elements)
        if (e.size() >= FKind.MinVertices)
            return true;
    return FAllowEmpty;
}

TMapCoordF TOMEditElements::ConstrainPoint(const TMapCoordF& P) const
{
    // Hovering, clicking and snapping all come through here, so the previewed position and the
    // created vertex obey the same angle and radius.
    return ConstrainElementPoint(Elements(), FElementIndex, P, FCreateAngle, FCreateRadius);
}

// ---- marks and shown copies ----------------------------------------------------------------

void TOMEditElements::XorMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    // Draws the mark, or removes it when it is already there. The indexes are checked against the
    // present list because it may have become shorter since the mark was set.
    if (SEI < 0 || SPI < 0)
        return;
    const TLines elements = Elements();
    if (!Exists(elements, SEI) || SPI >= elements[SEI].size())
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(elements[SEI][SPI], ptRect, VertexSizes[Sensitivity()]);
    }
}

void TOMEditElements::ClearMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    // The old indexes are needed to draw the mark away, so they are reset after that. Without a
    // mark this does no harm.
    XorMark(MapWin);
    SEI = SPI = -1;
}

void TOMEditElements::MoveMark(const std::shared_ptr<IMapWindow>& MapWin, int E, int P)
{
    // Removes the mark at the old vertex before the indexes change, then draws it at the new one.
    // Swapping these steps would leave the old mark on the screen.
    XorMark(MapWin);
    SEI = E;
    SPI = P;
    XorMark(MapWin);
}

void TOMEditElements::XorPosition(const std::shared_ptr<IMapWindow>& MapWin)
{
    // The preview dot is shown just while an angle or radius constrains new points and nothing is
    // selected. Erasing depends on the same conditions, so they must not change between the two
    // draws without a repaint.
    if (Unset(Cur) || !FSelect.empty() || !(FCreateAngle > 0 || FCreateRadius > 0))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(Cur, ptFullRect, SmallSizes[Sensitivity()]);
    }
}

void TOMEditElements::MovePosition(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    // Cur still holds the old position here, which is what erases the old dot.
    XorPosition(MapWin);
    Cur = ConstrainPoint(RP);
    XorPosition(MapWin);
}

void TOMEditElements::XorBand(const std::shared_ptr<IMapWindow>& MapWin)
{
    // A band without extent is skipped. This holds for drawing and erasing alike, so the pairs
    // stay balanced.
    if (SameCoord(M1, M2))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawRectangle(M1, M2);
    }
}

void TOMEditElements::CopyRun(IMapObjects& ClipBoard, const TDynCoordFArray& Run, bool AsPoint)
{
    if (AsPoint) {
        auto point = NewMapObject<TObjPoint>();
        // Run must hold at least one vertex when it is copied as a point.
        point->SetOrigin(Run.first());
        ClipBoard.Add(point);
        return;
    }
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd(Run);
    ClipBoard.Add(line);
}

void TOMEditElements::ShowCopy(const TLines& Shown)
{
    if (!FObj)
        return;
    // The change goes into a duplicate, so the object and its undo history stay untouched while
    // the pointer moves.
    const IGrfObjectPtr copy = FObj->DuplicateGrf();
    SetElementsOf(copy, Shown);
    PaintStandIn(copy, false);
}

TLines TOMEditElements::MovedCopy() const
{
    TLines elements = Elements();
    // The shift is the full way from M1 to M2, applied to the stored elements, so repeated moves
    // do not add up. From M1 X 100, Y 200 to M2 X 130, Y 190 the call receives -10 and then 30:
    // the Y difference goes first.
    MoveSelectedPoints(elements, FSelect, M2.Y - M1.Y, M2.X - M1.X);
    return elements;
}

// ---- pieces of the pointer gestures ---------------------------------------------------

bool TOMEditElements::VertexHint(int E, int P)
{
    const QString en = ElementName(E);
    // Returns whether the vertex is already selected, which tells the caller if a press would move
    // it or first select it. The hint is set in both cases.
    if (!PointSelected(FSelect, E, P)) {
        FHint = InElement + en + QStringLiteral(" vybrat bod ") + PointName(P);
        return false;
    }
    if (FSelect.size() < 2)
        FHint = InElement + en + QStringLiteral(" posunout bod ") + PointName(P);
    else
        FHint = QStringLiteral("posunout vybrané body (") + QString::number(FSelect.size()) + u')';
    return true;
}

void TOMEditElements::CreateHint(const TLines& Elements)
{
    const int cur = FElementIndex;
    // The size of the element is the index the new vertex will get: with three vertices, 0 to 2,
    // it is 3.
    if (Exists(Elements, cur))
        FHint = InElement + ElementName(cur) + QStringLiteral(" přidat nový bod ") + PointName(int(Elements[cur].size()));
    else
        FHint = InElement + ElementName(cur) + QStringLiteral(" přidat první bod");
}

bool TOMEditElements::SplitClearHint()
{
    // True means that there is a split set to empty. The hint set here also serves as the undo
    // caption when PressAlike clears the set.
    if (SplitSet().isEmpty()) {
        FHint = QStringLiteral("vybrat prvky pro rozdělení");
        return false;
    }
    FHint = QStringLiteral("vyprázdnit výběr prvků pro rozdělění");
    return true;
}

void TOMEditElements::SplitHint(int E)
{
    // The text names what a press would do, hence the opposite of the present state of the
    // element.
    FHint = (SplitSet().contains(E) ? QStringLiteral("neoddělovat") : QStringLiteral("oddělit")) +
            QStringLiteral(" prvek ") + ElementName(E);
}

void TOMEditElements::InsertOnSegment(TLines& Elements, int E, int P, const TMapCoordF& RP)
{
    const TDynCoordFArray& e = Elements[E];
    // The foot must be computed before the insertion, because e refers to the very list that
    // grows. The new vertex lies on the line of the segment, and SegmentEnd supplies the index of
    // the other end. On segment 2 it becomes vertex 3.
    const TMapCoordF foot = ProjectCoordOnLine(RP, e[P], e[SegmentEnd(P, int(e.size()))]);
    Elements[E].insert(P + 1, foot);
    // Stored without an undo step. PressAlike goes on with a drag of the new vertex, and
    // EndVertexDrag records insertion and move together.
    SetElements(Elements);
    M1 = M2 = foot;
    MEI = E;
    MPI = P + 1;
    SEI = SPI = -1;
    Beep(btInsertPoint);
}

void TOMEditElements::GrabVertex(const TLines& Elements, int E, int P)
{
    // The drag starts at the vertex itself and not at the pointer, so the grabbed vertex lands
    // exactly on M2 even when the press was a little beside it.
    M1 = M2 = Elements[E][P];
    MEI = E;
    MPI = P;
    SEI = SPI = -1;
}


int16_t TOMEditElements::HitCursor(TElementMovingMode Mode)
{
    switch (Mode) {
    case mmInsert:
        return Cursor("CUR_CROSSINSERT");
    case mmCreate:
        return Cursor("CUR_CROSS");
    case mmMove:
        return Cursor("CUR_CROSSMOVE");
    case mmSelect:
    case mmSelectLine:
    case mmEquidistantSelect:
        return Cursor("CUR_CROSSSELECT");
    case mmCutNone:
        return Cursor("CUR_CUTDOWN");
    case mmCutPoint:
    case mmCutLine:
        return Cursor("CUR_CUTUP");
    case mmCutSelect:
        return Cursor("CUR_CUTSELECT");
    case mmEraseNone:
        return Cursor("CUR_ERASEDOWN");
    case mmErasePoint:
    case mmEraseLine:
        return Cursor("CUR_ERASEUP");
    case mmEraseSelect:
        return Cursor("CUR_ERASESELECT");
    case mmPaint:
        return Cursor("CUR_PAINT");
    case mmPaintSelect:
        return Cursor("CUR_PAINTSELECT");
    case mmPaintSelectLine:
        return Cursor("CUR_PAINTLINE");
    case mmEquidistant:
        return Cursor("CUR_CROSSLR");
    case mmSplitSelect:
        return Cursor("CUR_SELECT");
    default:
        return crDefault;
    }
}

void TOMEditElements::Hover(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, const THit& Hit)
{
    SetWindowsCursor(HitCursor(Hit.Mode), true);
    // Creating moves the preview dot, cutting or erasing a vertex moves the mark, and their other
    // variants take the mark away. Modes not listed leave both as they are.
    switch (Hit.Mode) {
    case mmCreate:
        MovePosition(MapWin, RP);
        break;
    case mmCutPoint:
    case mmErasePoint:
        MoveMark(MapWin, Hit.Element, Hit.Index);
        break;
    case mmCutNone:
    case mmCutLine:
    case mmCutSelect:
    case mmEraseNone:
    case mmEraseLine:
    case mmEraseSelect:
        ClearMark(MapWin);
        break;
    default:
        break;
    }
}

void TOMEditElements::DragVertex(const TMapCoordF& RP, TElementMovingMode Snap)
{
    switch (Snap) {
    case mmSnap:
        SetWindowsCursor(Cursor("CUR_CROSSSELECT"), true);
        break;
    case mmConnect:
    case mmDisconnect:
        SetWindowsCursor(Cursor("CUR_CROSSCONNECT"), true);
        break;
    case mmJoin:
        SetWindowsCursor(Cursor("CUR_CROSSJOIN"), true);
        break;
    default:
        SetWindowsCursor(Cursor("CUR_CROSSMOVE"), true);
        break;
    }
    // With a snap the target's coordinate is taken unrounded, so both vertices coincide exactly.
    // SEI and SPI must then name an existing vertex, as they are used here without a check.
    M2 = Snap != mmNone ? Elements()[SEI][SPI] : RoundCoord(RP);
    ShowCopy(MovedCopy());
}

bool TOMEditElements::BeginPress(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // The window is tested first because PointerAccepted may dereference it.
    if (!MapWin || !HasOwnObject() || !PointerAccepted(TDBAction(0), MapWin, RP, Shift))
        return false;
    MM = false;
    if (FMovingMode != mmNone)
        return false;
    // Remembers the undo position before the press acts. PointingDeviceDblClick compares with it
    // to learn whether the first click recorded anything.
    FPressMemory = MemoryIndex();
    return true;
}

// Carries out the press for the hit modes listed here and returns true. False means that nothing
// was done and the caller has to deal with the hit itself.
bool TOMEditElements::PressAlike(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift,
                                 const THit& Hit, TLines& Elements)
{
    const int E = Hit.Element, P = Hit.Index;
    switch (Hit.Mode) {
    case mmInsert:
        InsertOnSegment(Elements, E, P, RP);
        // The new vertex becomes the whole selection, so the drag that follows moves it alone.
        FSelect = {{E, P + 1}};
        FElementIndex = E;
        FMovingMode = mmMove;
        RedrawModesAndControls();
        return true;
    case mmCreate:
        // A press that clears a selection adds no vertex on release.
        MS = !FSelect.empty();
        // With Shift the selection is kept so that a band can extend it. MS is true in that case
        // as well, so a mere click still adds no vertex.
        if (MS && !Shift) {
            FSelect.clear();
            RedrawModesAndControls();
        }
        // Whether this press is a click or a selection band is still open. MT and M1 record when
        // and where it began, and EndBand decides.
        FMovingMode = mmSelect;
        MT = CurrentMSecs();
        M1 = M2 = RP;
        SEI = SPI = -1;
        return true;
    case mmMove:
        if (Shift)
            MDel = true;
        SelectPointLast(FSelect, E, P);
        FMovingMode = mmMove;
        GrabVertex(Elements, E, P);
        return true;
    case mmSelect:
        // Without Shift the vertex replaces the selection and its element becomes the current one;
        // with Shift it joins the selection and the current element stays.
        if (!Shift) {
            FSelect = {{E, P}};
            FElementIndex = E;
        } else
            SelectPoint(FSelect, E, P);
        RedrawModesAndControls();
        // A vertex selected by the press is dragged at once.
        FMovingMode = PressHit(MapWin, RP).Mode == mmMove ? mmMove : mmNone;
        GrabVertex(Elements, E, P);
        return true;
    case mmSelectLine:
    case mmCutSelect:
    case mmEraseSelect:
    case mmEquidistantSelect:
        // Hitting a line makes its element current and selects no vertex. No drag starts, as
        // FMovingMode stays mmNone.
        FElementIndex = E;
        FSelect.clear();
        SEI = SPI = -1;
        RedrawModesAndControls();
        return true;
    case mmSplitClear:
        WriteSplit({});
        Changed(FHint);
        return true;
    case mmSplitSelect: {
        TIntegerDynArray split = SplitSet();
        // Pressing the same element twice restores the former split set, with an undo step for
        // each press.
        ArrayToggleInteger(split, E);
        WriteSplit(split);
        Changed(FHint);
        return true;
    }
    default:
        return false;
    }
}

void TOMEditElements::DragBand(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    // Until ClickMs has passed the press still counts as a click, so a slight shake of the pointer
    // draws no band.
    if (CurrentMSecs() - MT <= FKind.ClickMs)
        return;
    SetWindowsCursor(Cursor("CUR_CROSSSELECT"), true);
    // Erases the band at the old M2, which has to happen before M2 changes. On the first pass M1
    // equals M2 and there is nothing to erase.
    XorBand(MapWin);
    M2 = RP;
    XorBand(MapWin);
}

void TOMEditElements::EndBand(const std::shared_ptr<IMapWindow>& MapWin, bool Shift)
{
    // The band is removed first, while M1 and M2 still describe what is on the screen.
    XorBand(MapWin);
    // A band needs both MM and enough time. With ClickMs at 200, a release after 250 ms selects if
    // MM is set; without MM, or after 150 ms, it is a click and adds a vertex unless MS forbids
    // it.
    if (MM && CurrentMSecs() - MT > FKind.ClickMs)
        SelectInRect(MapWin, Shift);
    else if (!MS) {
        TLines elements = Elements();
        // The vertex goes where the button was pressed, not where it was released, and is rounded
        // after the constraint has been applied.
        const TMapCoordF p = RoundCoord(ConstrainPoint(M1));
        EnsureElement(elements);
        elements[FElementIndex].append(p);
        SetElements(elements);
        Beep(btInsertPoint);
        Memory(FHint);
    }
    FMovingMode = mmNone;
    RedrawModesAndControls();
}

void TOMEditElements::EndVertexDrag(bool Unselect)
{
    // MEI and MPI still name the vertex that was grabbed at the press.
    if (Unselect)
        UnselectPoint(FSelect, MEI, MPI);
    SEI = SPI = -1;
    FMovingMode = mmNone;
    // Only the undo step and the redraw happen here. The moved elements must have been stored by
    // the caller before this.
    Changed(FHint);
}

void TOMEditElements::BeginShift(int E, int P)
{
    FMovingMode = mmEquidistant;
    MEI = E;
    MPI = P;
    // Each shift starts from nothing: a press and release without a
    // move shifts by nothing, never by the previous shift's distance.
    EDist = 0;
}

void TOMEditElements::EndShift()
{
    SetElements(ShiftedCopy());
    FMovingMode = mmNone;
    RedrawModesAndControls();
    Memory(FHint);
}

void TOMEditElements::SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    // The comparison is done in window pixels, since the band is upright on the screen.
    // Normalizing makes it work from whichever corner the drag began, and points on the edge count
    // as inside.
    const QRect band = QRect(pr->TransformR2W(M1), pr->TransformR2W(M2)).normalized();
    const TLines elements = Elements();
    for (int e = 0; e < elements.size(); ++e)
        for (int k = 0; k < elements[e].size(); ++k) {
            if (!band.contains(pr->TransformR2W(elements[e][k])))
                continue;
            // With Shift each vertex in the band changes its state. Without it the band just adds,
            // and the test keeps a vertex from being selected twice.
            const bool selected = PointSelected(FSelect, e, k);
            if (Shift && selected)
                UnselectPoint(FSelect, e, k);
            else if (!selected)
                SelectPoint(FSelect, e, k);
        }
}

void TOMEditElements::SetShift(double Distance, double Pixel)
{
    EDist = Distance;
    // Small shifts snap back to zero, then FCreateRadius serves as the step. With 6 grid pixels
    // and a Pixel of 0.5 the limit is 1.5, so 1.2 becomes 0; with a radius of 2, 4.7 is 2.35
    // steps, rounded to 2, and gives 4.
    if (std::fabs(EDist) < SensitivityGridPixels(Sensitivity()) / 2.0 * Pixel)
        EDist = 0;
    if (FCreateRadius > 0)
        EDist = std::nearbyint(EDist / FCreateRadius) * FCreateRadius;
}

void TOMEditElements::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                             bool Shift)
{
    // The sub-mode is asked last, so the application hears of the double click even when the mode
    // then ignores it.
    if (!MapWin || !PointerAccepted(TDBAction(3), MapWin, RP, Shift) || !BasicSubMode())
        return;
    // The entry of the first click is replaced, when that click recorded
    // one: an earlier change must never be overwritten.
    if (MemoryIndex() > FPressMemory)
        StepMemoryBack();
    DeleteSelect();
}

void TOMEditElements::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                             const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    if (!MapWin || !HasOwnObject())
        return;
    // The constraint is applied first, so the application judges the position that will really be
    // used.
    const TMapCoordF P = ConstrainPoint(RP);
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), P, SnapInfo))
        return;
    // A running gesture is completed at the snapped position through the normal move and release,
    // which do their own recording.
    if (FMovingMode != mmNone) {
        PointingDeviceMove(MapWin, P, false);
        PointingDeviceUp(MapWin, P, false);
        return;
    }
    if (!BasicSubMode())
        return;
    const TMapCoordF A = ActiveCoord();
    // The active coordinate is already there, so nothing is changed or recorded.
    if (SameCoord(P, A))
        return;
    TLines elements = Elements();
    if (!FSelect.empty()) {
        // All selected vertices shift by the way from the active coordinate to P, so their shape
        // is kept and the active one lands on P.
        MoveSelectedPoints(elements, FSelect, P.Y - A.Y, P.X - A.X);
        SetElements(elements);
        Beep(btSnap);
        Memory(QStringLiteral("přichytit vybrané body (") + QString::number(FSelect.size()) + u')');
    } else {
        EnsureElement(elements);
        elements[FElementIndex].append(P);
        SetElements(elements);
        Beep(btSnap);
        // The caption counts from 1: element index 0 is shown as 1, and the size after appending
        // is the number of the new vertex.
        Memory(QStringLiteral("v prvku č. ") + QString::number(FElementIndex + 1) +
               QStringLiteral(" přichytit nový bod č. ") + QString::number(elements[FElementIndex].size()));
    }
    RedrawModesAndControls();
}

// ---- painting -------------------------------------------------------------------------------------

void TOMEditElements::PaintCrosses(IMapCanvas& MC, const TLines& Elements)
{
    // Crossings are computed again just when the elements differ from those of the last
    // computation, so a plain repaint reuses them. An empty remembered list leads to a new
    // computation each time.
    if (FCrossElements.isEmpty() || FCrossElements != Elements) {
        FCrosses = ElementCrossings(Elements, FKind.Closed);
        FCrossElements = Elements;
    }
    const TSensitivity s = Sensitivity();
    for (const TCross& c : FCrosses)
        MC.DrawPoint(c.Point, ActiveColor(c.CrossType == ctTouch ? TouchColor : CrossColor), ptFullCircle,
                     CrossSizes[s], 0, 0);
}

void TOMEditElements::PaintSelection(IMapCanvas& MC, const TLines& Elements)
{
    if (!BasicSubMode())
        return;
    const TSensitivity s = Sensitivity();
    // Entries that no longer match a vertex are passed over, so a selection that is out of date
    // cannot read beyond the lists.
    for (const TELSelectItem& sel : FSelect)
        if (Exists(Elements, sel.Obj) && sel.Point >= 0 && sel.Point < Elements[sel.Obj].size())
            MC.DrawPoint(Elements[sel.Obj][sel.Point], SelectColor, ptRect, VertexSizes[s], 0, 0);
}
