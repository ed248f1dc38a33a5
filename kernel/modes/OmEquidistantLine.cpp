/*
 * Builds parallel copies of a source line or contour, as plain lines or, with a nonzero width, as
 * bands, and lets the user shape them by dragging. Position, distance, width and number of copies
 * are the values behind the result; setters, undo and the pointer change them, and Build then
 * derives FDestObject and the grab handles FMoving and FWidening from them. Finished changes are
 * stored in FMemory for undo and redo. At the end the result goes to the caller through FCallBack,
 * with FOK telling whether it was accepted.
 */
#include "kernel/modes/OmEquidistantLine.h"

#include "kernel/base/CanvasTypes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <algorithm>
#include <cmath>

const QString TOmEquidistantLine::QuestionId = QString::fromUtf8("Tvorba/editace\\Přerušení tvorby ekvidistanty");
const QString TOmEquidistantLine::Question = QString::fromUtf8("Přerušit tvorbu ekvidistanty?");

namespace {

constexpr double Zero = 0.0001;
constexpr uint8_t MaxCopies = 10;
const QString KeyPosition = QStringLiteral("Position");
const QString KeyDistance = QStringLiteral("Distance");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyCopies = QStringLiteral("NumberOfCopies");

QString u(const char* Text) { return QString::fromUtf8(Text); }

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

IGrfAppInterfacePtr App()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

// A positive D goes to the epLeft side of the line, a negative one to the epRight side.
TDynCoordFArray Offset(const TDynCoordFArray& L, double D)
{
    return OffsetLine(L, D, TOmEquidistantLine::CornerLimit);
}

void AddElement(const IGrfObjectPtr& Obj, const TDynCoordFArray& Coords)
{
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        line->ElementAdd(Coords);
    else if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
        area->ElementAdd(Coords);
}

TLines ElementsOf(const IGrfObjectPtr& Obj)
{
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        return line->GetElements();
    if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
        return area->GetElements();
    return {};
}

} // namespace

const QStringList& EquidistantPositionCaptions()
{
    static const QStringList captions{u("středová"), u("vlevo"), u("vpravo"), u("vlevo a vpravo")};
    return captions;
}

TOmEquidistantLine::TOmEquidistantLine(TOperatingModeType ModeType, TDBAction Action)
    : TOperatingMode(ModeType, Action)
{
    // The history holds the starting values as its first record, so there is an entry to return to
    // before any change. Its caption is empty because no step leads to it.
    FMemory = {TEquidistantMemoryRec{QString(), FPosition, FDistance, FWidth, FNumberOfCopies}};
}

// ---- configuration -----------------------------------------------------------------------------

void TOmEquidistantLine::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // A stored value out of range (a hand-edited or foreign file) reads as
    // the default rather than giving a position or a count the bar cannot show.
    const int position = Cfg->ReadInteger(Section, KeyPosition, int(FPosition));
    FPosition = position >= epCenter && position <= epLeftAndRight ? TEquidistantPosition(position) : epCenter;
    // The side is carried by FPosition, so the distance is read without a sign: a stored -5
    // becomes 5.
    FDistance = std::fabs(Cfg->ReadFloat(Section, KeyDistance, FDistance));
    FWidth = Cfg->ReadFloat(Section, KeyWidth, FWidth);
    const int copies = Cfg->ReadInteger(Section, KeyCopies, 1);
    FNumberOfCopies = copies >= 1 && copies <= MaxCopies ? uint8_t(copies) : 1;
    FMemory = {TEquidistantMemoryRec{QString(), FPosition, FDistance, FWidth, FNumberOfCopies}};
    FMemoryIndex = 0;
}

void TOmEquidistantLine::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteInteger(Section, KeyPosition, int(FPosition));
    Cfg->WriteFloat(Section, KeyDistance, FDistance);
    Cfg->WriteFloat(Section, KeyWidth, FWidth);
    Cfg->WriteInteger(Section, KeyCopies, FNumberOfCopies);
}

// ---- the source and the copies -----------------------------------------------------------------

