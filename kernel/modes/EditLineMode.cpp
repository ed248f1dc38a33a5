#include "kernel/modes/EditLineMode.h"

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
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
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

namespace {

// The helpers both element edit modes draw and label with.
using namespace EditModeSupport;

using TELMovingMode = TOMEditLine::TELMovingMode;

const QString ModeKey = QStringLiteral("Mode");
const QString ElementIndexKey = QStringLiteral("ElementIndex");
const QString InElement = QStringLiteral("v prvku ");

constexpr uint32_t LineColor = 0xFF0000FF;
constexpr uint32_t SplitColor = 0xFFFF0000;
constexpr uint32_t VertexColor = 0xFFFFFFFF;
constexpr uint32_t SelectColor = 0xFF808080;
constexpr uint32_t TouchColor = 0xFF00FF00;
constexpr uint32_t CrossColor = 0xFFFFFF00;
constexpr uint32_t XorColor = 0xFF000000;

TShiftState ShiftState(bool Shift)
{
    TShiftState state;
    if (Shift)
        state.Keys = Qt::ShiftModifier;
    return state;
}

bool Accepted(const IGrfAppInterfacePtr& App, TDBAction Action, const IGrfObjectPtr& Obj,
              const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    return !App || App->AcceptPointingDevice(Action, Obj, MapWin->GetWinID(), RP, ShiftState(Shift));
}

// The vertices of Line that fall on another pixel than the vertex before:
// the same opaque mark drawn again on its own pixel changes nothing.
TDynCoordFArray DistinctPixels(const TDynCoordFArray& Line, const IMapProjection& Pr)
{
    TDynCoordFArray kept;
    QPoint last;
    for (qsizetype k = 0; k < Line.size(); ++k) {
        const QPoint at = Pr.TransformR2W(Line[k]);
        if (k == 0 || at != last)
            kept.append(Line[k]);
        last = at;
    }
    return kept;
}

// Puts the working object back when the shown copy's repaint ends, also
// when the repaint throws.
class TShownCopy
{
public:
    TShownCopy(IGrfObjectPtr& Slot, IGrfObjectPtr Shown) : FSlot(Slot), FKept(Slot) { FSlot = std::move(Shown); }
    ~TShownCopy() { FSlot = FKept; }
    TShownCopy(const TShownCopy&) = delete;
    TShownCopy& operator=(const TShownCopy&) = delete;

private:
    IGrfObjectPtr& FSlot;
    IGrfObjectPtr FKept;
};

} // namespace

TOMEditLine::TOMEditLine(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

void TOMEditLine::DoOnCreate()
{
    SEI = -1;
    SPI = -1;
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjLine>());
    TOMEdit::DoOnCreate();
    FElementIndex = 0;
}

std::shared_ptr<IObjLine> TOMEditLine::Line() const
{
    return std::dynamic_pointer_cast<IObjLine>(FObj);
}

TLines TOMEditLine::Elements() const
{
    const auto line = Line();
    return line ? line->GetElements() : TLines();
}

void TOMEditLine::SetElements(const TLines& Value)
{
    if (const auto line = Line())
        line->SetElements(Value);
}

TIntegerDynArray TOMEditLine::SplitSet() const
{
    return FObj ? ReadSplitSet(*FObj) : TIntegerDynArray();
}

void TOMEditLine::WriteSplit(const TIntegerDynArray& Split)
{
    if (FObj && FAllowSplit)
        WriteSplitSet(*FObj, Split);
}

void TOMEditLine::RemoveShort(TLines& Lines, int MinCount)
{
    TIntegerDynArray split = SplitSet();
    RemoveShortElements(Lines, FSelect, FElementIndex, MinCount, split);
    SetElements(Lines);
    WriteSplit(split);
}

void TOMEditLine::UpdateSplitSet(const TLines& Lines, int E, int NewElement)
{
    if (!FAllowSplit)
        return;
    WriteSplit(UpdatedSplitSet(
        Lines, E, NewElement, [&Lines](int I, int J) { return LineEndsDistance(Lines, I, J); },
        [&Lines](int I) { return PolylineLength(Lines[I]); }));
}

void TOMEditLine::EnsureElement(TLines& Lines)
{
    if (!Exists(Lines, FElementIndex)) {
        Lines.append(TDynCoordFArray());
        FElementIndex = int(Lines.size()) - 1;
    }
}

void TOMEditLine::Changed(const QString& Caption)
{
    Memory(Caption);
    RedrawModesAndControls();
}

void TOMEditLine::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, ModeKey, uint8_t(FMode));
    Cfg->WriteInteger(Section, ElementIndexKey, FElementIndex);
}

