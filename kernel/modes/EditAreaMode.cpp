#include "kernel/modes/EditAreaMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QRect>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The helpers both element edit modes draw and label with.
using namespace EditModeSupport;

using TEAMovingMode = TOMEditArea::TEAMovingMode;

const QString ModeKey = QStringLiteral("Mode");
const QString ElementIndexKey = QStringLiteral("ElementIndex");
const QString InElement = QStringLiteral("v prvku ");

constexpr uint32_t RingColor = 0xFF0000FF;
constexpr uint32_t SplitColor = 0xFFFF0000;
constexpr uint32_t FillColor = 0x20808080;
constexpr uint32_t VertexColor = 0xFFFFFFFF;
constexpr uint32_t SelectColor = 0xFF808080;
constexpr uint32_t TouchColor = 0xFF00FF00;
constexpr uint32_t CrossColor = 0xFFFFFF00;
constexpr uint32_t LabelColor = 0xFF000000;
constexpr uint32_t XorColor = 0xFF000000;
// The grid of the search for a ring's label point.
constexpr int LabelGrid = 20;

// Index K of a ring of N vertices taken round the ring.
int Wrap(int K, int N)
{
    return N > 0 ? ((K % N) + N) % N : 0;
}

// Vertices From .. To of Ring, both included.
TDynCoordFArray Span(const TDynCoordFArray& Ring, int From, int To)
{
    return To < From ? TDynCoordFArray() : Ring.mid(From, To - From + 1);
}

TLines Closed(const TLines& Rings)
{
    TLines closed;
    for (const TDynCoordFArray& r : Rings)
        if (!r.isEmpty())
            closed.append(CloseCoords(r));
    return closed;
}

// A ring as the mode keeps it: the closing edge is not stored.
TDynCoordFArray Opened(TDynCoordFArray Ring)
{
    if (Ring.size() > 1 && SameCoord(Ring.first(), Ring.last()))
        Ring.removeLast();
    return Ring;
}

bool Accepted(const IGrfAppInterfacePtr& App, TDBAction Action, const IGrfObjectPtr& Obj,
              const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TShiftState Shift)
{
    return !App || App->AcceptPointingDevice(Action, Obj, MapWin->GetWinID(), RP, Shift);
}

} // namespace

TOMEditArea::TOMEditArea(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

void TOMEditArea::DoOnCreate()
{
    SEI = -1;
    SPI = -1;
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<tObjArea>());
    TOMEdit::DoOnCreate();
    FElementIndex = 0;
}

std::shared_ptr<IObjArea> TOMEditArea::Area() const
{
    return std::dynamic_pointer_cast<IObjArea>(FObj);
}

TLines TOMEditArea::Elements() const
{
    const auto area = Area();
    return area ? area->GetElements() : TLines();
}

void TOMEditArea::SetElements(const TLines& Value)
{
    if (const auto area = Area())
        area->SetElements(Value);
}

TIntegerDynArray TOMEditArea::SplitSet() const
{
    return FObj ? ReadSplitSet(*FObj) : TIntegerDynArray();
}

void TOMEditArea::WriteSplit(const TIntegerDynArray& Split)
{
    if (FObj && FAllowSplit)
        WriteSplitSet(*FObj, Split);
}

void TOMEditArea::RemoveShort(TLines& Rings, int MinCount)
{
    TIntegerDynArray split = SplitSet();
    RemoveShortElements(Rings, FSelect, FElementIndex, MinCount, split);
    SetElements(Rings);
    WriteSplit(split);
}

void TOMEditArea::UpdateSplitSet(const TLines& Rings, int E, int NewElement)
{
    if (!FAllowSplit)
        return;
    // A ring whose first vertex lies inside another one is a hole of it and
    // goes with it, whatever lies nearer.
    const auto inside = [&Rings](int I, int J) {
        return !Rings[I].isEmpty() && !Rings[J].isEmpty() && CoordInArea(Rings[I].first(), CloseCoords(Rings[J]));
    };
    const auto distance = [&Rings](int I, int J) {
        double best = 1e38;
        for (const TMapCoordF& a : Rings[I])
            for (const TMapCoordF& b : Rings[J])
                best = std::min(best, CoordDistance(a, b));
        return best < 0.0001 ? 0.0 : best;
    };
    const auto size = [&Rings](int I) { return Rings[I].size() < 3 ? 0.0 : GetAreaSize(CloseCoords(Rings[I])); };
    WriteSplit(UpdatedSplitSet(Rings, E, NewElement, distance, size, inside));
}

void TOMEditArea::EnsureElement(TLines& Rings)
{
    if (!Exists(Rings, FElementIndex)) {
        Rings.append(TDynCoordFArray());
        FElementIndex = int(Rings.size()) - 1;
    }
}

void TOMEditArea::Changed(const QString& Caption)
{
    Memory(Caption);
    RedrawModesAndControls();
}

void TOMEditArea::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, ModeKey, uint8_t(FMode));
    Cfg->WriteInteger(Section, ElementIndexKey, FElementIndex);
}

void TOMEditArea::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const uint8_t mode = Cfg->ReadByte(Section, ModeKey, 0);
    FMode = mode <= uint8_t(eamSplit) ? TEditAreaMode(mode) : eamBasic;
    FElementIndex = Cfg->ReadInteger(Section, ElementIndexKey, 0);
    FSelect.clear();
}

// ---- the properties -----------------------------------------------------------------

void TOMEditArea::SetMode(TEditAreaMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    if (FMode == eamBasic)
        SetWindowsCursor(Cursor("CUR_CROSS"), true);
    else if (FMode == eamCut)
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
    RedrawModesAndControls();
}