bool TOmEquidistantLine::BandsAllowedFor(const IGrfObjectPtr& Source)
{
    if (!Source)
        return false;
    const IMapOMDPtr omd = Omd();
    if (omd && omd->RunningModes().Contains(omEditLine))
        return false;
    const IGrfAppInterfacePtr app = App();
    // What cannot be looked up does not forbid bands: a missing application, an unknown level and
    // an unreadable level record all count as allowed.
    if (!app)
        return true;
    const int index = app->GetLevelIndex(Source->GetLevel());
    if (index < 0)
        return true;
    TGrfAppLevelRec rec;
    if (!app->GetLevelRec(index, rec))
        return true;
    // Kind 3 is the kind BuildCopies creates for a nonzero width, so the level must accept it.
    return rec.Kinds.Contains(3);
}

void TOmEquidistantLine::SetSourceObject(const IGrfObjectPtr& Value)
{
    FSourceObject = Value;
    // This has to be settled first: it may zero the width, and both the first history record and
    // Build take the width from there.
    FBandsAllowed = BandsAllowedFor(Value);
    if (!FBandsAllowed)
        FWidth = 0;
    // Undoing everything comes back here: the values loaded with the source.
    FMemory = {TEquidistantMemoryRec{QString(), FPosition, FDistance, FWidth, FNumberOfCopies}};
    FMemoryIndex = 0;
    Build();
    RedrawModesAndControls();
}

TLines TOmEquidistantLine::SourceLines(const IGrfObjectPtr& Source)
{
    if (!Source)
        return {};
    TLines lines = Source->BasicContour();
    const uint8_t kind = Source->GetKind();
    if ((kind == 5 || kind == 9) && lines.size() > 1)
        lines = {lines.first()};
    return lines;
}

// Works from its arguments and reports the grab handles in Moving and Widening, which are emptied
// first, so a null result leaves no stale handles. The handles follow the copies nearest the
// source, whatever the number of copies.
IGrfObjectPtr TOmEquidistantLine::BuildCopies(const IGrfObjectPtr& Source, const TLines& Lines,
                                              TEquidistantPosition Position, double Distance, double Width,
                                              int NumberOfCopies, TLines& Moving, TLines& Widening)
{
    Moving.clear();
    Widening.clear();
    if (!Source)
        return nullptr;
    // An exact zero selects lines; even a tiny width makes bands of kind 3.
    const auto dest = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Width == 0 ? 2 : 3));
    if (!dest)
        return nullptr;
    dest->SetLayerType(Source->GetLayerType());
    dest->SetTable(Source->GetTable());
    dest->SetLevel(Source->GetLevel());
    dest->SetSpecif(Source->GetSpecif());
    dest->SetNumber(Source->GetNumber());
    const TGrfAttrKinds from = Source->GetAttrKinds(), to = dest->GetAttrKinds();
    for (int k = 0; k < 134; ++k)
        if (from.Contains(TGrfAttrKind(k)) && to.Contains(TGrfAttrKind(k)))
            dest->SetAttributeByKind(TGrfAttrKind(k), Source->GetAttributeByKind(TGrfAttrKind(k)));
    dest->AppDataClear();
    for (int i = 0; i < Source->GetAppDataCount(); ++i)
        dest->AppDataAdd(Source->GetAppDataFromIndex(i));
    // A source drawn without a line would give a copy without one, so dmNone becomes dmStandard.
    if (const auto display = std::dynamic_pointer_cast<IObjLineDisplay>(dest))
        if (display->GetLineMode() == dmNone) {
            TLineDisplay d = display->GetDisplay();
            d.LineMode = dmStandard;
            display->SetDisplay(d);
        }
    const double D = Distance, W = Width;
    const int N = NumberOfCopies;
    for (const TDynCoordFArray& l : Lines) {
        if (W == 0) {
            switch (Position) {
            case epCenter:
                // At the centre the copies would lie on the source, so no element is added; the
                // source line itself becomes the handle from which a drag pulls the copies out.
                Moving << l;
                break;
            case epLeft:
                // With D = 5 and N = 3 the copies lie at 5, 10 and 15; the handle is the one at 5.
                for (int j = 1; j <= N; ++j)
                    AddElement(dest, Offset(l, D * j));
                Moving << Offset(l, D);
                break;
            case epRight:
                for (int j = 1; j <= N; ++j)
                    AddElement(dest, Offset(l, -D * j));
                Moving << Offset(l, -D);
                break;
            case epLeftAndRight:
                for (int j = 1; j <= N; ++j) {
                    AddElement(dest, Offset(l, D * j));
                    // The right-hand lines run the other way, and so do their handles. Outward is
                    // then the positive side of both handles, and one formula in
                    // PointingDeviceMove serves whichever side was grabbed.
                    AddElement(dest, ReverseCoords(Offset(l, -D * j)));
                }
                Moving << Offset(l, D) << ReverseCoords(Offset(l, -D));
                break;
            }
            continue;
        }
        switch (Position) {
        case epCenter:
            // One band astride the line; the number of copies plays no part here. Moving stays
            // empty, so a centred band can be widened but not dragged away.
            AddElement(dest, OffsetBand(l, W / 2, -W / 2));
            Widening << ReverseCoords(Offset(l, -W / 2)) << Offset(l, W / 2);
            break;
        case epLeft:
            // Band k reaches from k * D + (k - 1) * W to k * (D + W), which leaves a gap of D
            // before it. With D = 5 and W = 2 the first band spans 5 to 7 and the second 12 to 14.
            for (int k = 1; k <= N; ++k)
                AddElement(dest, OffsetBand(l, k * (D + W), k * D + (k - 1) * W));
            Moving << Offset(l, D);
            Widening << Offset(l, D + W);
            break;
        case epRight:
            for (int k = 1; k <= N; ++k)
                AddElement(dest, OffsetBand(l, -k * (D + W), -(k * D + (k - 1) * W)));
            // Not reversed, unlike in epLeftAndRight: the positive side points back to the source
            // here, which is why the drag code subtracts for epRight.
            Moving << Offset(l, -D);
            Widening << Offset(l, -(D + W));
            break;
        case epLeftAndRight:
            for (int k = 1; k <= N; ++k) {
                AddElement(dest, OffsetBand(l, k * (D + W), k * D + (k - 1) * W));
                AddElement(dest, OffsetBand(l, -k * (D + W), -(k * D + (k - 1) * W)));
            }
            Moving << Offset(l, D) << ReverseCoords(Offset(l, -D));
            Widening << Offset(l, D + W) << ReverseCoords(Offset(l, -(D + W)));
            break;
        }
    }
    return dest;
}