void TOMEditLine::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const uint8_t mode = Cfg->ReadByte(Section, ModeKey, 0);
    FMode = mode <= uint8_t(elmSplit) ? TEditLineMode(mode) : elmBasic;
    FElementIndex = Cfg->ReadInteger(Section, ElementIndexKey, 0);
    FSelect.clear();
}

// ---- the properties -----------------------------------------------------------------

void TOMEditLine::SetMode(TEditLineMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    if (FMode == elmBasic)
        SetWindowsCursor(Cursor("CUR_CROSS"), true);
    else if (FMode == elmCut)
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
    else if (FMode == elmErase)
        SetWindowsCursor(Cursor("CUR_ERASEDOWN"), true);
    RedrawModesAndControls();
}

void TOMEditLine::SetCreateAngle(float Value)
{
    if (Value == FCreateAngle)
        return;
    FCreateAngle = Value;
    RedrawModesAndControls();
}

void TOMEditLine::SetCreateRadius(double Value)
{
    if (Value == FCreateRadius)
        return;
    FCreateRadius = Value;
    RedrawModesAndControls();
}

TDynCoordFArray TOMEditLine::GetFollowContour()
{
    TLines lines = Elements();
    if (!Exists(lines, FElementIndex)) {
        EnsureElement(lines);
        SetElements(lines);
    }
    return lines[FElementIndex];
}

void TOMEditLine::SetFollowContour(const TDynCoordFArray& Value)
{
    TLines lines = Elements();
    EnsureElement(lines);
    lines[FElementIndex] = Value;
    SetElements(lines);
    Changed(QStringLiteral("následovat linii"));
}

int TOMEditLine::AllPointsCount() const
{
    const auto line = Line();
    return line ? line->GetTotalCoordCount() : 0;
}

int TOMEditLine::SelectElementPointsCount() const
{
    const TLines lines = Elements();
    return Exists(lines, FElementIndex) ? int(lines[FElementIndex].size()) : 0;
}

double TOMEditLine::LastLineLength() const
{
    const TLines lines = Elements();
    if (!Exists(lines, FElementIndex) || lines[FElementIndex].size() < 2)
        return 0;
    const TDynCoordFArray& e = lines[FElementIndex];
    return CoordDistance(e[e.size() - 2], e.last());
}

double TOMEditLine::SelectLineLength() const
{
    const auto line = Line();
    return line && FElementIndex >= 0 && FElementIndex < line->GetElementCount() ? line->ElementLength(FElementIndex)
                                                                                  : 0;
}

double TOMEditLine::LineLength() const
{
    const auto line = Line();
    return line ? line->LineLength() : 0;
}

int TOMEditLine::ElementCount() const
{
    const auto line = Line();
    return line ? line->GetElementCount() : 0;
}

// ---- the operations of the tool bars ---------------------------------------------------