void TOMEditArea::SetCreateAngle(float Value)
{
    if (Value == FCreateAngle)
        return;
    FCreateAngle = Value;
    RedrawModesAndControls();
}

void TOMEditArea::SetCreateRadius(double Value)
{
    if (Value == FCreateRadius)
        return;
    FCreateRadius = Value;
    RedrawModesAndControls();
}

TDynCoordFArray TOMEditArea::GetFollowContour()
{
    TLines rings = Elements();
    if (!Exists(rings, FElementIndex)) {
        EnsureElement(rings);
        SetElements(rings);
    }
    return rings[FElementIndex];
}

void TOMEditArea::SetFollowContour(const TDynCoordFArray& Value)
{
    TLines rings = Elements();
    EnsureElement(rings);
    rings[FElementIndex] = Value;
    SetElements(rings);
    Changed(QStringLiteral("následovat linii"));
}

int TOMEditArea::AllPointsCount() const
{
    const auto area = Area();
    return area ? area->GetTotalCoordCount() : 0;
}

int TOMEditArea::SelectElementPointsCount() const
{
    const TLines rings = Elements();
    return Exists(rings, FElementIndex) ? int(rings[FElementIndex].size()) : 0;
}

double TOMEditArea::SelectAreaSize() const
{
    const auto area = Area();
    return area && FElementIndex >= 0 && FElementIndex < area->GetElementCount() ? area->ElementSize(FElementIndex)
                                                                                  : 0;
}

double TOMEditArea::SelectAreaLength() const
{
    const auto area = Area();
    return area && FElementIndex >= 0 && FElementIndex < area->GetElementCount()
               ? area->ElementLength(FElementIndex)
               : 0;
}

double TOMEditArea::AreaLength() const
{
    const auto area = Area();
    return area ? area->AreaLength() : 0;
}

double TOMEditArea::AreaSize() const
{
    const auto area = Area();
    return area ? area->AreaSize() : 0;
}

int TOMEditArea::ElementCount() const
{
    const auto area = Area();
    return area ? area->GetElementCount() : 0;
}

// ---- the operations of the tool bars ---------------------------------------------------