void TOmEquidistantLine::Build()
{
    FDestObject = BuildCopies(FSourceObject, SourceLines(FSourceObject), FPosition, FDistance, FWidth,
                              FNumberOfCopies, FMoving, FWidening);
}

TMapRectF TOmEquidistantLine::ActiveRect(float Angle)
{
    // The handles count too: at the centre with no width the object has no elements, and the
    // handles alone give the rectangle.
    TLines lines = ElementsOf(FDestObject);
    lines << FMoving << FWidening;
    return LinesRect(lines, Angle);
}

// ---- setters and memory --------------------------------------------------------------------------

void TOmEquidistantLine::SaveToMemory(const QString& Caption)
{
    // A new step cuts off whatever could have been redone. With four records and index 1, the
    // index becomes 2, records 2 and 3 go, and the new record takes place 2.
    ++FMemoryIndex;
    while (FMemory.size() > FMemoryIndex)
        FMemory.removeLast();
    FMemory.append({Caption, FPosition, FDistance, FWidth, FNumberOfCopies});
}

// Common end of the setters and Clear. A call stores an undo step even when the value is the same
// as before.
void TOmEquidistantLine::Changed(const QString& Caption)
{
    SaveToMemory(Caption);
    Build();
    RedrawModesAndControls();
}

void TOmEquidistantLine::SetPosition(TEquidistantPosition Value)
{
    FPosition = Value;
    Changed(u("změnit pozici"));
}

void TOmEquidistantLine::SetDistance(double Value)
{
    FDistance = Value;
    Changed(u("změnit odstup"));
}

void TOmEquidistantLine::SetWidth(double Value)
{
    // A source whose bands are not allowed keeps making lines.
    FWidth = FBandsAllowed ? Value : 0;
    Changed(u("změnit šířku"));
}

