/*
 * Moves, turns, stretches, skews and mirrors a set of graphic objects as one, through a single
 * transformation FTran in map coordinates. Painting and Accept transform copies of the objects,
 * and the callback hands back FTran. A press picks a drag through HitTest, DragTo builds FTranMove
 * and previews it, and the release merges it and records an undo step; Step does the same for
 * numeric changes. In gtMatch three pairs of points define the change instead. FRotation, FSkew,
 * FZoomY and FZoomX are derived from FTran, so DecomposeTransformation has to follow a change of
 * its linear part.
 */
#include "kernel/modes/GrfTranMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/modes/EditMode.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjText.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

using enum TMDMovingMode;

namespace {

using namespace EditModeSupport;

// The edit modes' shared services (the application, the active window, the
// pointer tolerance, sounds, the status line, the angle text) serve this
// mode too, though it is no edit mode of one object.
class TEditServices : public TOMEdit
{
public:
    using TOMEdit::ActiveWindow;
    using TOMEdit::AngleText;
    using TOMEdit::App;
    using TOMEdit::Beep;
    using TOMEdit::StatusMessage;
    using TOMEdit::Tolerance;
    using TOMEdit::Unset;
};

constexpr double Small = 0.0001;

const QString QuestionCentreId = QStringLiteral("Posunout objekty na střed");
const QString QuestionCentre = QStringLiteral("Posunout objekty na střed mapového výřezu?");
const QString QuestionBreakId = QString::fromUtf8("Tvorba/editace\\Přerušení transformace grafických objektů");

// Indexed by TMDMatch, which alternates: an even index is a point on the objects (s1, s2, s3), the
// odd one after it its target on the map (r1, r2, r3).
const std::array<const char*, 6> MatchMoveHints = {
    "posunout první bod na obrázku", "posunout první bod na mapě",    "posunout druhý bod na obrázku",
    "posunout druhý bod na mapě",    "posunout třetí bod na obrázku", "posunout třetí bod na mapě"};
const std::array<const char*, 6> MatchCreateHints = {"první bod na obrázku", "první bod na napě",
                                                     "druhý bod na obrázku", "druhý bod na napě",
                                                     "třetí bod na obrázku", "třetí bod na napě"};

// Marker sizes by the dispatcher's sensitivity, most precise first.
constexpr std::array<TPointSize, 5> VertexMarks = {ps5, ps5, ps5, ps7, ps11};
constexpr std::array<TPointSize, 5> StarMarks = {ps7, ps7, ps7, ps9, ps13};
constexpr std::array<TPointSize, 5> OriginMarks = {ps9, ps11, ps13, ps15, ps17};
constexpr std::array<TPointSize, 5> InnerMarks = {ps7, ps9, ps11, ps13, ps15};
constexpr std::array<TPointSize, 5> SnapMarks = {ps7, ps7, ps7, ps11, ps15};

// A distance below a tenth of a millimetre counts as none.
bool Near(const TMapCoordF& A, const TMapCoordF& B, double Tol)
{
    double d = CoordDistance(A, B);
    if (d < Small)
        d = 0;
    return d < Tol;
}

std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

TDrawEditedObject DrawEdited()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    return cfg ? cfg->GetDrawEditedObject() : deoBasic;
}

// The number in the user's general form: shortest, at most 15 digits.
QString Number(double Value)
{
    return FloatToStr(Value);
}

// The oriented angle of vector V (Y, X) from the unit Y vector, in the turn
// sense of TTransformation::Rotation.
double DirectionOf(const TMapCoordF& V)
{
    // X is negated to match that turn sense: (1, 0) gives 0 and (0, -1) gives atan2(1, 0), a
    // quarter turn.
    return std::atan2(-V.X, V.Y);
}

TDynCoordFArray Polygon(const std::array<TMapCoordF, 4>& F)
{
    TDynCoordFArray p(F.begin(), F.end());
    p << F[0];
    return p;
}

} // namespace