void TOMEditArea::DeleteLastPoint()
{
    TLines rings = Elements();
    if (!Exists(rings, FElementIndex) || rings[FElementIndex].isEmpty())
        return;
    DeleteElementPoint(rings, FSelect, FElementIndex, int(rings[FElementIndex].size()) - 1);
    SetElements(rings);
    Memory(QStringLiteral("vymazat poslední bod"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditArea::SpinPoints()
{
    FSelect.clear();
    TLines rings = Elements();
    if (Exists(rings, FElementIndex)) {
        rings[FElementIndex] = ReverseCoords(rings[FElementIndex]);
        SetElements(rings);
    }
    Changed(QStringLiteral("převrátit orientaci elementu"));
}

void TOMEditArea::CreateNewElement()
{
    TLines rings = Elements();
    rings.append(TDynCoordFArray());
    FElementIndex = int(rings.size()) - 1;
    SetElements(rings);
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditArea::SelectNextElement()
{
    TLines rings = Elements();
    if (rings.isEmpty())
        return;
    StepToNextElement(rings, FSelect, FElementIndex);
    RemoveShort(rings, 0);
    SelectElementPoints(FSelect, rings, FElementIndex);
    RedrawModesAndControls();
}

void TOMEditArea::Clear()
{
    if (const auto area = Area())
        area->SetElementCount(0);
    FElementIndex = 0;
    FSelect.clear();
    Memory(QStringLiteral("vymazat celou plochu"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditArea::DeleteSelect()
{
    TLines rings = Elements();
    DeleteSelectedPoints(rings, FSelect);
    RemoveShort(rings, 0);
    Memory(QStringLiteral("vymazat vybrané body"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditArea::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard)
        return;
    const TLines rings = Elements();
    for (int e = 0; e < rings.size(); ++e) {
        const TDynCoordFArray& ring = rings[e];
        QList<TDynCoordFArray> runs = SelectedRuns(ring, FSelect, e);
        // A run through the last vertex goes on over the closing edge.
        if (runs.size() > 1 && PointSelected(FSelect, e, int(ring.size()) - 1) && PointSelected(FSelect, e, 0)) {
            runs.first() = JoinCoords(runs.last(), runs.first());
            runs.removeLast();
        }
        if (runs.size() == 1 && runs.first().size() == ring.size()) {
            auto area = NewMapObject<tObjArea>();
            area->ElementAdd(ring);
            ClipBoard->Add(area);
            continue;
        }
        for (const TDynCoordFArray& r : runs) {
            if (r.size() == 1) {
                auto point = NewMapObject<TObjPoint>();
                point->SetOrigin(r.first());
                ClipBoard->Add(point);
                continue;
            }
            auto line = NewMapObject<TObjLine>();
            line->ElementAdd(r);
            ClipBoard->Add(line);
        }
    }
    Beep(btDeletePoint);
}

void TOMEditArea::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    FSelect.clear();
    TLines rings = Elements();
    const auto add = [&](const TDynCoordFArray& Ring) {
        rings.append(Ring);
        FElementIndex = int(rings.size()) - 1;
        for (int k = 0; k < Ring.size(); ++k)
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
            add(TDynCoordFArray{obj->GetOrigin()});
            break;
        case 2:
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
                for (const TDynCoordFArray& e : line->GetElements())
                    add(e);
            break;
        case 3:
            if (const auto area = std::dynamic_pointer_cast<IObjArea>(obj))
                for (const TDynCoordFArray& ring : area->GetElements())
                    add(ring);
            break;
        case 5:
        case 9:
            if (const auto shape = std::dynamic_pointer_cast<IObjArcShape>(obj))
                add(shape->Coords());
            break;
        default:
            break;
        }
    }
    SetElements(rings);
    Memory(QStringLiteral("vložit"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

void TOMEditArea::Reduce(bool ElementsConstruct, double MaxSize)
{
    FElementIndex = 0;
    FSelect.clear();
    if (const auto area = Area())
        area->Reduce(ElementsConstruct, MaxSize);
    Changed(QStringLiteral("redukce vrcholů"));
}

void TOMEditArea::Combine(TIntersectAreaOperator Op, const QString& Caption)
{
    TLines rings = Elements();
    if (!Exists(rings, FElementIndex))
        return;
    const TDynCoordFArray taken = rings.takeAt(FElementIndex);
    TLines result;
    for (const TDynCoordFArray& r : IntersectAreas(Closed(rings), Closed({taken}), Op))
        result.append(Opened(r));
    SetElements(result);
    FSelect.clear();
    FElementIndex = 0;
    Changed(Caption);
}

void TOMEditArea::Union()
{
    Combine(iaoUnion, QStringLiteral("sloučit vybraný prvek"));
}

void TOMEditArea::Difference()
{
    Combine(iaoDifferenceA, QStringLiteral("vyříznout vybraný prvek"));
}

// ---- the dispatcher's operations -------------------------------------------------------

void TOMEditArea::SignalActivate(bool Started)
{
    TOMEdit::SignalActivate(Started);
    if (FMode == eamBasic)
        SetWindowsCursor(Cursor("CUR_CROSS"), false);
    else if (FMode == eamCut)
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), false);
}

TMapCoordF TOMEditArea::ActiveCoord()
{
    if (FMode != eamBasic)
        return {};
    return ActiveElementCoord(Elements(), FSelect, FElementIndex);
}

TMapRectF TOMEditArea::ActiveRect(float Angle)
{
    TMapRectF r;
    r.Angle = Angle;
    if (FSelect.empty() || FMode != eamBasic)
        return FObj ? FObj->Rect(Angle) : r;
    const TDynCoordFArray selected = SelectedCoords(Elements(), FSelect);
    return selected.isEmpty() ? r : CoordsRect(selected, Angle);
}

void TOMEditArea::SelectAll()
{
    SelectAllPoints(FSelect, Elements());
    RedrawModesAndControls();
}

void TOMEditArea::UnselectAll()
{
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditArea::InvertSelect()
{
    InvertSelection(FSelect, Elements());
    RedrawModesAndControls();
}

bool TOMEditArea::CanAccept()
{
    const TLines rings = Elements();
    if (FAllowSplit) {
        const TIntegerDynArray split = SplitSet();
        bool in = false, out = false;
        for (int e = 0; e < rings.size(); ++e)
            (split.contains(e) ? in : out) = true;
        return in && out;
    }
    if (!TOMEdit::CanAccept())
        return false;
    const auto display = std::dynamic_pointer_cast<IObjAreaDisplay>(FObj);
    if (display && display->GetOutlineMode() == dmNone && display->GetFillingMode() == dmNone)
        return false;
    for (const TDynCoordFArray& r : rings)
        if (r.size() > 2)
            return true;
    return FAllowEmpty;
}

void TOMEditArea::Accept()
{
    TLines rings = Elements();
    RemoveShort(rings, 2);
    if (!FAllowMoreElements && rings.size() > 1) {
        MessageWarningFmt(QStringLiteral("Objekt smí obsahovat pouze jeden prvek!"), {});
        return;
    }
    int crossings = 0;
    for (const TCross& c : ElementCrossings(rings, true))
        if (c.CrossType == ctCross)
            ++crossings;
    if (crossings > 0 && !ShowOptionalQuestion(CrossingQuestionId, CrossingQuestion, true)) {
        RedrawModesAndControls();
        return;
    }
    TOMEdit::Accept();
}

// ---- the tests at the pointer ------------------------------------------------------------------

TOMEditArea::TEAHit TOMEditArea::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    FHint.clear();
    const TLines rings = Elements();
    const int cur = FElementIndex;
    TEAHit hit;
    const auto vertex = [&](int E, int P) {
        const QString en = ElementName(E);
        switch (FMode) {
        case eamBasic:
            if (PointSelected(FSelect, E, P)) {
                hit.Mode = mmMove;
                if (FSelect.size() < 2)
                    FHint = InElement + en + QStringLiteral(" posunout bod ") + PointName(P);
                else
                    FHint = QStringLiteral("posunout vybrané body (") + QString::number(FSelect.size()) + u')';
            } else {
                hit.Mode = mmSelect;
                FHint = InElement + en + QStringLiteral(" vybrat bod ") + PointName(P);
            }
            return true;
        case eamCut:
            if (E == cur) {
                hit.Mode = mmCutPoint;
                FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v bodě ") + PointName(P);
            } else {
                hit.Mode = mmCutSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            }
            return true;
        case eamEquidistant:
            if (E == cur) {
                hit.Mode = mmEquidistant;
                FHint = QStringLiteral("rozšířit / zůžit prvek ") + en + QStringLiteral(" equidistantně");
            } else {
                hit.Mode = mmEquidistantSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozšíření / zůžení");
            }
            return true;
        case eamSplit:
            break;
        }
        return false;
    };
    const TElementHit found = ElementHitScan(rings, true, cur, RP, Tolerance(MapWin), vertex, false);
    hit.Element = found.Element;
    hit.Index = found.Index;
    const QString en = ElementName(found.Element);
    const auto splitHint = [this](int E) -> QString {
        return (SplitSet().contains(E) ? QStringLiteral("neoddělovat") : QStringLiteral("oddělit")) +
               QStringLiteral(" prvek ") + ElementName(E);
    };
    switch (found.Kind) {
    case TElementHitKind::Vertex:
        return hit;
    case TElementHitKind::CurrentSegment:
    case TElementHitKind::Segment: {
        const bool own = found.Kind == TElementHitKind::CurrentSegment;
        switch (FMode) {
        case eamBasic:
            hit.Mode = own ? mmInsert : mmSelectLine;
            FHint = own ? QString(InElement + en + QStringLiteral(" vložit bod za bod ") + PointName(found.Index))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro editaci"));
            break;
        case eamCut:
            hit.Mode = own ? mmCutLine : mmCutSelect;
            FHint = own ? QString(QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v úsečce ") +
                                  EdgeName(found.Index, int(rings[found.Element].size()), true))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí"));
            break;
        case eamEquidistant:
            hit.Mode = own ? mmEquidistant : mmEquidistantSelect;
            FHint = own ? QString(QStringLiteral("rozšířit / zůžit prvek ") + en + QStringLiteral(" ekvidistantně"))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozšíření / zůžení"));
            break;
        case eamSplit:
            hit.Mode = mmSplitSelect;
            FHint = splitHint(found.Element);
            break;
        }
        return hit;
    }
    case TElementHitKind::None:
        break;
    }
    if (FMode == eamSplit) {
        // The smallest ring around the pointer: a click in a hole takes the
        // hole, not the ring around it.
        const auto area = Area();
        int best = -1;
        double bestSize = 0;
        for (int e = 0; area && e < rings.size(); ++e) {
            if (rings[e].size() < 3 || !CoordInArea(RP, CloseCoords(rings[e])))
                continue;
            const double size = area->ElementSize(e);
            if (best < 0 || size < bestSize) {
                best = e;
                bestSize = size;
            }
        }
        if (best >= 0) {
            hit = {mmSplitSelect, best, -1};
            FHint = splitHint(best);
            return hit;
        }
    }
    switch (FMode) {
    case eamBasic:
        hit.Mode = mmCreate;
        if (Exists(rings, cur))
            FHint = InElement + ElementName(cur) + QStringLiteral(" přidat nový bod ") +
                    PointName(int(rings[cur].size()));
        else
            FHint = InElement + ElementName(cur) + QStringLiteral(" přidat první bod");
        break;
    case eamCut:
        hit.Mode = mmCutNone;
        FHint = QStringLiteral("vybrat prvek pro rozříznutí");
        break;
    case eamEquidistant:
        hit.Mode = mmNone;
        break;
    case eamSplit:
        if (SplitSet().isEmpty()) {
            hit.Mode = mmSplitNone;
            FHint = QStringLiteral("vybrat prvky pro rozdělení");
        } else {
            hit.Mode = mmSplitClear;
            FHint = QStringLiteral("vyprázdnit výběr prvků pro rozdělění");
        }
        break;
    }
    return hit;
}

int16_t TOMEditArea::HitCursor(TEAMovingMode Mode)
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
    case mmEquidistant:
        return Cursor("CUR_CROSSLR");
    case mmSplitSelect:
        return Cursor("CUR_SELECT");
    default:
        return crDefault;
    }
}

TMapCoordF TOMEditArea::ConstrainPoint(const TMapCoordF& P) const
{
    return ConstrainElementPoint(Elements(), FElementIndex, P, FCreateAngle, FCreateRadius);
}

TOMEditArea::TEAMovingMode TOMEditArea::SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P,
                                                   int& TN, int& DN)
{
    SEI = SPI = TN = DN = -1;
    const TLines rings = Elements();
    const TElementHit found = SnapTargetScan(rings, MEI, P, Tolerance(MapWin), FSelect);
    if (found.Kind == TElementHitKind::None)
        return mmNone;
    SEI = found.Element;
    SPI = found.Index;
    TEAMovingMode result = mmSnap;
    if (Exists(rings, MEI) && MPI >= 0 && MPI < rings[MEI].size()) {
        const TDynCoordFArray& d = rings[MEI];
        const TDynCoordFArray& t = rings[SEI];
        const int dn = int(d.size()), tn = int(t.size());
        // A later equal pair replaces an earlier one.
        for (const int dv : {Wrap(MPI - 1, dn), Wrap(MPI + 1, dn)})
            for (const int tv : {Wrap(SPI - 1, tn), Wrap(SPI + 1, tn)})
                if (SameCoord(d[dv], t[tv])) {
                    DN = dv;
                    TN = tv;
                    result = SEI == MEI ? mmDisconnect : mmConnect;
                }
        const int gap = std::abs(MPI - SPI);
        if (SEI == MEI && (gap == 1 || gap + 1 == dn))
            result = mmJoin;
    }
    return result;
}

TOMEditArea::TEAMovingMode TOMEditArea::CutTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P)
{
    SEI = SPI = -1;
    const TLines rings = Elements();
    if (!Exists(rings, MEI))
        return mmCutNone;
    const double T = Tolerance(MapWin);
    const auto near = [&P, T](const TMapCoordF& A) { return CoordDistance(A, P) < T; };
    const auto examine = [&](int E) -> TEAMovingMode {
        const TDynCoordFArray& r = rings[E];
        const int n = int(r.size());
        for (int k = 0; k < n; ++k) {
            if (!near(r[k]))
                continue;
            if (E == MEI && (std::abs(k - MPI) < 2 || std::abs(k - MPI) >= n - 1))
                return mmNone;
            SEI = E;
            SPI = k;
            return E == MEI ? mmCutPoint : mmCutJoinPoint;
        }
        for (int k = 0; k < SegmentCount(n, true); ++k) {
            if (DistanceToAbscissa(P, r[k], r[SegmentEnd(k, n)]) >= T)
                continue;
            if (E == MEI && (k == MPI || k + 1 == MPI || (MPI == 0 && k == n - 1)))
                continue;
            SEI = E;
            SPI = k;
            return E == MEI ? mmCutLine : mmCutJoinLine;
        }
        return mmNone;
    };
    TEAMovingMode result = examine(MEI);
    for (int e = 0; result == mmNone && e < rings.size(); ++e)
        if (e != MEI)
            result = examine(e);
    return result == mmNone ? mmCutNone : result;
}

// ---- the ring operations of a release ----------------------------------------------------------

void TOMEditArea::MergeRings(TLines& Rings, int TN, int DN)
{
    const int R = SEI, D = MEI;
    if (TN == SPI - 1 || TN > SPI + 1) {
        std::swap(SPI, TN);
        std::swap(MPI, DN);
    }
    if (SPI < TN)
        Rings[R] = JoinCoords(Span(Rings[R], TN, int(Rings[R].size()) - 1), Span(Rings[R], 0, SPI));
    const int dn = int(Rings[D].size());
    if (DN == MPI + 1 || DN < MPI - 1) {
        Rings[D] = ReverseCoords(Rings[D]);
        MPI = dn - 1 - MPI;
        DN = dn - 1 - DN;
    }
    if (DN < MPI)
        Rings[D] = JoinCoords(Span(Rings[D], MPI, dn - 1), Span(Rings[D], 0, DN));
    Rings[R] = JoinCoords(Rings[R].mid(1), Rings[D].mid(1));
    Rings[D].clear();
    FElementIndex = R;
    FSelect.clear();
    SEI = SPI = -1;
    RemoveShort(Rings, 0);
    Beep(btInsertPoint);
    FHint = QStringLiteral("spojit plochu");
}

bool TOMEditArea::SplitRing(TLines& Rings, int TN, int DN)
{
    const int R = MEI;
    const int n = int(Rings[R].size());
    const auto follows = [n](int A, int B) { return B == Wrap(A + 1, n); };
    if (follows(SPI, TN) == follows(MPI, DN)) {
        MessageWarningFmt(QStringLiteral("Nelze rozdělit překroucený element!"), {});
        return false;
    }
    if (std::min(MPI, DN) < std::min(SPI, TN)) {
        std::swap(SPI, MPI);
        std::swap(TN, DN);
    }
    Rings.append(TDynCoordFArray());
    const int N = int(Rings.size()) - 1;
    if (TN < SPI) {
        std::swap(SPI, TN);
        std::swap(MPI, DN);
        FElementIndex = N;
    }
    const TDynCoordFArray r = Rings[R];
    if (SPI + 1 == TN) {
        Rings[N] = Span(r, TN, DN - 1);
        Rings[R] = Span(r, 0, SPI - 1) + Span(r, MPI, n - 1);
    } else {
        Rings[N] = Span(r, 0, MPI - 1);
        Rings[R] = Span(r, DN + 1, n - 1);
    }
    FSelect.clear();
    SEI = SPI = -1;
    RemoveShort(Rings, 0);
    Beep(btInsertPoint);
    FHint = QStringLiteral("rozdělit otvor");
    return true;
}

void TOMEditArea::CutByChord(TLines& Rings, TEAMovingMode Target)
{
    TDynCoordFArray& r = Rings[MEI];
    if (Target == mmCutLine) {
        r.insert(SPI + 1, M2);
        if (SPI < MPI)
            ++MPI;
        ++SPI;
    }
    const int f = std::max(MPI, SPI), g = std::min(MPI, SPI);
    const TDynCoordFArray part = Span(r, g, f);
    r = JoinCoords(Span(r, 0, g), Span(r, f, int(r.size()) - 1));
    Rings.append(part);
    // The vertex indices of the cut ring changed: an old selection would
    // name other vertices.
    FSelect.clear();
    SetElements(Rings);
    UpdateSplitSet(Rings, MEI, int(Rings.size()) - 1);
}

void TOMEditArea::JoinBySlit(TLines& Rings, TEAMovingMode Target)
{
    TDynCoordFArray& q = Rings[SEI];
    if (Target == mmCutJoinLine) {
        q.insert(SPI + 1, M2);
        ++SPI;
    }
    const TDynCoordFArray p = Rings[MEI];
    const int pn = int(p.size()), qn = int(q.size());
    const TMapCoordF& a = p[MPI];
    const TMapCoordF& b = q[SPI];
    const float a1 = AngleOf3Points(a, b, q[Wrap(SPI - 1, qn)], true);
    const float a2 = AngleOf3Points(a, b, q[Wrap(SPI + 1, qn)], true);
    const float a3 = AngleOf3Points(b, a, p[Wrap(MPI - 1, pn)], true);
    const float a4 = AngleOf3Points(b, a, p[Wrap(MPI + 1, pn)], true);
    TDynCoordFArray around;
    if ((a1 < a2) != (a3 < a4))
        around = ReverseCoords(Span(p, 0, MPI)) + ReverseCoords(Span(p, MPI, pn - 1));
    else
        around = Span(p, MPI, pn - 1) + Span(p, 0, MPI);
    q = JoinCoords(JoinCoords(Span(q, 0, SPI), around), Span(q, SPI, qn - 1));
    Rings[MEI].clear();
    RemoveShort(Rings, 0);
}

// ---- marks and shown copies ----------------------------------------------------------------

void TOMEditArea::XorMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (SEI < 0 || SPI < 0)
        return;
    const TLines rings = Elements();
    if (!Exists(rings, SEI) || SPI >= rings[SEI].size())
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(rings[SEI][SPI], ptRect, VertexSizes[Sensitivity()]);
    }
}

void TOMEditArea::ClearMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    XorMark(MapWin);
    SEI = SPI = -1;
}