void TOmEquidistantLine::SetNumberOfCopies(uint8_t Value)
{
    FNumberOfCopies = std::clamp<uint8_t>(Value, 1, MaxCopies);
    Changed(u("změnit počet kopií"));
}

bool TOmEquidistantLine::CanClear()
{
    // A distance at the centre position has no effect on the copies, so alone it does not count as
    // something to clear. CanFinish relies on this to decide whether to ask.
    return (FPosition != epCenter && FDistance != 0) || FWidth != 0 || FNumberOfCopies != 1;
}

void TOmEquidistantLine::Clear()
{
    FPosition = epCenter;
    FDistance = 0;
    FWidth = 0;
    FNumberOfCopies = 1;
    Changed(u("vymazat posuny"));
}

// Leaves the records alone: going through Changed would cut off those that redo needs.
void TOmEquidistantLine::Restore()
{
    const TEquidistantMemoryRec& r = FMemory[FMemoryIndex];
    FPosition = r.Position;
    FDistance = r.Distance;
    FWidth = r.Width;
    FNumberOfCopies = r.NumberOfCopies;
    Build();
    RedrawModesAndControls();
}

void TOmEquidistantLine::Undo()
{
    if (!CanUndo())
        return;
    --FMemoryIndex;
    Restore();
}

void TOmEquidistantLine::Redo()
{
    if (!CanRedo())
        return;
    ++FMemoryIndex;
    Restore();
}

// A caption belongs to the step that led to its record: undo names the current record, redo the
// one after it.
QString TOmEquidistantLine::UndoCaption() { return CanUndo() ? FMemory[FMemoryIndex].Caption : QString(); }

QString TOmEquidistantLine::RedoCaption() { return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString(); }

// ---- ending --------------------------------------------------------------------------------------

void TOmEquidistantLine::SignalDeactivate(bool Finished)
{
    // The callback comes with the final deactivation, after an abandoned run as well. It has to
    // look at FOK, since FDestObject may be set either way.
    if (Finished && FCallBack)
        FCallBack(FAction, FOK, FDestObject);
}

bool TOmEquidistantLine::CanFinish()
{
    if (FOK || !CanClear())
        return true;
    return ShowOptionalQuestion(QuestionId, Question, true);
}

void TOmEquidistantLine::Accept()
{
    // Without FAllowAcceptObject the result is taken without asking the application. Otherwise
    // AcceptChanges must agree, and a refusal leaves FOK as it was.
    if (!FAllowAcceptObject) {
        FOK = true;
        return;
    }
    const IGrfAppInterfacePtr app = App();
    QString text;
    if (app && FDestObject && app->AcceptChanges(dbaCreate, *FDestObject, text)) {
        FOK = true;
        return;
    }
    // The application's text is shown as it is, never as a format.
    MessageWarningFmt(QStringLiteral("%s"), {TVarRec(text)});
}

// ---- the pointer ---------------------------------------------------------------------------------

double TOmEquidistantLine::Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    // Converts the sensitivity from pixels to map units. Without a window or projection the result
    // is 0, and the strict comparison in HitTest then finds nothing.
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    return SensitivityGridPixels(EditModeSupport::Sensitivity()) * (pr ? pr->OnePixelSize() : 0);
}

TEquidistantAction TOmEquidistantLine::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P)
{
    FDirection = edLike;
    TEquidistantAction answer = eaNone;
    if (!FDestObject)
        return answer;
    const double tol = Tolerance(MapWin);
    // Scanning does not stop at the first hit: the last one wins, so a widening handle takes
    // precedence where it lies close to a moving one. A hit also records the segment and the
    // starting distance and width, from which the whole drag is computed.
    const auto scan = [&](const TLines& Handles, TEquidistantAction Kind) {
        for (const TDynCoordFArray& l : Handles)
            for (int i = 0; i + 1 < l.size(); ++i)
                if (DistanceToAbscissa(P, l[i], l[i + 1]) < tol) {
                    answer = Kind;
                    FSelAbscissa = {l[i], l[i + 1]};
                    FStartDistance = FDistance;
                    FStartWidth = FWidth;
                }
    };
    scan(FMoving, eaMoving);
    scan(FWidening, eaWidening);
    return answer;
}