TOmGrfTran::TOmGrfTran(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOmGrfTran::DoOnCreate()
{
    FTran = TTransformation();
    // A zoom of 1 rather than 0 matters before the first decomposition: the setters divide by
    // these values and ignore a zoom near zero.
    FZoomY = FZoomX = 1;
    FS = TMapCoordF();
    FMemoryIndex = 0;
    FLockAspect = true;
}

// ---- geometry --------------------------------------------------------------------------

std::array<TMapCoordF, 4> TOmGrfTran::FramePolygon() const
{
    // Each corner goes through FTran by itself, so a skewed set gives a true parallelogram, not a
    // bounding rectangle. The corner order of MapRectToCoords carries over and fixes the handle
    // numbers in HitTest.
    std::array<TMapCoordF, 4> f = MapRectToCoords(FRect);
    for (TMapCoordF& c : f)
        c = FTran.T(c);
    return f;
}

double TOmGrfTran::SourceWidth() const
{
    return RectSizeY(FRect);
}

double TOmGrfTran::SourceHeight() const
{
    return RectSizeX(FRect);
}

double TOmGrfTran::GetWidth() const
{
    return FZoomY * SourceWidth();
}

double TOmGrfTran::GetHeight() const
{
    return FZoomX * SourceHeight();
}

bool TOmGrfTran::AboveDrawLimit() const
{
    const int count = FObj ? FObj->GetCount() : 0;
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    // Without a configuration the limit is 0, so a single object is already above it, while an
    // empty set is not.
    return count > (cfg ? cfg->GetMaxDrawEditedCount() : 0);
}

std::vector<std::shared_ptr<IGrfObject>> TOmGrfTran::GrfObjects() const
{
    std::vector<std::shared_ptr<IGrfObject>> r;
    const int n = FObj ? FObj->GetCount() : 0;
    r.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (auto g = std::dynamic_pointer_cast<IGrfObject>(FObj->GetObject(i)))
            r.push_back(std::move(g));
    return r;
}

// Splits the linear part into zoom, then skew, then rotation, all in the source frame's axes. They
// are peeled off in reverse: the image of the frame's Y axis gives the rotation, the image of its
// X axis, turned back, gives the skew, and what remains are the zooms. The rotation is chosen so
// that the Y axis points forward again, so ZoomY is not negative and a mirroring shows as a
// negative ZoomX.
TOmGrfTran::TParts TOmGrfTran::Decompose(const TTransformation& Tran, double FrameAngle)
{
    // Only the linear part matters: every step is taken about (0, 0).
    TTransformation l;
    l.Rotation(TMapCoordF(), FrameAngle);
    TTransformation lin = Tran;
    lin.B[0] = lin.B[1] = 0;
    l.Product(lin);
    TParts p;
    // With the frame at 0.3 and the set turned by 0.2, the Y axis points at 0.5, and 0.5 - 0.3
    // leaves 0.2.
    p.Rotation = NormalizeAngle(DirectionOf(l.T(1, 0)) - FrameAngle);
    // A turn a rounding error short of a full one is none.
    if (2 * std::numbers::pi - p.Rotation < 1e-12)
        p.Rotation = 0;
    l.Rotation(TMapCoordF(), -p.Rotation - FrameAngle);
    const TMapCoordF v = l.T(0, 1);
    // An X axis with no height left would mean dividing by zero, so its skew counts as none. For v
    // = (0.5, 2) the skew is 0.25, and the X zoom read after removing it is 2.
    p.Skew = std::fabs(v.X) <= Small ? 0 : v.Y / v.X;
    l.Skew(TMapCoordF(), -p.Skew);
    p.ZoomY = l.T(1, 0).Y;
    p.ZoomX = l.T(0, 1).X;
    return p;
}

void TOmGrfTran::DecomposeTransformation()
{
    const TParts p = Decompose(FTran, FRect.Angle);
    FRotation = p.Rotation;
    FSkew = p.Skew;
    FZoomY = p.ZoomY;
    FZoomX = p.ZoomX;
}

void TOmGrfTran::ApplyTransformation(const TTransformation& T)
{
    // T is applied after what FTran already does, in map coordinates. The rotation centre and the
    // active point travel along, so they keep their place on the objects; no undo step is recorded
    // here.
    FTran.Product(T);
    FOrigin = T.T(FOrigin);
    FActiveCoord = T.T(FActiveCoord);
    DecomposeTransformation();
}

TTransformation TOmGrfTran::InOwnAxes(const TTransformation& S) const
{
    // S is meant along the set's own axes. The present rotation and skew are undone about FOrigin,
    // S is applied and both are put back in the opposite order; without that, stretching a turned
    // set along one axis would skew it.
    TTransformation c;
    c.Rotation(FOrigin, -FRotation - FRect.Angle);
    c.Skew(FOrigin, -FSkew);
    c.Product(S);
    c.Skew(FOrigin, FSkew);
    c.Rotation(FOrigin, FRotation + FRect.Angle);
    return c;
}

// ---- the objects ----------------------------------------------------------------------

void TOmGrfTran::Assign(const std::shared_ptr<IMapObjects>& Objects, const TGrfDrawCfg& Cfg, const TMapRectF& Rect)
{
    FTran = TTransformation();
    if (const IMapWindowPtr window = TEditServices::ActiveWindow())
        if (const IMapProjectionPtr pr = window->GetProjection()) {
            const TMapCoordF c = pr->Center();
            const double hy = pr->ViewWidth() / 2, hx = pr->ViewHeight() / 2;
            const TMapRectF view = RotateRect({{c.Y - hy, c.X - hx}, {c.Y + hy, c.X + hx}, 0}, c, -pr->Rotation());
            if (!RectIntersect(view, Rect)) {
                const TMapCoordF centre = RectCentre(Rect);
                // The distance decides: over 10000 the set is brought to the centre without
                // asking, because the condition is met before the question is reached. Otherwise
                // the user chooses. The move becomes part of FTran, so it is handed back with the
                // rest.
                double d = CoordDistance(c, centre);
                if (d < Small)
                    d = 0;
                // Far objects come into view unasked: nobody works on what he
                // cannot see. Nearer ones may be wanted where they are.
                if (d > 10000 || ShowOptionalQuestion(QuestionCentreId, QuestionCentre, true))
                    FTran.Move(c - centre);
            }
        }
    FObj = Objects;
    FCfg = Cfg;
    FRect = Rect;
    const int count = FObj ? FObj->GetCount() : 0;
    std::shared_ptr<IGrfObject> first;
    // The first object is fetched only under the draw limit; for larger or empty sets the frame's
    // centre serves as rotation centre. Either point goes through FTran, as the centring above may
    // have shifted the set.
    if (count > 0 && !AboveDrawLimit())
        first = std::dynamic_pointer_cast<IGrfObject>(FObj->GetObject(0));
    FOrigin = FTran.T(first ? first->GetOrigin() : RectCentre(FRect));
    FActiveCoord = FOrigin;
    // Clear returns to this state, so a centring move made here survives it.
    FNullTran = FTran;
    FNullOrigin = FOrigin;
    FMemory = {TOmGrfTranMemoryItem{gtMove, FTran, {}, FOrigin, FLockAspect, QString()}};
    FMemoryIndex = 0;
    RedrawModesAndControls();
}

// ---- undo memory -----------------------------------------------------------------------

void TOmGrfTran::Memory(const QString& Caption)
{
    ++FMemoryIndex;
    // Cutting to the raised index drops the redo tail. With the index at 2 of five entries it
    // becomes 3, entries 3 and 4 go, and the new one is appended as entry 3.
    FMemory.resize(size_t(FMemoryIndex));
    FMemory.push_back({FMode, FTran, MP, FOrigin, FLockAspect, Caption});
}

void TOmGrfTran::Restore(int Index)
{
    FMemoryIndex = Index;
    const TOmGrfTranMemoryItem& m = FMemory[size_t(Index)];
    // Mode and match points come back too, so undoing an accepted match shows the six points
    // again, ready to be adjusted.
    FMode = m.Mode;
    FTran = m.Tran;
    MP = m.MP;
    FOrigin = m.Origin;
    FLockAspect = m.LockAspect;
    FActiveCoord = FOrigin;
    DecomposeTransformation();
    RedrawModesAndControls();
}

void TOmGrfTran::Undo()
{
    if (CanUndo())
        Restore(FMemoryIndex - 1);
}

void TOmGrfTran::Redo()
{
    if (CanRedo())
        Restore(FMemoryIndex + 1);
}

QString TOmGrfTran::UndoCaption()
{
    return CanUndo() ? FMemory[size_t(FMemoryIndex)].Caption : QString();
}

QString TOmGrfTran::RedoCaption()
{
    return CanRedo() ? FMemory[size_t(FMemoryIndex + 1)].Caption : QString();
}

void TOmGrfTran::Clear()
{
    FTran = FNullTran;
    FMode = gtMove;
    FOrigin = FActiveCoord = FNullOrigin;
    DecomposeTransformation();
    Memory(QStringLiteral("odstranit všechny transformace"));
    RedrawModesAndControls();
}

// ---- numeric changes -------------------------------------------------------------------

void TOmGrfTran::Step(const TTransformation& T, const QString& Caption)
{
    ApplyTransformation(T);
    Memory(Caption);
    RedrawModesAndControls();
}

// Factor is relative to the present size. A zoom going from 1.2 to 1.5 comes in as 1.25, and with
// the aspect locked the other axis is multiplied by 1.25 as well.
void TOmGrfTran::Stretch(double Factor, bool AlongY, const QString& Caption)
{
    TTransformation z;
    if (FLockAspect)
        z.Zoom(FOrigin, Factor, Factor);
    else if (AlongY)
        z.Zoom(FOrigin, Factor, 1);
    else
        z.Zoom(FOrigin, 1, Factor);
    Step(InOwnAxes(z), Caption);
}

void TOmGrfTran::SetZoomY(double Value)
{
    if (std::fabs(FZoomY) < Small)
        return;
    Stretch(Value / FZoomY, true, QStringLiteral("natáhnout do šířky na ") + Number(Value * 100) + QStringLiteral(" %"));
}

void TOmGrfTran::SetZoomX(double Value)
{
    if (std::fabs(FZoomX) < Small)
        return;
    Stretch(Value / FZoomX, false, QStringLiteral("natáhnout do výšky na ") + Number(Value * 100) + QStringLiteral(" %"));
}

void TOmGrfTran::SetWidth(double Value)
{
    const double width = GetWidth();
    if (width < Small)
        return;
    Stretch(Value / width, true, QStringLiteral("natáhnout do šířky na ") + Number(Value) + QStringLiteral(" m"));
}

void TOmGrfTran::SetHeight(double Value)
{
    const double height = GetHeight();
    if (height < Small)
        return;
    Stretch(Value / height, false, QStringLiteral("natáhnout do výšky na ") + Number(Value) + QStringLiteral(" m"));
}

void TOmGrfTran::SetSkew(double Value)
{
    TTransformation t;
    // The old skew is taken off and the new one put on while the rotation is undone, so Value
    // replaces the skew instead of adding to it, and the zooms are kept.
    t.Rotation(FOrigin, -FRotation - FRect.Angle);
    t.Skew(FOrigin, -FSkew);
    t.Skew(FOrigin, Value);
    t.Rotation(FOrigin, FRotation + FRect.Angle);
    Step(t, QStringLiteral("zešikmit o ") + Number(Value * 100) + QStringLiteral(" %"));
}

void TOmGrfTran::SetRotation(double Value)
{
    TTransformation t;
    // Value is the final angle, so only the difference is turned: from 0.2 to 0.5 means 0.3.
    t.Rotation(FOrigin, Value - FRotation);
    Step(t, QStringLiteral("otočit o ") + TEditServices::AngleText(Value));
}

void TOmGrfTran::SetOrigin(const TMapCoordF& Value)
{
    // The whole set moves so that its origin lands on Value. Dragging the origin mark differs: it
    // shifts the rotation centre and leaves the objects where they are.
    FTran.Move(Value - FOrigin);
    FOrigin = Value;
    DecomposeTransformation();
    Memory(QStringLiteral("posunout na souřadnici ") + FormatCoord(Value, CoordFormat(), QStringLiteral("[%s, %s]")));
    RedrawModesAndControls();
}

void TOmGrfTran::SetLockAspect(bool Value)
{
    FLockAspect = Value;
    if (Value && std::fabs(FZoomY - FZoomX) >= Small && std::fabs(FZoomY) >= Small && std::fabs(FZoomX) >= Small) {
        TTransformation z;
        // The height takes over the width's zoom. With zooms 2 and 3 the factors multiply to 1 and
        // 2/3, giving 2 and 2. The near-zero checks above keep the divisions valid.
        z.Zoom(FOrigin, 1 / FZoomY, 1 / FZoomX);
        z.Zoom(FOrigin, FZoomY, FZoomY);
        Step(InOwnAxes(z), QStringLiteral("Zachovat poměr stran"));
        return;
    }
    RedrawModesAndControls();
}

void TOmGrfTran::Mirror(double ZY, double ZX, const QString& Caption)
{
    // About the source frame's axes, not the turned ones.
    TTransformation t;
    // Turning the frame upright, flipping and turning back puts the mirror axis through FOrigin
    // along a side of the source frame.
    t.Rotation(FOrigin, -FRect.Angle);
    t.Zoom(FOrigin, ZY, ZX);
    t.Rotation(FOrigin, FRect.Angle);
    Step(t, Caption);
}

void TOmGrfTran::MirrorHorz()
{
    Mirror(1, -1, QStringLiteral("převrátit podle vodorovné osy"));
}

void TOmGrfTran::MirrorVert()
{
    Mirror(-1, 1, QStringLiteral("převrátit podle svislé osy"));
}

void TOmGrfTran::SetMode(TGrfTranMode Value)
{
    FMode = Value;
    // Half-placed match points and the snap mark belong to the mode being left. The switch itself
    // adds no undo step.
    FS = TMapCoordF();
    MP = {};
    RedrawModesAndControls();
}

// ---- life ---------------------------------------------------------------------------------

bool TOmGrfTran::CanFinish()
{
    if (FOk || FMemoryIndex == 0)
        return true;
    return ShowOptionalQuestion(QuestionBreakId,
                                QStringLiteral("Přerušit akci \"") + DbActionCaption(FAction) + QStringLiteral("\" ?"),
                                true);
}

void TOmGrfTran::SignalActivate(bool Started)
{
    TOperatingMode::SignalActivate(Started);
    FActive = true;
    SetWindowsCursor(crDefault, false);
}

void TOmGrfTran::SignalDeactivate(bool Finished)
{
    FActive = false;
    TOperatingMode::SignalDeactivate(Finished);
    // Only a final end reports; a mode merely suspended keeps its callback. The starter receives
    // the transformation, not changed objects.
    if (!Finished || !FCallBack)
        return;
    // Once: the starter may free what holds this mode.
    const TGrfTranCallBack callBack = std::exchange(FCallBack, nullptr);
    callBack(FAction, FOk, FTran);
}

TMapRectF TOmGrfTran::ActiveRect(float Angle)
{
    const std::array<TMapCoordF, 4> f = FramePolygon();
    // The rotation centre may have been dragged outside the frame, so the rectangle is stretched
    // to take it in.
    return ExtendRectByCoord(CoordsRect(TDynCoordFArray(f.begin(), f.end()), Angle), FOrigin);
}

TMapCoordF TOmGrfTran::ActiveCoord()
{
    return FMode == gtMove ? FActiveCoord : TMapCoordF();
}

TSnapTypes TOmGrfTran::CanSnap()
{
    TSnapTypes types;
    for (TSnapType t : {stClick, stPrecissionInput, stGpsNmea, stGpsInput, stGeodetic, stLocation})
        types.Include(t);
    return types;
}

bool TOmGrfTran::CanAccept()
{
    // A duplicate can be accepted exactly over its source, whereas a transformation that changes
    // nothing leaves nothing to accept.
    return FTranMode == tmDuplicate || !FTran.IsNull();
}

void TOmGrfTran::Accept()
{
    // FOk is set only after each transformed copy has passed; the first refusal shows the
    // application's text and leaves FOk false. The copies serve the check alone and are dropped,
    // and having no application counts as a refusal.
    const std::vector<std::shared_ptr<IGrfObject>> objects = GrfObjects();
    if (!FAllowAcceptObject || objects.empty()) {
        FOk = true;
        return;
    }
    const TDBAction action = FTranMode == tmDuplicate ? dbaDuplicate : dbaTran;
    const IGrfAppInterfacePtr app = TEditServices::App();
    for (const std::shared_ptr<IGrfObject>& obj : objects) {
        const std::shared_ptr<IGrfObject> copy = obj->DuplicateGrf();
        copy->Transformation(FTran);
        QString text;
        if (!app || !app->AcceptChanges(action, *copy, text)) {
            // The application's text is shown as it is, never as a format.
            MessageWarningFmt(QStringLiteral("%s"), {TVarRec(text)});
            return;
        }
    }
    FOk = true;
}

// ---- pointer ------------------------------------------------------------------------------

bool TOmGrfTran::IsSet(TMDMatch Point) const
{
    return !TEditServices::Unset(MP[Point]);
}

TTransformation TOmGrfTran::MatchTran() const
{
    TTransformation t;
    // Maps each s point to its r point. It needs all six, which the callers ensure by waiting for
    // r3 or for the last unset point, as HitTest hands them out in order.
    t.Match(MP[s1], MP[s2], MP[s3], MP[r1], MP[r2], MP[r3]);
    return t;
}

// The index in the result depends on the mode: 1 to 6 for match points, 0 to 7 for frame handles,
// -1 for the other hits. Where targets overlap, the order of the tests decides.
TOmGrfTran::THit TOmGrfTran::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                     bool Shift) const
{
    const double tol = TEditServices::Tolerance(MapWin);
    const std::array<TMapCoordF, 4> f = FramePolygon();
    const TDynCoordFArray area = Polygon(f);
    if (FMode == gtMatch) {
        for (int i = 0; i < 6; ++i)
            if (IsSet(TMDMatch(i)) && Near(MP[size_t(i)], RP, tol))
                return {mmMatchMove, QString::fromUtf8(MatchMoveHints[size_t(i)]), i + 1};
        // The first unset slot decides, so the points are placed strictly as s1, r1, s2, r2, s3,
        // r3. Past this loop all six are set, and a press inside the fitted frame accepts the
        // match.
        for (int i = 0; i < 6; ++i) {
            if (IsSet(TMDMatch(i)))
                continue;
            // An s point lies on the objects, an r point anywhere.
            if (i % 2 == 0 && !CoordInArea(RP, area))
                return {};
            return {mmMatchCreate, QString::fromUtf8(MatchCreateHints[size_t(i)]), i + 1};
        }
        if (CoordInArea(RP, TransformCoords(area, MatchTran())))
            return {mmMatchAccept, QStringLiteral("sesouhlasit"), -1};
        return {};
    }
    // Only with Shift can the centre be grabbed; otherwise a press on it falls through to the
    // handles or the move.
    if (Shift && Near(FOrigin, RP, tol))
        return {mmOrigin, QStringLiteral("posunout střed rotace"), -1};
    for (int h = 0; h < 8; ++h) {
        // Corners first, then the edge middles.
        const int k = h < 4 ? h : h - 4;
        const TMapCoordF at = h < 4 ? f[size_t(k)] : InterpolateCoord(f[size_t(k)], f[size_t((k + 1) % 4)], 0.5);
        if (!Near(at, RP, tol))
            continue;
        // Handles are numbered round the frame, corners even and edge middles odd. For h = 5, k is
        // 1, the point lies midway between f[1] and f[2], and the handle is 3.
        const int handle = h < 4 ? 2 * k : 2 * k + 1;
        if (Shift)
            return {mmAlter, QStringLiteral("zkosit"), handle};
        return {mmDiamond, QStringLiteral("natáhnout"), handle};
    }
    if (CoordInArea(RP, area))
        return {mmMove, QStringLiteral("posunout"), -1};
    return {mmRotate, QStringLiteral("otočit"), -1};
}