void TOMEditArea::XorPosition(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (Unset(Cur) || !FSelect.empty() || !(FCreateAngle > 0 || FCreateRadius > 0))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(Cur, ptFullRect, SmallSizes[Sensitivity()]);
    }
}

void TOMEditArea::XorBand(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (SameCoord(M1, M2))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawRectangle(M1, M2);
    }
}

void TOMEditArea::XorCutLine(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (SameCoord(M1, M2))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawLine(M1, M2);
    }
}

void TOMEditArea::ShowCopy(const TLines& Shown)
{
    if (!FObj)
        return;
    const IGrfObjectPtr copy = FObj->DuplicateGrf();
    if (const auto area = std::dynamic_pointer_cast<IObjArea>(copy))
        area->SetElements(Shown);
    PaintStandIn(copy, false);
}

TLines TOMEditArea::MovedCopy() const
{
    TLines rings = Elements();
    MoveSelectedPoints(rings, FSelect, M2.Y - M1.Y, M2.X - M1.X);
    return rings;
}

TLines TOMEditArea::OffsetCopy() const
{
    TLines rings = Elements();
    if (Exists(rings, FElementIndex))
        rings[FElementIndex] = Opened(OffsetArea(rings[FElementIndex], EDist, EquidistantCornerLimit));
    return rings;
}