void TOmEquidistantLine::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool)
{
    if (FEquidistantAction != eaNone)
        return;
    FEquidistantAction = HitTest(MapWin, RP);
    FMemCoord = RP;
}

void TOmEquidistantLine::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool)
{
    if (FEquidistantAction == eaNone) {
        switch (HitTest(MapWin, RP)) {
        case eaMoving:
            SetWindowsCursor(EditModeSupport::Cursor("CUR_TRANNS"), true);
            FHint = u("změnit odstup");
            break;
        case eaWidening:
            SetWindowsCursor(EditModeSupport::Cursor("CUR_TRANWE"), true);
            FHint = u("změnit šířku");
            break;
        default:
            SetWindowsCursor(0, true);
            FHint.clear();
            break;
        }
        return;
    }
    if (std::fabs(RP.Y - FMemCoord.Y) <= Zero && std::fabs(RP.X - FMemCoord.X) <= Zero)
        return;
    // Drawing the same figure again in XOR mode removes it, so this must come before the values
    // and FDestObject change, and with the old position.
    DrawDragFeedback(MapWin, FMemCoord);
    // Measured from the segment as it was at the press, so s is the whole drag and not the last
    // step, and rounding does not add up. For a segment that runs with the source, positive is the
    // epLeft side.
    const double s = SignedDistanceToLine(RP, FSelAbscissa.P1, FSelAbscissa.P2);
    if (FEquidistantAction == eaMoving) {
        switch (FPosition) {
        case epCenter:
            FDistance = s;
            FPosition = s >= 0 ? epLeft : epRight;
            // The source itself was grabbed: the drag goes on from distance 0
            // whatever distance the centre position kept.
            FStartDistance = 0;
            break;
        case epLeft:
            FDistance = s + FStartDistance;
            // The handle was pulled across the source. From a start of 5, s = -8 gives -3: the
            // position becomes epRight, the start -5 and the distance 3. A next move to s = -9
            // then gives -5 + 9 = 4 in the epRight branch.
            if (FDistance < 0) {
                FPosition = epRight;
                FStartDistance = -FStartDistance;
            }
            break;
        case epRight:
            FDistance = FStartDistance - s;
            if (FDistance < 0) {
                FPosition = epLeft;
                FStartDistance = -FStartDistance;
            }
            break;
        case epLeftAndRight:
            // Both sides mirror each other, so crossing the source needs no change of position;
            // the absolute value below is enough.
            FDistance = s + FStartDistance;
            break;
        }
        FDistance = std::fabs(FDistance);
    } else {
        switch (FPosition) {
        case epCenter:
            // The band grows on both sides of the line: from width 4, s = 1 gives 6.
            FWidth = 2 * s + FStartWidth;
            break;
        case epLeft:
            // The outer edge stops at the inner one. At width 0 the copies turn into lines, but
            // the drag goes on and can widen them again.
            FWidth = std::max(0.0, s + FStartWidth);
            break;
        case epRight:
            FWidth = std::max(0.0, FStartWidth - s);
            break;
        case epLeftAndRight: {
            const double w = s + FStartWidth;
            FWidth = (w < 0 && FStartWidth > 0) || (w > 0 && FStartWidth < 0) ? 0 : std::fabs(w);
            break;
        }
        }
    }
    // No history record here; the release stores the whole drag as one step.
    Build();
    DrawDragFeedback(MapWin, RP);
    FMemCoord = RP;
}

void TOmEquidistantLine::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF&, bool)
{
    if (FEquidistantAction == eaNone)
        return;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    const double halfPixel = 0.5 * (pr ? pr->OnePixelSize() : 0);
    QString caption = u("změnit šířku");
    if (FEquidistantAction == eaMoving) {
        caption = u("změnit odstup");
        // Less than half a pixel from the source counts as zero. The position returns to the
        // centre for lines alone: a band would otherwise jump from beside the line to astride it.
        if (FDistance < halfPixel) {
            FDistance = 0;
            if (FWidth == 0)
                FPosition = epCenter;
        }
    }
    SaveToMemory(caption);
    FEquidistantAction = eaNone;
    Build();
    RedrawModesAndControls();
}