// Gives the nearest corner, edge middle, frame centre or contour vertex within the pointer
// tolerance. With none near, Init decides: a drag needs a usable point and gets RP, a hover gets
// an unset one and shows no mark.
TMapCoordF TOmGrfTran::SnapToObjects(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                     bool Init) const
{
    TMapCoordF result = Init ? RP : TMapCoordF();
    if (AboveDrawLimit())
        return result;
    double best = TEditServices::Tolerance(MapWin);
    const auto consider = [&](const TMapCoordF& Candidate) {
        // Candidates come from the source objects, so FTran first puts them where the user sees
        // them.
        const TMapCoordF c = FTran.T(Candidate);
        const double d = CoordDistance(c, RP);
        if (d < best) {
            best = d;
            result = c;
        }
    };
    const std::array<TMapCoordF, 4> f = MapRectToCoords(FRect);
    for (size_t i = 0; i < 4; ++i) {
        consider(f[i]);
        consider(InterpolateCoord(f[i], f[(i + 1) % 4], 0.5));
    }
    consider(InterpolateCoord(f[0], f[2], 0.5));
    for (const std::shared_ptr<IGrfObject>& obj : GrfObjects())
        for (const TDynCoordFArray& line : obj->BasicContour())
            for (const TMapCoordF& v : line)
                consider(v);
    return result;
}