// ---- the pointer ------------------------------------------------------------------------------

void TOMEditArea::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin || !Area() || !Accepted(App(), TDBAction(0), FObj, MapWin, RP, ShiftState(Shift)))
        return;
    MM = false;
    if (FMovingMode != mmNone)
        return;
    FPressMemory = MemoryIndex();
    const TEAHit hit = HitTest(MapWin, RP);
    const int E = hit.Element, P = hit.Index;
    TLines rings = Elements();
    const auto insertOnSegment = [&]() {
        const TDynCoordFArray& r = rings[E];
        const TMapCoordF foot = ProjectCoordOnLine(RP, r[P], r[SegmentEnd(P, int(r.size()))]);
        rings[E].insert(P + 1, foot);
        SetElements(rings);
        M1 = M2 = foot;
        MEI = E;
        MPI = P + 1;
        SEI = SPI = -1;
        Beep(btInsertPoint);
    };
    switch (hit.Mode) {
    case mmInsert:
        insertOnSegment();
        FSelect = {{E, P + 1}};
        FElementIndex = E;
        FMovingMode = mmMove;
        RedrawModesAndControls();
        break;
    case mmCreate:
        MS = !FSelect.empty();
        if (MS && !Shift) {
            FSelect.clear();
            RedrawModesAndControls();
        }
        FMovingMode = mmSelect;
        MT = CurrentMSecs();
        M1 = M2 = RP;
        SEI = SPI = -1;
        break;
    case mmMove:
        if (Shift)
            MDel = true;
        SelectPointLast(FSelect, E, P);
        FMovingMode = mmMove;
        M1 = M2 = rings[E][P];
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        break;
    case mmSelect: {
        if (!Shift) {
            FSelect = {{E, P}};
            FElementIndex = E;
        } else
            SelectPoint(FSelect, E, P);
        RedrawModesAndControls();
        const TEAHit again = HitTest(MapWin, RP);
        FMovingMode = again.Mode == mmMove ? mmMove : mmNone;
        M1 = M2 = rings[E][P];
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        break;
    }
    case mmSelectLine:
    case mmCutSelect:
    case mmEquidistantSelect:
        FElementIndex = E;
        FSelect.clear();
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmCutPoint:
        M1 = M2 = rings[E][P];
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        FMovingMode = mmCutPoint;
        RedrawModesAndControls();
        break;
    case mmCutLine: {
        const QString hint = FHint;
        insertOnSegment();
        Memory(QStringLiteral("vložit v prvku ") + ElementName(E) + QStringLiteral(" bod za bod ") + PointName(P));
        FHint = hint;
        FMovingMode = mmCutPoint;
        RedrawModesAndControls();
        break;
    }
    case mmEquidistant:
        FMovingMode = mmEquidistant;
        MEI = E;
        MPI = P;
        break;
    case mmSplitClear:
        WriteSplit({});
        Changed(FHint);
        break;
    case mmSplitSelect: {
        TIntegerDynArray split = SplitSet();
        ArrayToggleInteger(split, E);
        WriteSplit(split);
        Changed(FHint);
        break;
    }
    default:
        break;
    }
}