void TOMEditLine::DeleteLastPoint()
{
    TLines lines = Elements();
    if (!Exists(lines, FElementIndex) || lines[FElementIndex].isEmpty())
        return;
    DeleteElementPoint(lines, FSelect, FElementIndex, int(lines[FElementIndex].size()) - 1);
    SetElements(lines);
    Memory(QStringLiteral("vymazat poslední bod"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditLine::GoToPoint(bool First)
{
    const TLines lines = Elements();
    if (AllPointsCount() <= 1)
        return;
    TMapCoordF p;
    if (First) {
        if (lines.first().isEmpty())
            return;
        p = lines.first().first();
    } else {
        if (lines.last().isEmpty())
            return;
        p = lines.last().last();
    }
    const IMapWindowPtr window = ActiveWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    pr->SetProjection(pr->ClientDpi(), p, pr->Scale(), pr->Rotation());
    window->RedrawMap();
    if (First)
        window->Memory(QStringLiteral("přesun na první bod"), 433, wzIgnore);
    else
        window->Memory(QStringLiteral("přesun na poslední bod"), 434, wzIgnore);
}

void TOMEditLine::GoToFirstPoint()
{
    GoToPoint(true);
}

void TOMEditLine::GoToLastPoint()
{
    GoToPoint(false);
}

void TOMEditLine::SpinPoints()
{
    FSelect.clear();
    TLines lines = Elements();
    if (Exists(lines, FElementIndex)) {
        lines[FElementIndex] = ReverseCoords(lines[FElementIndex]);
        SetElements(lines);
    }
    Changed(QStringLiteral("převrácení orientace čáry"));
}

void TOMEditLine::CombineElements()
{
    FElementIndex = 0;
    FSelect.clear();
    if (const auto line = Line())
        line->ElementsCombine();
    Changed(QStringLiteral("spojení prvků čáry"));
}

void TOMEditLine::CreateNewElement()
{
    TLines lines = Elements();
    lines.append(TDynCoordFArray());
    FElementIndex = int(lines.size()) - 1;
    SetElements(lines);
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditLine::SelectNextElement()
{
    TLines lines = Elements();
    if (lines.isEmpty())
        return;
    StepToNextElement(lines, FSelect, FElementIndex);
    RemoveShort(lines, 0);
    SelectElementPoints(FSelect, lines, FElementIndex);
    RedrawModesAndControls();
}

void TOMEditLine::Clear()
{
    if (const auto line = Line())
        line->SetElementCount(0);
    FElementIndex = 0;
    FSelect.clear();
    Memory(QStringLiteral("vymazat celou čáru"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditLine::DeleteSelect()
{
    TLines lines = Elements();
    DeleteSelectedPoints(lines, FSelect);
    RemoveShort(lines, 0);
    Memory(QStringLiteral("vymazat vybrané body"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOMEditLine::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard)
        return;
    const TLines lines = Elements();
    for (int e = 0; e < lines.size(); ++e) {
        const TDynCoordFArray& element = lines[e];
        QList<TDynCoordFArray> runs = SelectedRuns(element, FSelect, e);
        for (const TDynCoordFArray& r : runs) {
            if (r.size() == 1 && !(runs.size() == 1 && element.size() == 1)) {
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

void TOMEditLine::CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    CopySelect(ClipBoard);
    DeleteSelect();
}

void TOMEditLine::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    FSelect.clear();
    TLines lines = Elements();
    const auto add = [&](const TDynCoordFArray& Element) {
        lines.append(Element);
        FElementIndex = int(lines.size()) - 1;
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
                    add(ring.isEmpty() ? ring : CloseCoords(ring));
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
    SetElements(lines);
    Memory(QStringLiteral("vložení ze schránky"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

void TOMEditLine::Reduce(bool ElementsConstruct, double MaxSize)
{
    FElementIndex = 0;
    FSelect.clear();
    if (const auto line = Line())
        line->Reduce(ElementsConstruct, MaxSize);
    Changed(QStringLiteral("redukce vrcholů"));
}

void TOMEditLine::UpdateByStn()
{
    if (!FObj)
        return;
    const TStreetLap lap{FObj->GetStore1(), FObj->GetStore2()};
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (stn && stn->StreetLapExists(lap)) {
        IGrfObjectPtr obj;
        stn->StreetLapObj(lap, obj);
        const auto section = std::dynamic_pointer_cast<IObjLine>(obj);
        if (!section) {
            MessageInfo(QStringLiteral("Objekt úseku nenalezen."));
            return;
        }
        SetElements(section->GetElements());
        FSelect.clear();
        Changed(QStringLiteral("korespondence objektu a uliční sítě"));
    } else if (lap.NotNull())
        MessageInfo(QStringLiteral("Úsek uliční sítě neexistuje.<BR>Číslo úseku: ") +
                    QString::number(lap.Crossing1) + QStringLiteral(" - ") + QString::number(lap.Crossing2));
    else
        MessageInfo(QStringLiteral("Objekt není propojen na uliční síť."));
}

// ---- the dispatcher's operations -------------------------------------------------------

void TOMEditLine::SignalActivate(bool Started)
{
    TOMEdit::SignalActivate(Started);
    if (FMode == elmBasic)
        SetWindowsCursor(Cursor("CUR_CROSS"), false);
    else if (FMode == elmCut)
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), false);
    else if (FMode == elmErase)
        SetWindowsCursor(Cursor("CUR_ERASEDOWN"), false);
}

TMapCoordF TOMEditLine::ActiveCoord()
{
    if (FMode != elmBasic)
        return {};
    return ActiveElementCoord(Elements(), FSelect, FElementIndex);
}

TMapRectF TOMEditLine::ActiveRect(float Angle)
{
    TMapRectF r;
    r.Angle = Angle;
    if (FSelect.empty() || FMode != elmBasic)
        return FObj ? FObj->Rect(Angle) : r;
    const TDynCoordFArray selected = SelectedCoords(Elements(), FSelect);
    return selected.isEmpty() ? r : CoordsRect(selected, Angle);
}

void TOMEditLine::SelectAll()
{
    SelectAllPoints(FSelect, Elements());
    RedrawModesAndControls();
}

void TOMEditLine::UnselectAll()
{
    FSelect.clear();
    RedrawModesAndControls();
}

void TOMEditLine::InvertSelect()
{
    InvertSelection(FSelect, Elements());
    RedrawModesAndControls();
}

bool TOMEditLine::CanAccept()
{
    const TLines lines = Elements();
    if (FAllowSplit) {
        const TIntegerDynArray split = SplitSet();
        bool in = false, out = false;
        for (int e = 0; e < lines.size(); ++e)
            (split.contains(e) ? in : out) = true;
        return in && out;
    }
    if (!TOMEdit::CanAccept())
        return false;
    for (const TDynCoordFArray& e : lines)
        if (e.size() >= 2)
            return true;
    return FAllowEmpty;
}

void TOMEditLine::Accept()
{
    TLines lines = Elements();
    RemoveShort(lines, 1);
    if (FAllowMoreElements || lines.size() <= 1)
        TOMEdit::Accept();
    else
        MessageWarning(QStringLiteral("Objekt smí obsahovat pouze jeden prvek!"));
}

// ---- the hit test ----------------------------------------------------------------------

TOMEditLine::TELHit TOMEditLine::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FHint.clear();
    const TLines lines = Elements();
    const int cur = FElementIndex;
    TELHit hit;
    const auto vertex = [&](int E, int P) {
        const int n = int(lines[E].size());
        const QString en = ElementName(E);
        switch (FMode) {
        case elmBasic:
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
        case elmCut:
            if (E != cur) {
                hit.Mode = mmCutSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            } else if (P > 0 && P < n - 1) {
                hit.Mode = mmCutPoint;
                FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v bodě ") + PointName(P);
            } else
                hit.Mode = mmCutNone;
            return true;
        case elmErase:
            if (E == cur) {
                hit.Mode = mmErasePoint;
                FHint = InElement + en + QStringLiteral(" vymazat bod ") + PointName(P);
            } else {
                hit.Mode = mmEraseSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro mazání");
            }
            return true;
        case elmPaint:
            if (P != 0 && P != n - 1)
                return false;
            hit.Mode = mmPaintSelect;
            FHint = QStringLiteral("pokračovat v malování prvku ") + en;
            return true;
        case elmEquidistant:
            if (P == n - 1)
                return false;
            if (E == cur) {
                hit.Mode = mmEquidistant;
                FHint = QStringLiteral("posunout prvek ") + en + QStringLiteral(" equidistantně");
            } else {
                hit.Mode = mmEquidistantSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro posunutí");
            }
            return true;
        case elmSplit:
            break;
        }
        return false;
    };
    const TElementHit found = ElementHitScan(lines, false, cur, RP, Tolerance(MapWin), vertex, true);
    hit.Element = found.Element;
    hit.Index = found.Index;
    const QString en = ElementName(found.Element);
    switch (found.Kind) {
    case TElementHitKind::Vertex:
        return hit;
    case TElementHitKind::CurrentSegment: {
        const QString edge = EdgeName(found.Index, int(lines[found.Element].size()), false);
        switch (FMode) {
        case elmBasic:
            hit.Mode = mmInsert;
            FHint = InElement + en + QStringLiteral(" vložit bod za bod ") + PointName(found.Index);
            break;
        case elmCut:
            hit.Mode = mmCutLine;
            FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v úsečce ") + edge;
            break;
        case elmErase:
            hit.Mode = mmEraseLine;
            FHint = InElement + en + QStringLiteral(" vymazat úsečku ") + edge;
            break;
        case elmEquidistant:
            hit.Mode = mmEquidistant;
            FHint = QStringLiteral("posunout prvek ") + en + QStringLiteral(" equidistantně");
            break;
        case elmPaint:
        case elmSplit:
            hit.Mode = mmNone;
            break;
        }
        return hit;
    }
    case TElementHitKind::Segment:
        switch (FMode) {
        case elmBasic:
            hit.Mode = mmSelectLine;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro editaci");
            break;
        case elmCut:
            hit.Mode = mmCutSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            break;
        case elmErase:
            hit.Mode = mmEraseSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro mazání");
            break;
        case elmPaint:
            hit.Mode = mmPaintSelectLine;
            FHint = QStringLiteral("namalovat od prvku ") + en;
            break;
        case elmEquidistant:
            hit.Mode = mmEquidistantSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro posunutí");
            break;
        case elmSplit:
            hit.Mode = mmSplitSelect;
            FHint = (SplitSet().contains(found.Element) ? QStringLiteral("neoddělovat") : QStringLiteral("oddělit")) +
                    QStringLiteral(" prvek ") + en;
            break;
        }
        return hit;
    case TElementHitKind::None:
        break;
    }
    const QString current = ElementName(cur);
    switch (FMode) {
    case elmBasic:
        hit.Mode = mmCreate;
        if (Exists(lines, cur))
            FHint = InElement + current + QStringLiteral(" přidat nový bod ") + PointName(int(lines[cur].size()));
        else
            FHint = InElement + current + QStringLiteral(" přidat první bod");
        break;
    case elmCut:
        hit.Mode = mmCutNone;
        FHint = QStringLiteral("vybrat prvek pro rozříznutí");
        break;
    case elmErase:
        hit.Mode = mmEraseNone;
        FHint = QStringLiteral("vybrat prvek pro mazání");
        break;
    case elmPaint:
        hit.Mode = mmPaint;
        FHint = QStringLiteral("tažením namalovat nový prvek");
        break;
    case elmEquidistant:
        hit.Mode = mmNone;
        break;
    case elmSplit:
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

int16_t TOMEditLine::HitCursor(TELMovingMode Mode)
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

TMapCoordF TOMEditLine::ConstrainPoint(const TMapCoordF& P) const
{
    return ConstrainElementPoint(Elements(), FElementIndex, P, FCreateAngle, FCreateRadius);
}

TOMEditLine::TELMovingMode TOMEditLine::SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P)
{
    SEI = -1;
    SPI = -1;
    const TLines lines = Elements();
    const TElementHit found = SnapTargetScan(lines, FElementIndex, P, Tolerance(MapWin), FSelect);
    if (found.Kind == TElementHitKind::None)
        return mmNone;
    SEI = found.Element;
    SPI = found.Index;
    const auto end = [&lines](int E, int K) { return Exists(lines, E) && (K == 0 || K == lines[E].size() - 1); };
    if (SEI != MEI && end(MEI, MPI) && end(SEI, SPI))
        return mmConnect;
    if (SEI == MEI && std::abs(SPI - MPI) == 1)
        return mmJoin;
    return mmSnap;
}

// ---- marks and shown copies ----------------------------------------------------------------

void TOMEditLine::XorMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (SEI < 0 || SPI < 0)
        return;
    const TLines lines = Elements();
    if (!Exists(lines, SEI) || SPI >= lines[SEI].size())
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(lines[SEI][SPI], ptRect, VertexSizes[Sensitivity()]);
    }
}

void TOMEditLine::ClearMark(const std::shared_ptr<IMapWindow>& MapWin)
{
    XorMark(MapWin);
    SEI = -1;
    SPI = -1;
}

void TOMEditLine::XorPosition(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (Unset(Cur) || !FSelect.empty() || !(FCreateAngle > 0 || FCreateRadius > 0))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(Cur, ptFullRect, SmallSizes[Sensitivity()]);
    }
}

void TOMEditLine::XorBand(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (SameCoord(M1, M2))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawRectangle(M1, M2);
    }
}

void TOMEditLine::ShowCopy(const TLines& Shown)
{
    if (!FObj)
        return;
    const IGrfObjectPtr copy = FObj->DuplicateGrf();
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(copy))
        line->SetElements(Shown);
    const TShownCopy shown(FObj, copy);
    RedrawActiveWindowModes();
}

TLines TOMEditLine::MovedCopy() const
{
    TLines lines = Elements();
    const double dy = M2.Y - M1.Y, dx = M2.X - M1.X;
    for (const TELSelectItem& s : FSelect)
        if (Exists(lines, s.Obj) && s.Point >= 0 && s.Point < lines[s.Obj].size()) {
            TMapCoordF& p = lines[s.Obj][s.Point];
            p = TMapCoordF(p.Y + dy, p.X + dx);
        }
    return lines;
}

TLines TOMEditLine::PaintedCopy(const TDynCoordFArray& Painted) const
{
    TLines lines = Elements();
    if (MEI < 0 || MPI < 0 || !Exists(lines, MEI))
        lines.append(Painted);
    else if (MPI == 0)
        lines[MEI] = JoinCoords(ReverseCoords(Painted), lines[MEI]);
    else
        lines[MEI] = JoinCoords(lines[MEI], Painted);
    return lines;
}

TLines TOMEditLine::ShiftedCopy() const
{
    TLines lines = Elements();
    if (Exists(lines, FElementIndex))
        lines[FElementIndex] = OffsetLine(lines[FElementIndex], EDist, EquidistantCornerLimit);
    return lines;
}

// ---- the pointer ------------------------------------------------------------------------------

void TOMEditLine::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin || !Line() || !Accepted(App(), TDBAction(0), FObj, MapWin, RP, Shift))
        return;
    MM = false;
    if (FMovingMode != mmNone)
        return;
    FPressMemory = MemoryIndex();
    const TELHit hit = HitTest(MapWin, RP, Shift);
    const int E = hit.Element, P = hit.Index;
    TLines lines = Elements();
    switch (hit.Mode) {
    case mmInsert: {
        const TDynCoordFArray& e = lines[E];
        const TMapCoordF foot = ProjectCoordOnLine(RP, e[P], e[SegmentEnd(P, int(e.size()))]);
        lines[E].insert(P + 1, foot);
        SetElements(lines);
        M1 = M2 = foot;
        MEI = E;
        MPI = P + 1;
        SEI = SPI = -1;
        Beep(btInsertPoint);
        FSelect = {{E, P + 1}};
        FElementIndex = E;
        FMovingMode = mmMove;
        RedrawModesAndControls();
        break;
    }
    case mmCreate:
        MS = !FSelect.empty();
        if (!Shift)
            FSelect.clear();
        RedrawModesAndControls();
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
        M1 = M2 = lines[E][P];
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
        const TELHit again = HitTest(MapWin, RP, Shift);
        FMovingMode = again.Mode == mmMove ? mmMove : mmNone;
        M1 = M2 = lines[E][P];
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        break;
    }
    case mmSelectLine:
    case mmCutSelect:
    case mmEraseSelect:
    case mmEquidistantSelect:
        FElementIndex = E;
        FSelect.clear();
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmCutPoint:
    case mmCutLine: {
        const TDynCoordFArray e = lines[E];
        if (hit.Mode == mmCutPoint) {
            lines.append(e.mid(P));
            lines[E] = lines[E].mid(0, P + 1);
        } else {
            const TMapCoordF C = ProjectCoordOnLine(RP, e[P], e[P + 1]);
            TDynCoordFArray rest{C};
            rest.append(e.mid(P + 1));
            lines.append(rest);
            TDynCoordFArray kept = lines[E].mid(0, P + 1);
            kept.append(C);
            lines[E] = kept;
        }
        SetElements(lines);
        UpdateSplitSet(lines, E, int(lines.size()) - 1);
        Beep(btInsertPoint);
        Memory(FHint);
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
        FSelect.clear();
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    }
    case mmErasePoint:
    case mmEraseLine:
        if (hit.Mode == mmErasePoint)
            lines[E].removeAt(P);
        else {
            TDynCoordFArray rest = lines[E].mid(P + 1);
            if (rest.size() == 1)
                rest.clear();
            TDynCoordFArray kept = lines[E].mid(0, P + 1);
            if (kept.size() == 1)
                kept.clear();
            lines[E] = kept;
            lines.append(rest);
        }
        FSelect.clear();
        Beep(btDeletePoint);
        RemoveShort(lines, 0);
        Memory(FHint);
        SetWindowsCursor(Cursor("CUR_ERASEDOWN"), true);
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaint:
        FMovingMode = mmPaint;
        M1 = M2 = RP;
        FPaintLine = {RP};
        MEI = MPI = -1;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaintSelect:
        FMovingMode = mmPaint;
        M1 = M2 = lines[E][P];
        FElementIndex = E;
        FPaintLine = {M1};
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaintSelectLine:
        FMovingMode = mmPaint;
        M1 = M2 = NearestCoordOnAbscissa(RP, lines[E][P], lines[E][P + 1]);
        FPaintLine = {M1};
        MEI = MPI = -1;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmEquidistant:
        FMovingMode = mmEquidistant;
        MEI = E;
        MPI = P;
        // Each shift starts from nothing: a press and release without a
        // move shifts by nothing, never by the previous shift's distance.
        EDist = 0;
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

void TOMEditLine::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    MM = true;
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const double pixel = pr ? pr->OnePixelSize() : 0;
    switch (FMovingMode) {
    case mmNone: {
        const TELHit hit = HitTest(MapWin, RP, Shift);
        SetWindowsCursor(HitCursor(hit.Mode), true);
        switch (hit.Mode) {
        case mmCreate:
            XorPosition(MapWin);
            Cur = ConstrainPoint(RP);
            XorPosition(MapWin);
            break;
        case mmCutPoint:
        case mmErasePoint:
            XorMark(MapWin);
            SEI = hit.Element;
            SPI = hit.Index;
            XorMark(MapWin);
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
        break;
    }
    case mmMove: {
        XorMark(MapWin);
        const TELMovingMode snap = SnapTarget(MapWin, RP);
        switch (snap) {
        case mmSnap:
            SetWindowsCursor(Cursor("CUR_CROSSSELECT"), true);
            break;
        case mmConnect:
            SetWindowsCursor(Cursor("CUR_CROSSCONNECT"), true);
            break;
        case mmJoin:
            SetWindowsCursor(Cursor("CUR_CROSSJOIN"), true);
            break;
        default:
            SetWindowsCursor(Cursor("CUR_CROSSMOVE"), true);
            break;
        }
        const TLines lines = Elements();
        M2 = snap != mmNone ? lines[SEI][SPI] : RoundCoord(RP);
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
    case mmPaint: {
        M2 = RP;
        double d = CoordDistance(M1, M2);
        if (d < GeomTolerance)
            d = 0;
        if (d > PaintStepPixels * pixel) {
            FPaintLine.append(M2);
            M1 = M2;
            ShowCopy(PaintedCopy(FPaintLine));
        }
        break;
    }
    case mmEquidistant: {
        const TLines lines = Elements();
        if (!Exists(lines, MEI) || MPI < 0 || MPI + 1 >= lines[MEI].size())
            break;
        EDist = SignedDistanceToLine(RP, lines[MEI][MPI], lines[MEI][MPI + 1]);
        if (std::fabs(EDist) < SensitivityGridPixels(Sensitivity()) / 2.0 * pixel)
            EDist = 0;
        if (FCreateRadius > 0)
            EDist = std::nearbyint(EDist / FCreateRadius) * FCreateRadius;
        FHint = QStringLiteral("posunout prvek ") + ElementName(MEI) + QStringLiteral(" o ") +
                FormatDistance(CoordFormat(), EDist);
        ShowCopy(ShiftedCopy());
        break;
    }
    default:
        break;
    }
}

void TOMEditLine::SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    const QRect band = QRect(pr->TransformR2W(M1), pr->TransformR2W(M2)).normalized();
    const TLines lines = Elements();
    for (int e = 0; e < lines.size(); ++e)
        for (int k = 0; k < lines[e].size(); ++k) {
            const QPoint at = pr->TransformR2W(lines[e][k]);
            if (at.x() < band.left() || at.x() > band.right() || at.y() < band.top() || at.y() > band.bottom())
                continue;
            const bool selected = PointSelected(FSelect, e, k);
            if (Shift && selected)
                UnselectPoint(FSelect, e, k);
            else if (!selected)
                SelectPoint(FSelect, e, k);
        }
}

void TOMEditLine::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    if (!Accepted(App(), TDBAction(1), FObj, MapWin, RP, Shift)) {
        // A refused release ends the gesture without its change, so that
        // the next press is not ignored.
        FMovingMode = mmNone;
        MDel = false;
        FPaintLine.clear();
        SEI = SPI = -1;
        return;
    }
    switch (FMovingMode) {
    case mmMove: {
        SetElements(MovedCopy());
        if (MM) {
            const TELMovingMode snap = SnapTarget(MapWin, RP);
            TLines lines = Elements();
            if (snap == mmConnect) {
                DeleteElementPoint(lines, FSelect, MEI, MPI);
                Beep(btDeletePoint);
                if (MPI == 0)
                    lines[MEI] = ReverseCoords(lines[MEI]);
                if (SPI > 0)
                    lines[SEI] = ReverseCoords(lines[SEI]);
                lines[MEI] = JoinCoords(lines[MEI], lines[SEI]);
                lines[SEI].clear();
                RemoveShort(lines, 0);
            } else if (snap == mmJoin) {
                DeleteElementPoint(lines, FSelect, SEI, SPI);
                if (SPI < MPI)
                    --MPI;
                Beep(btDeletePoint);
                SetElements(lines);
            }
        }
        if (MDel) {
            MDel = false;
            UnselectPoint(FSelect, MEI, MPI);
        }
        SEI = SPI = -1;
        FMovingMode = mmNone;
        Changed(FHint);
        break;
    }
    case mmSelect:
        XorBand(MapWin);
        if (!MM || CurrentMSecs() - MT <= ClickMs) {
            if (!MS) {
                TLines lines = Elements();
                const TMapCoordF p = RoundCoord(ConstrainPoint(M1));
                EnsureElement(lines);
                lines[FElementIndex].append(p);
                SetElements(lines);
                Beep(btInsertPoint);
                Memory(FHint);
            }
        } else
            SelectInRect(MapWin, Shift);
        FMovingMode = mmNone;
        RedrawModesAndControls();
        break;
    case mmPaint: {
        const QString hint = FHint;
        const TELHit hit = HitTest(MapWin, RP, false);
        FHint = hint;
        const TLines lines = Elements();
        TDynCoordFArray painted = FPaintLine;
        if (hit.Mode == mmPaint)
            painted.append(RP);
        else if (hit.Mode == mmPaintSelect)
            painted.append(lines[hit.Element][hit.Index]);
        else if (hit.Mode == mmPaintSelectLine)
            painted.append(
                NearestCoordOnAbscissa(RP, lines[hit.Element][hit.Index], lines[hit.Element][hit.Index + 1]));
        const bool added = MEI < 0 || MPI < 0 || !Exists(lines, MEI);
        SetElements(PaintedCopy(painted));
        if (added)
            FElementIndex = int(lines.size());
        FPaintLine.clear();
        Memory(FHint);
        FMovingMode = mmNone;
        RedrawModesAndControls();
        break;
    }
    case mmEquidistant:
        SetElements(ShiftedCopy());
        FMovingMode = mmNone;
        RedrawModesAndControls();
        Memory(FHint);
        break;
    default:
        FMovingMode = mmNone;
        break;
    }
}

void TOMEditLine::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                         bool Shift)
{
    if (!MapWin || !Accepted(App(), TDBAction(3), FObj, MapWin, RP, Shift) || FMode != elmBasic)
        return;
    // The entry of the first click is replaced, when that click recorded
    // one: an earlier change must never be overwritten.
    if (MemoryIndex() > FPressMemory)
        StepMemoryBack();
    DeleteSelect();
}

void TOMEditLine::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                         const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    if (!MapWin || !Line())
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
    if (FMode != elmBasic)
        return;
    const TMapCoordF A = ActiveCoord();
    if (SameCoord(P, A))
        return;
    TLines lines = Elements();
    if (!FSelect.empty()) {
        for (const TELSelectItem& s : FSelect)
            if (Exists(lines, s.Obj) && s.Point >= 0 && s.Point < lines[s.Obj].size()) {
                TMapCoordF& p = lines[s.Obj][s.Point];
                p = TMapCoordF(p.Y + P.Y - A.Y, p.X + P.X - A.X);
            }
        SetElements(lines);
        Beep(btSnap);
        Memory(QStringLiteral("přichytit vybrané body (") + QString::number(FSelect.size()) + u')');
    } else {
        EnsureElement(lines);
        lines[FElementIndex].append(P);
        SetElements(lines);
        Beep(btSnap);
        Memory(QStringLiteral("v prvku č. ") + QString::number(FElementIndex + 1) +
               QStringLiteral(" přichytit nový bod č. ") + QString::number(lines[FElementIndex].size()));
    }
    RedrawModesAndControls();
}

// ---- painting -------------------------------------------------------------------------------------

void TOMEditLine::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    Cur = TMapCoordF();
    TOMEdit::WindowPaint(MapWin, MC);
    const TLines lines = Elements();
    if (lines.isEmpty())
        return;
    const TSensitivity s = Sensitivity();
    const IMapProjectionPtr pr = MC.Projection();
    const TIntegerDynArray split = FAllowSplit ? SplitSet() : TIntegerDynArray();
    const auto pen = [&MC](uint32_t Color, const TMapSize& Width) {
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(Width);
        MC.Pen()->SetColor(Color);
    };
    if (FAllowSplit)
        for (int e = 0; e < lines.size(); ++e) {
            const uint32_t color = split.contains(e) ? SplitColor : LineColor;
            pen(ActiveColor((color & 0x00FFFFFFu) | 0x20000000u), TMapSize{3.0, muDynamic});
            MC.DrawLine(lines[e]);
        }
    if (FCrossLines.isEmpty() || FCrossLines != lines) {
        FCrosses = ElementCrossings(lines, false);
        FCrossLines = lines;
    }
    for (const TCross& c : FCrosses)
        MC.DrawPoint(c.Point, ActiveColor(c.CrossType == ctTouch ? TouchColor : CrossColor), ptFullCircle,
                     CrossSizes[s], 0, 0);
    for (int e = 0; e < lines.size(); ++e) {
        const bool current = e == FElementIndex;
        const uint32_t color = FAllowSplit && split.contains(e) ? SplitColor : LineColor;
        pen(ActiveColor(color), TMapSize{current && lines.size() > 1 ? 1.8 : 0.6, muPoint});
        MC.DrawLine(lines[e]);
        MC.DrawPoints(pr ? DistinctPixels(lines[e], *pr) : lines[e], ActiveColor(VertexColor), ptFullRect,
                      SmallSizes[s], 0, 0);
        if (current && !lines[e].isEmpty())
            MC.DrawPoint(lines[e].first(), ActiveColor(VertexColor), ptFullRect, FirstSizes[s], 0, 0);
    }
    if (FMode == elmBasic)
        for (const TELSelectItem& sel : FSelect)
            if (Exists(lines, sel.Obj) && sel.Point >= 0 && sel.Point < lines[sel.Obj].size())
                MC.DrawPoint(lines[sel.Obj][sel.Point], SelectColor, ptRect, VertexSizes[s], 0, 0);
    if (FShowSize != ssNone)
        PaintSizes(MC, lines);
}

void TOMEditLine::PaintSizes(IMapCanvas& MC, const TLines& Lines)
{
    PaintSegmentSizes(MC, Lines, false, FShowSize);
}

void RegisterEditLineModeClass()
{
    RegisterEditModeClass<TOMEditLine>(QStringLiteral("TOMEditLine"));
}