void TOmGrfTran::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    switch (FMovingMode) {
    case mmNone: {
        const THit hit = HitTest(MapWin, RP, Shift || FShift);
        FHint = hit.Hint;
        TMapCoordF snap;
        if (hit.Mode == mmMove || hit.Mode == mmMatchCreate)
            snap = SnapToObjects(MapWin, RP, false);
        const bool snapped = !TEditServices::Unset(snap);
        TCursor cursor = crDefault;
        switch (hit.Mode) {
        case mmDiamond:
            cursor = FrameHandleCursor(hit.Index, false);
            break;
        case mmAlter:
            cursor = FrameHandleCursor(hit.Index, true);
            break;
        case mmMove:
            cursor = Cursor(snapped ? "CUR_CROSSSELECT" : "CUR_CROSSMOVE");
            break;
        case mmOrigin:
        case mmMatchAccept:
            cursor = Cursor("CUR_CROSSSELECT");
            break;
        case mmRotate:
            cursor = Cursor("CUR_CROSSROT");
            break;
        case mmMatchCreate:
            cursor = Cursor(snapped ? "CUR_CROSSSELECT" : "CUR_CROSS");
            break;
        case mmMatchMove:
            cursor = Cursor("CUR_CROSSMOVE");
            break;
        case mmNone:
            break;
        }
        SetWindowsCursor(cursor, true);
        if (!(snap == FS)) {
            FS = snap;
            RedrawModesAndControls();
        }
        return;
    }
    case mmOrigin:
        FOrigin = SnapToObjects(MapWin, RP, true);
        RedrawModesAndControls();
        TEditServices::StatusMessage(QStringLiteral("posunout střed o ") +
                                     FormatCoord(FOrigin - M1, CoordFormat(), QStringLiteral("[%s, %s]")));
        return;
    // Both act on the release. M2 is left as the press set it, so a new point lies where the
    // button went down.
    case mmMatchCreate:
    case mmMatchAccept:
        return;
    default:
        M2 = RP;
        DragTo(MapWin);
    }
}