void TOMEditArea::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!MapWin)
        return;
    MM = true;
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const double pixel = pr ? pr->OnePixelSize() : 0;
    switch (FMovingMode) {
    case mmNone: {
        const TEAHit hit = HitTest(MapWin, RP);
        SetWindowsCursor(HitCursor(hit.Mode), true);
        switch (hit.Mode) {
        case mmCreate:
            XorPosition(MapWin);
            Cur = ConstrainPoint(RP);
            XorPosition(MapWin);
            break;
        case mmCutPoint:
            XorMark(MapWin);
            SEI = hit.Element;
            SPI = hit.Index;
            XorMark(MapWin);
            break;
        case mmCutNone:
        case mmCutLine:
        case mmCutSelect:
            ClearMark(MapWin);
            break;
        default:
            break;
        }
        break;
    }
    case mmMove: {
        XorMark(MapWin);
        int tn = -1, dn = -1;
        const TEAMovingMode snap = SnapTarget(MapWin, RP, tn, dn);
        switch (snap) {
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
        M2 = snap != mmNone ? Elements()[SEI][SPI] : RoundCoord(RP);
        ShowCopy(MovedCopy());
        XorMark(MapWin);
        break;
    }
    case mmSelect:
        if (CurrentMSecs() - MT <= ClickMs)
            break;
        SetWindowsCursor(Cursor("CUR_CROSSSELECT"), true);
        XorBand(MapWin);
        M2 = RP;
        XorBand(MapWin);
        break;
    case mmCutPoint: {
        XorMark(MapWin);
        XorCutLine(MapWin);
        const TEAMovingMode target = CutTarget(MapWin, RP);
        const TLines rings = Elements();
        switch (target) {
        case mmCutLine:
        case mmCutJoinLine: {
            SetWindowsCursor(Cursor("CUR_CUTUP"), true);
            const TDynCoordFArray& r = rings[SEI];
            M2 = ProjectCoordOnLine(RP, r[SPI], r[SegmentEnd(SPI, int(r.size()))]);
            SEI = SPI = -1;
            break;
        }
        case mmCutPoint:
        case mmCutJoinPoint:
            SetWindowsCursor(Cursor("CUR_CUTUP"), true);
            M2 = rings[SEI][SPI];
            break;
        default:
            SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
            M2 = RoundCoord(RP);
            break;
        }
        XorCutLine(MapWin);
        XorMark(MapWin);
        break;
    }
    case mmEquidistant: {
        const TLines rings = Elements();
        if (!Exists(rings, MEI) || rings[MEI].size() < 2)
            break;
        const TDynCoordFArray& r = rings[MEI];
        const int n = int(r.size());
        EDist = SignedDistanceToLine(RP, r[Wrap(MPI, n)], r[Wrap(MPI + 1, n)]);
        if (std::fabs(EDist) < SensitivityGridPixels(Sensitivity()) / 2.0 * pixel)
            EDist = 0;
        if (FCreateRadius > 0)
            EDist = std::nearbyint(EDist / FCreateRadius) * FCreateRadius;
        FHint = QStringLiteral("rozšířit / zůžit prvek ") + ElementName(MEI) + QStringLiteral(" o ") +
                FormatDistance(CoordFormat(), EDist);
        ShowCopy(OffsetCopy());
        break;
    }
    default:
        break;
    }
}