void TOmEquidistantLine::DrawDragFeedback(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& Q)
{
    const std::shared_ptr<IXORCanvas> xc = EditModeSupport::XorCanvasOf(MapWin);
    if (!xc || !FDestObject)
        return;
    const bool area = FDestObject->GetKind() == 3;
    const TLines elements = ElementsOf(FDestObject);
    for (const TDynCoordFArray& e : elements)
        xc->DrawLine(e, area);
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const double halfPixel = 0.5 * (pr ? pr->OnePixelSize() : 0);
    const double gy = FSelAbscissa.P2.Y - FSelAbscissa.P1.Y, gx = FSelAbscissa.P2.X - FSelAbscissa.P1.X;
    const double glen = std::hypot(gy, gx);
    xc->SetColor(StrokeColor);
    for (const TDynCoordFArray& e : elements)
        for (int i = 0; i + 1 < e.size(); ++i) {
            const TMapCoordF a = e[i], b = e[i + 1];
            const double ey = b.Y - a.Y, ex = b.X - a.X, elen = std::hypot(ey, ex);
            // The test below divides by both lengths, which makes it the sine of the angle between
            // the segments and independent of how long they are; lengths near zero must be skipped
            // first.
            if (elen < Zero || glen < Zero)
                continue;
            // Parallel to the grabbed segment and passing by Q.
            if (std::fabs(ey * gx - ex * gy) / (elen * glen) > 1e-6)
                continue;
            if (std::fabs(SignedDistanceToLine(Q, a, b)) > halfPixel)
                continue;
            const bool inside = Q.Y >= std::min(a.Y, b.Y) - Zero && Q.Y <= std::max(a.Y, b.Y) + Zero &&
                                Q.X >= std::min(a.X, b.X) - Zero && Q.X <= std::max(a.X, b.X) + Zero;
            if (!inside) {
                const double da = std::fabs(Q.Y - a.Y) + std::fabs(Q.X - a.X);
                const double db = std::fabs(Q.Y - b.Y) + std::fabs(Q.X - b.X);
                xc->DrawLine(Q, da <= db ? a : b);
            }
            break;
        }
}

// ---- painting ------------------------------------------------------------------------------------

void TOmEquidistantLine::WindowPaint(const std::shared_ptr<IMapWindow>&, IMapCanvas& MC)
{
    if (!FDestObject)
        return;
    FDestObject->Draw(MC, dmNormal);
    const bool area = FDestObject->GetKind() == 3;
    MC.Pen()->SetDashStyle(dsSolid);
    MC.Pen()->SetStartCap(lcNone);
    MC.Pen()->SetEndCap(lcNone);
    MC.Pen()->SetWidth(TMapSize{0.6, muPoint});
    MC.Pen()->SetColor(OutlineColor);
    for (const TDynCoordFArray& e : ElementsOf(FDestObject)) {
        if (e.isEmpty())
            continue;
        if (area)
            MC.DrawPolygon(e);
        else
            MC.DrawLine(e);
        MC.DrawPoints(e, VertexColor, ptFullRect, TPointSize(1), 0, 0);
        MC.DrawPoint(e.first(), VertexColor, ptFullRect, TPointSize(2), 0, 0);
    }
}

void RegisterEquidistantLineModeClass()
{
    // Registration has two stages: the class name is known from now on, while the mode reaches the
    // dispatcher when the creator runs, which returns false as long as there is no dispatcher.
    // Params may give another mode number under Mode; otherwise omEquidistantLine is used.
    RegisterClassCreator(QStringLiteral("TOmEquidistantLine"), [](QVariantMap& Params) {
        const IMapOMDPtr omd = Omd();
        if (!omd)
            return false;
        omd->RegisterMode(
            TOperatingModeType(Params.value(QStringLiteral("Mode"), int(omEquidistantLine)).toInt()),
            QStringLiteral("TOmEquidistantLine"), [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                return TOperatingMode::Create<TOmEquidistantLine>(Mode, Action);
            });
        return true;
    });
}