void TOmGrfTran::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const double tol = TEditServices::Tolerance(MapWin);
    const std::array<TMapCoordF, 4> f = FramePolygon();
    const TFrame frame{f[0], f[1], f[2], f[3]};
    // FTranMove describes the whole drag from M1 to M2, rebuilt at each step, because FTran is put
    // back below. The release applies the last one.
    FTranMove = TTransformation();
    switch (FMovingMode) {
    case mmDiamond:
        FTranMove = ScaleByHandle(FMovingIndex, false, FZoomY, FZoomX, frame, M1, M2, tol);
        break;
    case mmMove:
        FTranMove.Move(M2 - M1);
        break;
    case mmAlter:
        FTranMove = SkewByHandle(FMovingIndex, frame, FOrigin, M1, M2, tol);
        break;
    case mmRotate:
        // TrimAngle gives the absolute angle, so the present one is subtracted: 0.5 from a start
        // of 0.2 turns by 0.3.
        FTranMove.Rotation(FOrigin, TrimAngle(M1, FOrigin, tol, M2, FRotation) - FRotation);
        break;
    case mmMatchMove: {
        // FMovingIndex counts from 1, so it is brought to the array's base; even places are s
        // points and snap to the objects. MP is changed for good here, and the release just
        // records it.
        const size_t i = size_t(FMovingIndex - 1);
        if (i < MP.size())
            MP[i] = i % 2 == 0 ? SnapToObjects(MapWin, M2, true) : M2;
        FActiveCoord = M2;
        break;
    }
    default:
        break;
    }
    // Shown with the drag applied, kept without it until the release.
    const TTransformation keptTran = FTran;
    const TMapCoordF keptOrigin = FOrigin, keptActive = FActiveCoord;
    ApplyTransformation(FTranMove);
    RedrawModesAndControls();
    // The messages are built while the drag is applied, so the sizes and angles are those on
    // screen.
    switch (FMovingMode) {
    case mmDiamond:
        TEditServices::StatusMessage(
            Format(QStringLiteral("šířka na %s (%s) výška na %s (%s)"),
                   TVarRecs{TVarRec(FormatDistance(CoordFormat(), GetWidth())), TVarRec(PercentToStr(FZoomY)),
                            TVarRec(FormatDistance(CoordFormat(), GetHeight())), TVarRec(PercentToStr(FZoomX))}));
        break;
    case mmMove:
        TEditServices::StatusMessage(QStringLiteral("posunout o ") +
                                     FormatCoordM(M2 - M1, QStringLiteral("dY=%s, dX=%s")));
        break;
    case mmAlter:
        TEditServices::StatusMessage(QStringLiteral("zkosení na ") + PercentToStr(FSkew));
        break;
    case mmRotate:
        TEditServices::StatusMessage(QStringLiteral("natočit na ") + TEditServices::AngleText(FRotation));
        break;
    default:
        break;
    }
    FTran = keptTran;
    FOrigin = keptOrigin;
    FActiveCoord = keptActive;
    // The parts still describe the preview; the next step reads FRotation and the zooms as its
    // start, so they have to follow FTran back.
    DecomposeTransformation();
}