void TOMEditArea::SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    const QRect band = QRect(pr->TransformR2W(M1), pr->TransformR2W(M2)).normalized();
    const TLines rings = Elements();
    for (int e = 0; e < rings.size(); ++e)
        for (int k = 0; k < rings[e].size(); ++k) {
            if (!band.contains(pr->TransformR2W(rings[e][k])))
                continue;
            const bool selected = PointSelected(FSelect, e, k);
            if (Shift && selected)
                UnselectPoint(FSelect, e, k);
            else if (!selected)
                SelectPoint(FSelect, e, k);
        }
}

void TOMEditArea::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    // A shift-press's pending unselection lives only until this release,
    // whatever the release does.
    const bool unselect = std::exchange(MDel, false);
    if (!Accepted(App(), TDBAction(1), FObj, MapWin, RP, ShiftState(Shift))) {
        FMovingMode = mmNone;
        SEI = SPI = -1;
        return;
    }
    switch (FMovingMode) {
    case mmMove: {
        SetElements(MovedCopy());
        if (MM) {
            int tn = -1, dn = -1;
            const TEAMovingMode snap = SnapTarget(MapWin, RP, tn, dn);
            TLines rings = Elements();
            if (snap == mmConnect)
                MergeRings(rings, tn, dn);
            else if (snap == mmDisconnect && !SplitRing(rings, tn, dn)) {
                FMovingMode = mmNone;
                SEI = SPI = -1;
                RedrawModesAndControls();
                return;
            } else if (snap == mmJoin) {
                DeleteElementPoint(rings, FSelect, SEI, SPI);
                SetElements(rings);
                Beep(btDeletePoint);
                FHint = QStringLiteral("sloučit body");
            }
        }
        if (unselect)
            UnselectPoint(FSelect, MEI, MPI);
        SEI = SPI = -1;
        FMovingMode = mmNone;
        Changed(FHint);
        break;
    }
    case mmSelect:
        XorBand(MapWin);
        if (!MM || CurrentMSecs() - MT <= ClickMs) {
            if (!MS) {
                TLines rings = Elements();
                const TMapCoordF p = RoundCoord(ConstrainPoint(M1));
                EnsureElement(rings);
                rings[FElementIndex].append(p);
                SetElements(rings);
                Beep(btInsertPoint);
                Memory(FHint);
            }
        } else
            SelectInRect(MapWin, Shift);
        FMovingMode = mmNone;
        RedrawModesAndControls();
        break;
    case mmCutPoint: {
        const TEAMovingMode target = CutTarget(MapWin, RP);
        TLines rings = Elements();
        if (target == mmCutLine || target == mmCutJoinLine) {
            const TDynCoordFArray& r = rings[SEI];
            M2 = ProjectCoordOnLine(RP, r[SPI], r[SegmentEnd(SPI, int(r.size()))]);
        }
        if (target == mmCutPoint || target == mmCutLine) {
            CutByChord(rings, target);
            Memory(FHint);
        } else if (target == mmCutJoinPoint || target == mmCutJoinLine) {
            JoinBySlit(rings, target);
            Memory(FHint);
        }
        FMovingMode = mmNone;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    }
    case mmEquidistant:
        SetElements(OffsetCopy());
        FMovingMode = mmNone;
        RedrawModesAndControls();
        Memory(FHint);
        break;
    default:
        FMovingMode = mmNone;
        break;
    }
}