void TOmGrfTran::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (FMovingMode != mmNone)
        return;
    FTranMove = TTransformation();
    const THit hit = HitTest(MapWin, RP, Shift || FShift);
    FMovingMode = hit.Mode;
    FHint = hit.Hint;
    // The start snaps to the objects, so a vertex grabbed roughly can be laid exactly on a target.
    // M2 is set as well, for a release with no move in between.
    M1 = M2 = SnapToObjects(MapWin, RP, true);
    if (FMovingMode == mmMove)
        FActiveCoord = M1;
    else if (FMovingMode == mmRotate)
        FActiveCoord = FOrigin;
    FMovingIndex = hit.Index;
}

void TOmGrfTran::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP, (void)Shift;
    switch (FMovingMode) {
    case mmNone:
        return;
    case mmDiamond:
    case mmAlter:
    case mmMove:
    case mmRotate:
        ApplyTransformation(FTranMove);
        Memory(FHint);
        break;
    case mmOrigin:
        ApplyTransformation(TTransformation());
        Memory(FHint);
        break;
    case mmMatchCreate:
        if (FMovingIndex >= 1 && FMovingIndex <= 6)
            MP[size_t(FMovingIndex - 1)] = M2;
        TEditServices::Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmMatchMove:
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmMatchAccept: {
        ApplyTransformation(MatchTran());
        MP = {};
        FMode = gtMove;
        TEditServices::Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        break;
    }
    }
    // The lock follows the result: zooms 2 and 2 switch it on, 2 and 3 off.
    FLockAspect = std::fabs(FTran.ZoomY() - FTran.ZoomX()) < Small;
    FMovingMode = mmNone;
    FS = TMapCoordF();
    FTranMove = TTransformation();
    RedrawModesAndControls();
}

void TOmGrfTran::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                        const TSnapInfo& SnapInfo)
{
    (void)SnapType, (void)SnapInfo;
    if (FMode == gtMove) {
        // With no drag begun, the snapped coordinate moves the set so that the active point lands
        // on it; a drag in progress just ends there.
        if (FMovingMode == mmNone) {
            FMovingMode = mmMove;
            M1 = M2 = FActiveCoord;
        }
    } else {
        // Once all six points are set no press is made, so a snapped coordinate can only finish a
        // drag of a point already under way.
        bool allSet = true;
        for (int i = 0; i < 6; ++i)
            allSet = allSet && IsSet(TMDMatch(i));
        if (!allSet)
            PointingDeviceDown(MapWin, RP, false);
    }
    PointingDeviceMove(MapWin, RP, false);
    PointingDeviceUp(MapWin, RP, false);
}

// ---- painting -----------------------------------------------------------------------------

void TOmGrfTran::PaintObjects(IMapCanvas& MC, const TTransformation& T, bool Contours)
{
    const TMCPenData grey = PlainPen(dsSolid, TMapSize{1, muPixel}, 0x80808080);
    // While matching, the set in its present place is reduced to its grey contour, so it stands
    // apart from the fitted copy.
    const TDrawEditedObject how = Contours ? deoHide : DrawEdited();
    const IMapProjectionPtr pr = MC.Projection();
    for (const std::shared_ptr<IGrfObject>& obj : GrfObjects()) {
        // A copy for this repaint only: the given objects stay untouched.
        const std::shared_ptr<IGrfObject> copy = obj->DuplicateGrf();
        copy->Transformation(T);
        switch (how) {
        case deoBasic:
            copy->Draw(MC, FCfg, dmNormal);
            break;
        case deoContour:
            MC.Pen()->SetData(grey);
            if (pr)
                MC.DrawLines(copy->Contour(*pr, FCfg));
            break;
        case deoHide:
            MC.Pen()->SetData(grey);
            MC.DrawLines(copy->BasicContour());
            break;
        }
    }
}

void TOmGrfTran::DrawArrow(IMapCanvas& MC, const TMapCoordF& S, const TMapCoordF& R)
{
    const IMapProjectionPtr pr = MC.Projection();
    // The barbs reach back 9 points along the shaft and 3 to each side. Without a projection u is
    // 0 and they shrink onto the tip.
    const double u = pr ? pr->MapSize(3, muPoint) : 0;
    const TMapCoordF barb1 = CoordFromAbscissa(R, S, 3 * u, u);
    const TMapCoordF barb2 = CoordFromAbscissa(R, S, 3 * u, -u);
    // The wide pass in the background colour makes a halo that keeps the thin line readable on the
    // map.
    for (const auto& [width, color] : {std::pair{1.8, MC.BkColor()}, std::pair{0.6, ActiveColor(0xFF000000)}}) {
        MC.Pen()->SetData(PlainPen(dsSolid, TMapSize{width, muPoint}, color));
        MC.DrawLine(S, R);
        MC.DrawLine(barb1, R);
        MC.DrawLine(barb2, R);
    }
}