void TOMEditArea::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                         bool Shift)
{
    if (!MapWin || !Accepted(App(), TDBAction(3), FObj, MapWin, RP, ShiftState(Shift)) || FMode != eamBasic)
        return;
    // The entry of the first click is replaced, when that click recorded one.
    if (MemoryIndex() > FPressMemory)
        StepMemoryBack();
    DeleteSelect();
}

void TOMEditArea::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                         const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    if (!MapWin || !Area())
        return;
    const TMapCoordF P = ConstrainPoint(RP);
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), P, SnapInfo))
        return;
    if (FMovingMode != mmNone) {
        PointingDeviceMove(MapWin, P, false);
        PointingDeviceUp(MapWin, P, false);
        return;
    }
    if (FMode != eamBasic)
        return;
    const TMapCoordF A = ActiveCoord();
    if (SameCoord(P, A))
        return;
    TLines rings = Elements();
    if (!FSelect.empty()) {
        MoveSelectedPoints(rings, FSelect, P.Y - A.Y, P.X - A.X);
        SetElements(rings);
        Beep(btSnap);
        Memory(QStringLiteral("přichytit vybrané body (") + QString::number(FSelect.size()) + u')');
    } else {
        EnsureElement(rings);
        rings[FElementIndex].append(P);
        SetElements(rings);
        Beep(btSnap);
        Memory(QStringLiteral("v prvku č. ") + QString::number(FElementIndex + 1) +
               QStringLiteral(" přichytit nový bod č. ") + QString::number(rings[FElementIndex].size()));
    }
    RedrawModesAndControls();
}

// ---- painting -------------------------------------------------------------------------------------

void TOMEditArea::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    Cur = TMapCoordF();
    TOMEdit::WindowPaint(MapWin, MC);
    const TLines rings = Elements();
    if (rings.isEmpty())
        return;
    const TSensitivity s = Sensitivity();
    const TIntegerDynArray split = FAllowSplit ? SplitSet() : TIntegerDynArray();
    // All rings of one colour as one shape, so that inner rings stay holes.
    const auto fill = [&MC](const TLines& Shape, uint32_t Color) {
        if (Shape.isEmpty())
            return;
        MC.Brush()->AssignSolid(Color);
        MC.FillPolygons(Shape);
    };
    if (FAllowSplit) {
        TLines in, out;
        for (int e = 0; e < rings.size(); ++e)
            (split.contains(e) ? in : out).append(rings[e]);
        fill(in, (ActiveColor(SplitColor) & 0x00FFFFFFu) | 0x20000000u);
        fill(out, (ActiveColor(RingColor) & 0x00FFFFFFu) | 0x20000000u);
    } else
        fill(rings, FillColor);
    if (FCrossRings.isEmpty() || FCrossRings != rings) {
        FCrosses = ElementCrossings(rings, true);
        FCrossRings = rings;
    }
    for (const TCross& c : FCrosses)
        MC.DrawPoint(c.Point, ActiveColor(c.CrossType == ctTouch ? TouchColor : CrossColor), ptFullCircle,
                     CrossSizes[s], 0, 0);
    for (int e = 0; e < rings.size(); ++e) {
        const TDynCoordFArray& r = rings[e];
        const uint32_t color = FAllowSplit && split.contains(e) ? SplitColor : RingColor;
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(TMapSize{e == FElementIndex && rings.size() > 1 ? 1.8 : 0.6, muPoint});
        MC.Pen()->SetColor(ActiveColor(color));
        MC.DrawLine(r);
        MC.Pen()->SetDashStyle(dsDash);
        if (r.size() >= 3)
            MC.DrawLine(r.last(), r.first());
    }
    for (const TDynCoordFArray& r : rings) {
        MC.DrawPoints(r, ActiveColor(VertexColor), ptFullRect, SmallSizes[s], 0, 0);
        if (!r.isEmpty())
            MC.DrawPoint(r.first(), ActiveColor(VertexColor), ptFullRect, FirstSizes[s], 0, 0);
    }
    if (FMode == eamBasic)
        for (const TELSelectItem& sel : FSelect)
            if (Exists(rings, sel.Obj) && sel.Point >= 0 && sel.Point < rings[sel.Obj].size())
                MC.DrawPoint(rings[sel.Obj][sel.Point], SelectColor, ptRect, VertexSizes[s], 0, 0);
    if (FShowSize != ssNone)
        PaintSizes(MC, rings);
}

void TOMEditArea::PaintSizes(IMapCanvas& MC, const TLines& Rings)
{
    if (!PaintSegmentSizes(MC, Rings, true, FShowSize))
        return;
    const IMapProjectionPtr pr = MC.Projection();
    const auto area = Area();
    AssignLabelFont(MC, FShowSize);
    for (int e = 0; area && e < Rings.size(); ++e) {
        if (Rings[e].size() < 3)
            continue;
        TMapCoordF at;
        FindAreaInnerPoint({CloseCoords(Rings[e])}, LabelGrid, at);
        const QString text = FloatToStrGrouped(1, false, area->ElementSize(e)) + QStringLiteral(" m²");
        PaintLabel(MC, at, -pr->Rotation(), text, LabelColor);
    }
}

void RegisterEditAreaModeClass()
{
    RegisterEditModeClass<TOMEditArea>(QStringLiteral("TOMEditArea"));
}