void TOmGrfTran::DrawMatchPoint(IMapCanvas& MC, const TMapCoordF& P, const QString& Label)
{
    const TPointSize v = VertexMarks[Sensitivity()];
    MC.Font()->Assign(QStringLiteral("Tahoma"), TMapSize{8, muPoint}, TMapFontStyles(), TJustification{jhLeft, jvTop},
                      TMapSize{0.6, muPoint}, MC.BkColor(), ActiveColor(0xFF000000));
    MC.DrawPoint(P, ActiveColor(0xFFFFFFFF), ptStar, v, 1, 1);
    MC.DrawPoint(P, ActiveColor(0xFF000000), ptStar, v, 0, 0);
    if (Label.isEmpty())
        return;
    const IMapProjectionPtr pr = MC.Projection();
    // Upright on the screen, whatever the view's rotation.
    const float angle = pr ? -pr->Rotation() : 0;
    MC.Font()->SetOutlineWidth(TMapSize{1.8, muPoint});
    MC.DrawString(P, angle, 1, 0, Label);
    MC.Font()->SetOutlineWidth(TMapSize{0, muPoint});
    MC.DrawString(P, angle, 1, 0, Label);
}

void TOmGrfTran::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (std::fabs(FRect.P1.X) < Small && std::fabs(FRect.P1.Y) < Small && std::fabs(FRect.P2.X) < Small &&
        std::fabs(FRect.P2.Y) < Small)
        return;
    const TSensitivity sens = Sensitivity();
    const std::array<TMapCoordF, 4> f = FramePolygon();
    MC.Pen()->SetData(PlainPen(dsSolid, TMapSize{1, muPixel}, 0x80808080));
    if (AboveDrawLimit()) {
        // The count text starts at a corner of the source frame and goes through FTran, so it
        // moves, turns and scales with the set it stands for.
        const auto text = NewMapObject<TObjText>();
        text->SetOrigin(FRect.P1);
        text->SetRotation(FRect.Angle);
        text->SetText(QStringLiteral("Objektů: ") + FloatToStrGrouped(3, false, FObj ? FObj->GetCount() : 0));
        text->SetHeight(TMapSize{12, muPoint});
        text->SetJustification(TJustification{jhRight, jvTop});
        text->SetFillingColor(0);
        text->Transformation(FTran);
        text->Draw(MC, FCfg, dmNormal);
    } else
        PaintObjects(MC, FTran, FMode == gtMatch);
    const TDynCoordFArray frame = Polygon(f);
    MC.Pen()->SetData(PlainPen(dsDash, TMapSize{0.6, muPoint}, ActiveColor(0xFF2F4F4F)));
    MC.DrawPolygon(frame);
    if (FMode == gtMove) {
        const TPointSize v = VertexMarks[sens];
        for (size_t i = 0; i < 4; ++i)
            for (const TMapCoordF& p : {f[i], InterpolateCoord(f[i], f[(i + 1) % 4], 0.5)}) {
                MC.DrawPoint(p, MC.BkColor(), ptFullRect, v, 1, 1);
                MC.DrawPoint(p, ActiveColor(0xFF000000), ptFullRect, v, 0, 0);
            }
        const TMapCoordF centre = InterpolateCoord(f[0], f[2], 0.5);
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}})
            MC.DrawPoint(centre, ActiveColor(0xFF000000), ptStar, StarMarks[sens], dx, dy);
        MC.DrawPoint(FOrigin, MC.BkColor(), ptCircle, OriginMarks[sens], 1, 1);
        MC.DrawPoint(FOrigin, ActiveColor(0xFF000000), ptCircle, OriginMarks[sens], 0, 0);
        MC.DrawPoint(FOrigin, ActiveColor(0xFF808080), ptCircle, InnerMarks[sens], 0, 0);
        MC.DrawPoint(FOrigin, MC.BkColor(), ptCross, ps3, 1, 1);
        MC.DrawPoint(FOrigin, ActiveColor(0xFF000000), ptCross, ps3, 0, 0);
    } else {
        if (IsSet(r3)) {
            const TTransformation t = MatchTran();
            // FTran first, then the match: the objects are painted where accepting would put them.
            TTransformation both = FTran;
            both.Product(t);
            PaintObjects(MC, both, false);
            const TDynCoordFArray fitted = TransformCoords(frame, t);
            MC.Pen()->SetData(PlainPen(dsSolid, TMapSize{1.8, muPoint}, MC.BkColor()));
            MC.DrawPolygon(fitted);
            MC.Pen()->SetData(PlainPen(dsDash, TMapSize{0.6, muPoint}, ActiveColor(0xFF000000)));
            MC.DrawPolygon(fitted);
        }
        // Arrows go first so that the point marks lie over their ends. Testing the r point is
        // enough, since its s point was placed before it.
        for (size_t k = 0; k < 3; ++k)
            if (IsSet(TMDMatch(2 * k + 1)))
                DrawArrow(MC, MP[2 * k], MP[2 * k + 1]);
        for (size_t k = 0; k < 3; ++k) {
            if (IsSet(TMDMatch(2 * k)))
                DrawMatchPoint(MC, MP[2 * k], QString::number(k + 1) + QLatin1Char('.'));
            if (IsSet(TMDMatch(2 * k + 1)))
                DrawMatchPoint(MC, MP[2 * k + 1], QString());
        }
    }
    if (!TEditServices::Unset(FS))
        MC.DrawPoint(FS, 0xFFFF0000, ptRect, SnapMarks[sens], 0, 0);
}

// ---- registration -------------------------------------------------------------------------

void RegisterGrfTranModeClass()
{
    RegisterEditModeClass<TOmGrfTran>(QStringLiteral("TOmGrfTran"));
}
