/*
 * Turns pointer presses, property changes and loaded files into changes of one picture object,
 * held in FObj. A press is classified by HitTest, which also sets the hint; PointingDeviceDown
 * stores the start in M1 and the moving mode, moves recompute FTran from M1 and M2 in DragTo, and
 * PointingDeviceUp applies the result and records it with Memory under that hint. The basic
 * construction works on the frame of the picture, the fitting one on the six points in FPoint,
 * where even indices lie on the picture and odd ones on the map. FTran has to be back at the
 * identity between drags, since a release applies whatever it holds.
 */
#include "kernel/modes/EditPictureMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace {

// Distances below this count as zero: in MatchFlat for the triangle of map points, in DragTo for
// the picture's height before it is used as a divisor.
constexpr double Epsilon = 0.0001;

// The optional question when a loaded raster does not fit the picture's size.
const QString AspectQuestionId = QStringLiteral("Zachovat poměr stran obrázku");
const QString AspectQuestion = QStringLiteral("Zachovat poměr stran obrázku?");

// Both the global Map and its configuration may be missing; the status texts then use cfJTSKmm.
TCoordFormat CoordFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetCoordFormat() : cfJTSKmm;
}

// The reason why the bytes of a file give no picture, in the words of the
// image reader.
QString ReadError(const QByteArray& Bytes)
{
    // The buffer has to outlive the reader, which keeps only a pointer to it.
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return reader.errorString();
    // Reached when Qt can decode the bytes although the picture's own raster could not take them,
    // so the reader has no error to report.
    return QStringLiteral("nepodporovaný formát");
}

// Indexed like FPoint: index 2 is the second point on the picture, index 3 its partner on the map.
// The texts are UTF-8 and go through QString::fromUtf8 in HitTest.
const char* const MatchMoveHints[6] = {
    "posunout první bod na obrázku", "posunout první bod na mapě",  "posunout druhý bod na obrázku",
    "posunout druhý bod na mapě",    "posunout třetí bod na obrázku", "posunout třetí bod na mapě"};
const char* const MatchCreateHints[6] = {"první bod na obrázku", "první bod na napě",   "druhý bod na obrázku",
                                         "druhý bod na napě",    "třetí bod na obrázku", "třetí bod na napě"};

} // namespace

TOmEditPicture::TOmEditPicture(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

// The object is put into FObj before the base class runs its own DoOnCreate, so the base step
// already finds a picture there.
void TOmEditPicture::DoOnCreate()
{
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjPicture>());
    FTran = TTransformation();
    TOMEdit::DoOnCreate();
}

void TOmEditPicture::DoOnDestroy()
{
    ClearMatchPoints();
    TOMEdit::DoOnDestroy();
}

// Casts anew on each call because FObj can be exchanged, as PasteSelect and WindowPaint do. The
// result is null when FObj is empty or holds another kind of object, so callers have to test it.
std::shared_ptr<IObjPicture> TOmEditPicture::PictureObject() const
{
    return std::dynamic_pointer_cast<IObjPicture>(FObj);
}

// A missing object, a missing raster and an empty raster all count as empty. SetWidth, SetHeight
// and DragTo ask this before they divide by the raster's sides.
bool TOmEditPicture::RasterEmpty() const
{
    const auto p = PictureObject();
    const IPicturePtr raster = p ? p->GetPicture() : nullptr;
    return !raster || raster->IsEmpty();
}

// The base class takes the object first, as PictureObject reads FObj. The lock then follows the
// new object, so a picture already stretched out of proportion starts unlocked.
void TOmEditPicture::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    TOMEdit::SetGrfObject(Value);
    if (const auto p = PictureObject())
        FLockAspect = p->IsAspect();
}

// Stores the state that belongs to an undo step beside the object. The keys count from zero,
// Point0 to Point5, while MatchPoint counts from 1. The drag state (FTran, M1, M2, FMovingMode) is
// not stored.
void TOmEditPicture::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, QStringLiteral("Mode"), uint8_t(FMode));
    Cfg->WriteBoolean(Section, QStringLiteral("LockAspect"), FLockAspect);
    for (int i = 0; i < int(FPoint.size()); ++i)
        Cfg->WriteMapCoord(Section, QStringLiteral("Point") + QString::number(i), FPoint[size_t(i)]);
}

// Reads the keys written by SaveToMemory. A mode byte other than epimMatch gives the basic
// construction, a missing lock counts as locked and a missing point as unset.
void TOmEditPicture::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const uint8_t mode = Cfg->ReadByte(Section, QStringLiteral("Mode"), 0);
    FMode = mode == uint8_t(epimMatch) ? epimMatch : epimBasic;
    FLockAspect = Cfg->ReadBoolean(Section, QStringLiteral("LockAspect"), true);
    for (int i = 0; i < int(FPoint.size()); ++i)
        FPoint[size_t(i)] = Cfg->ReadMapCoord(Section, QStringLiteral("Point") + QString::number(i), TMapCoordF());
}

// ---- the fitting points ------------------------------------------------------------------

void TOmEditPicture::ClearMatchPoints()
{
    FPoint.fill(TMapCoordF());
}

// Number 3, the second picture point, reads FPoint[2]; a number outside 1 to 6 gives the null
// coordinate instead of reading past the array.
TMapCoordF TOmEditPicture::MatchPoint(int Number) const
{
    return Number >= 1 && Number <= 6 ? FPoint[size_t(Number - 1)] : TMapCoordF();
}

bool TOmEditPicture::AllMatchPointsSet() const
{
    for (const TMapCoordF& p : FPoint)
        if (Unset(p))
            return false;
    return true;
}

// Match takes the three picture points first and their map points second, hence the even indices
// before the odd ones. Until all six are set the default transformation is returned, which leaves
// the picture where it is.
TTransformation TOmEditPicture::MatchTransformation() const
{
    TTransformation f;
    if (AllMatchPointsSet())
        f.Match(FPoint[0], FPoint[2], FPoint[4], FPoint[1], FPoint[3], FPoint[5]);
    return f;
}

// Side i runs from b[i] to b[i + 1] and the vertex opposite is b[i + 2], all modulo 3. If side 0
// is the longest with length 10 and b[2] lies 0.00005 off it, the height is below Epsilon and the
// points count as flat. Three coinciding points are caught by the side test first, before a
// distance to a line without direction is asked for.
bool TOmEditPicture::MatchFlat() const
{
    // The height of the triangle over its longest side, below the distance
    // that counts as none.
    const TMapCoordF b[3] = {FPoint[1], FPoint[3], FPoint[5]};
    int longest = 0;
    double side = 0;
    for (int i = 0; i < 3; ++i)
        if (const double d = CoordDistance(b[i], b[(i + 1) % 3]); d > side) {
            side = d;
            longest = i;
        }
    return side < Epsilon || DistanceToLineAbs(b[(longest + 2) % 3], b[longest], b[(longest + 1) % 3]) < Epsilon;
}

// ---- the properties ------------------------------------------------------------------------

void TOmEditPicture::SetMode(TEditPictureMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    ClearMatchPoints();
    RedrawModesAndControls();
}

float TOmEditPicture::GetRotation() const
{
    const auto p = PictureObject();
    return p ? p->GetRotation() : 0;
}

void TOmEditPicture::SetRotation(float Value)
{
    const auto p = PictureObject();
    if (!p)
        return;
    p->SetRotation(Value);
    Memory(QStringLiteral("natočit na ") + AngleText(Value));
    RedrawModesAndControls();
}

QString TOmEditPicture::GetSrcFileName() const
{
    const auto p = PictureObject();
    return p ? p->GetSrcFileName() : QString();
}

float TOmEditPicture::GetWidth() const
{
    const auto p = PictureObject();
    return p ? p->GetWidth() : 0;
}

void TOmEditPicture::SetWidth(float Value)
{
    const auto p = PictureObject();
    if (!p)
        return;
    p->SetWidth(Value);
    // With the lock on, the height follows the raster's proportions: a raster of 400 by 300 and a
    // width of 20 give 300 * 20 / 400 = 15. The height is set on the object and not through this
    // class's SetHeight, which would calculate the width back and record a second undo step.
    if (FLockAspect && !RasterEmpty()) {
        const IPicturePtr raster = p->GetPicture();
        p->SetHeight(float(double(raster->Height()) * Value / raster->Width()));
    }
    Memory(QStringLiteral("šířka na ") + FloatToStrGrouped(2, false, Value));
    RedrawModesAndControls();
}

float TOmEditPicture::GetHeight() const
{
    const auto p = PictureObject();
    return p ? p->GetHeight() : 0;
}

void TOmEditPicture::SetHeight(float Value)
{
    const auto p = PictureObject();
    if (!p)
        return;
    p->SetHeight(Value);
    // The mirror of SetWidth: a raster of 400 by 300 and a height of 15 give a width of 400 * 15 /
    // 300 = 20.
    if (FLockAspect && !RasterEmpty()) {
        const IPicturePtr raster = p->GetPicture();
        p->SetWidth(float(double(raster->Width()) * Value / raster->Height()));
    }
    Memory(QStringLiteral("výška na ") + FloatToStrGrouped(2, false, Value));
    RedrawModesAndControls();
}

float TOmEditPicture::GetSkew() const
{
    const auto p = PictureObject();
    return p ? p->GetSkew() : 0;
}

void TOmEditPicture::SetSkew(float Value)
{
    const auto p = PictureObject();
    if (!p)
        return;
    p->SetSkew(Value);
    // The skew is kept as a fraction and shown in percent, so 0.25 is written as 25.
    Memory(QStringLiteral("zkosit na ") + FloatToStrGrouped(3, false, double(Value) * 100) + QLatin1Char('%'));
    RedrawModesAndControls();
}

void TOmEditPicture::SetLockAspect(bool Value)
{
    // The flag is set before Memory runs, because the undo step stores it. Switching the lock on
    // also pulls a distorted picture back into proportion; switching it off leaves the picture
    // alone and records nothing.
    FLockAspect = Value;
    const auto p = PictureObject();
    if (Value && p && !p->IsAspect()) {
        p->KeepAspect();
        Memory(QStringLiteral("zámek rozměrů"));
    }
    RedrawModesAndControls();
}

void TOmEditPicture::LoadPicture(const QString& FileName)
{
    const auto p = PictureObject();
    if (!p || !p->GetPicture())
        return;
    // The file is read and decoded aside first: a file that gives no picture
    // leaves the object, its size and the memory as they were.
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageError(QStringLiteral("Soubor %1 nelze otevřít: %2").arg(FileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    const IPicturePtr trial = p->GetPicture()->Duplicate();
    trial->LoadFromStream(NewMemoryIStream(bytes));
    // Sides of zero are refused as well as an empty raster, because the sizes below and the locked
    // setters divide by them.
    if (trial->IsEmpty() || trial->Width() <= 0 || trial->Height() <= 0) {
        MessageError(QStringLiteral("Ze souboru %1 nelze nahrát obrázek: %2").arg(FileName, ReadError(bytes)));
        return;
    }
    // The same bytes are decoded a second time, now into the object's own raster; the trial copy
    // is dropped.
    const IPicturePtr raster = p->GetPicture();
    raster->LoadFromStream(NewMemoryIStream(bytes));
    p->SetSrcFileName(QFileInfo(FileName).fileName());
    // A side of zero marks a picture that was never sized, or one emptied by Clear. A picture that
    // has a size keeps its placement and only changes its raster.
    if (p->GetWidth() == 0 || p->GetHeight() == 0) {
        // A new picture: its longer side spans 200 pixels of the active
        // window, and it stands upright there.
        const IMapWindowPtr window = ActiveWindow();
        const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
        const double s = pr ? pr->MapSize(TMapSize{200, muPixel}) : 1;
        // Scaling by the longer side keeps the proportions: with s = 100, a raster of 800 by 400
        // becomes 100 by 50. Without a projection s is 1 and the longer side gets the length 1.
        const double m = std::max(raster->Width(), raster->Height());
        p->SetWidth(float(raster->Width() * s / m));
        p->SetHeight(float(raster->Height() * s / m));
        p->SetRotation(pr ? -pr->Rotation() : 0);
        p->SetSkew(0);
    }
    // The question comes up only when the new raster does not fit the size the picture has. The
    // lock is then read back from the object, so a refusal leaves it off, and this happens before
    // Memory stores it.
    if (!p->IsAspect() && ShowOptionalQuestion(AspectQuestionId, AspectQuestion, true))
        p->KeepAspect();
    FLockAspect = p->IsAspect();
    RedrawModesAndControls();
    Memory(QStringLiteral("nahrát obrázek ") + FileName);
}

// ---- the pointer ----------------------------------------------------------------------------

TOmEditPicture::THit TOmEditPicture::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                             bool Shift)
{
    THit hit;
    // Besides filling the result this writes FHint, which later names the undo step. A hit test
    // during a drag would therefore rename the step in progress.
    const auto set = [&](TEPMovingMode Mode, const QString& Hint, int Index = -1) {
        hit = {Mode, Hint, Index};
        FHint = Hint;
        return hit;
    };
    // Without an origin any press places the picture, even before a raster is loaded; with an
    // origin but no raster there is nothing to grab.
    const auto p = PictureObject();
    if (!p || Unset(p->GetOrigin()))
        return set(mmCreate, QStringLiteral("umístit výchozí bod obrázku"));
    if (RasterEmpty())
        return set(mmNone, QStringLiteral("vyberte soubor s obrázkem"));
    const double t = Tolerance(MapWin);
    const auto hits = [&](const TMapCoordF& Q) { return CoordDistance(Q, RP) < t; };
    const TDynCoordFArray frame = p->Border();
    if (FMode == epimBasic) {
        // The order decides where targets overlap: the centre wins over the handles, the handles
        // over the inside of the frame, and whatever remains outside rotates.
        if (hits(p->GetOrigin()))
            return set(mmOrigin, QStringLiteral("posunout střed obrázku"));
        const int handle = FrameHandleAt(frame, RP, t);
        if (handle >= 0 && FrameCornerHandle(handle))
            return Shift ? set(mmSkew, QStringLiteral("zešikmit obrázek"), handle)
                         : set(mmDiamond, QStringLiteral("natáhnout obrázek"), handle);
        // Only edge handles get here, the corners having returned above. Both start the same modes
        // and differ in the hint and, through the index, in what the handle does.
        if (handle >= 0)
            return Shift ? set(mmSkew, QStringLiteral("zkosit obrázek"), handle)
                         : set(mmDiamond, QStringLiteral("natáhnout obrázek"), handle);
        if (CoordInArea(RP, frame))
            return set(mmMove, QStringLiteral("posunout obrázek"));
        return set(mmRotation, QStringLiteral("natočit obrázek"));
    }
    // Points already set are tested before a new one is offered, so a press close to an existing
    // point moves it instead of creating the next.
    for (int i = 0; i < 6; ++i)
        if (!Unset(FPoint[size_t(i)]) && hits(FPoint[size_t(i)]))
            return set(mmMatchMove, QString::fromUtf8(MatchMoveHints[i]), i + 1);
    // Only the first unset point is offered, which forces the order A1, B1, A2, B2, A3, B3. With
    // A1 and B1 set, i stops at 2 and the press must lie on the picture.
    for (int i = 0; i < 6; ++i) {
        if (!Unset(FPoint[size_t(i)]))
            continue;
        // A picture point lies on the picture; its map point anywhere.
        if (i % 2 == 0 && !CoordInArea(RP, frame))
            return set(mmNone, QString());
        return set(mmMatchCreate, QString::fromUtf8(MatchCreateHints[i]), i + 1);
    }
    // A fit onto map points on one line would flatten the picture: it is
    // not offered, the points stay to be moved.
    if (!MatchFlat() && CoordInArea(RP, TransformCoords(frame, MatchTransformation())))
        return set(mmMatchAccept, QStringLiteral("sesouhlasit"));
    return set(mmNone, QString());
}

int16_t TOmEditPicture::HitCursor(const THit& Hit)
{
    switch (Hit.Mode) {
    case mmCreate:
    case mmMatchCreate:
        return MapCursor(QStringLiteral("CUR_CROSS"));
    case mmOrigin:
    case mmMatchAccept:
        return MapCursor(QStringLiteral("CUR_CROSSSELECT"));
    case mmMove:
    case mmMatchMove:
        return MapCursor(QStringLiteral("CUR_CROSSMOVE"));
    case mmRotation:
        return MapCursor(QStringLiteral("CUR_CROSSROT"));
    case mmDiamond:
    case mmSkew:
        // The index is a frame handle here, as HitTest fills it for these two modes; for fitting
        // points the same field holds 1 to 6.
        return FrameHandleCursor(Hit.Index, Hit.Mode == mmSkew);
    case mmNone:
        break;
    }
    return crDefault;
}

void TOmEditPicture::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // Without a drag a move only refreshes the hint and the cursor. During a drag the hit test is
    // skipped, so FHint and the moving index stay those of the press.
    if (FMovingMode == mmNone) {
        SetWindowsCursor(HitCursor(HitTest(MapWin, RP, Shift)), true);
        return;
    }
    M2 = RP;
    DragTo(MapWin);
}

// Start and end coincide, so a release without a move has no displacement. Modes that need a
// handle or a point number must have FMovingIndex set by the caller as well.
void TOmEditPicture::StartDrag(TEPMovingMode Mode, const TMapCoordF& At)
{
    FMovingMode = Mode;
    M1 = At;
    M2 = At;
}

void TOmEditPicture::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const auto p = PictureObject();
    // A press while a drag is running is ignored, so it cannot replace the start point or the mode
    // of that drag.
    if (!p || !MapWin || FMovingMode != mmNone)
        return;
    // The application may refuse the press before anything is classified or changed; action 0
    // stands for the press here and 1 for the release in PointingDeviceUp.
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    const THit hit = HitTest(MapWin, RP, Shift);
    switch (hit.Mode) {
    // Placing is finished with the press. No moving mode is set, so the release that follows finds
    // mmNone and does nothing.
    case mmCreate:
        p->SetOrigin(RP);
        Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        return;
    case mmOrigin:
        // The drag starts at the centre itself and not at the pointer, which may be off by up to
        // the tolerance. The displacement then brings the centre exactly to the pointer.
        StartDrag(hit.Mode, p->GetOrigin());
        return;
    case mmDiamond:
    case mmSkew:
    case mmMatchCreate:
    case mmMatchMove:
        FMovingIndex = hit.Index;
        StartDrag(hit.Mode, RP);
        return;
    case mmMove:
    case mmRotation:
        StartDrag(hit.Mode, RP);
        return;
    case mmMatchAccept:
        // The fit needs no pointer positions.
        FMovingMode = hit.Mode;
        return;
    case mmNone:
        return;
    }
}

void TOmEditPicture::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const auto p = PictureObject();
    if (!p)
        return;
    // Each move starts again from the identity and measures from M1, because the object itself
    // stays unchanged during the drag. Adding to the previous transformation would count the
    // earlier moves twice.
    FTran = TTransformation();
    // The fitting construction leaves FTran at the identity. A moved point is written straight
    // into FPoint so that the painted fit can follow it, while a point being created stays unset
    // until the release.
    if (FMode == epimMatch) {
        if (FMovingMode == mmMatchMove)
            FPoint[size_t(FMovingIndex - 1)] = M2;
    } else {
        const double t = Tolerance(MapWin);
        const TFrame frame = FrameCorners(p->Border());
        const TMapCoordF origin = p->GetOrigin();
        switch (FMovingMode) {
        case mmOrigin:
        case mmMove:
            FTran.Move(TMapCoordF(M2.Y - M1.Y, M2.X - M1.X));
            break;
        case mmDiamond:
            if (!RasterEmpty()) {
                // The frame's aspect against the raster's, so that the
                // stretch can snap back to the raster's proportions.
                const IPicturePtr raster = p->GetPicture();
                const double w = p->GetWidth(), h = p->GetHeight();
                // The value is 1 when the frame has the raster's proportions. With a raster of 400
                // by 300, a frame of 20 by 15 gives 1 and one of 20 by 10 gives 2 * 0.75 = 1.5. A
                // height near zero is taken as 1 to avoid the division.
                const double ratio = std::fabs(h) < Epsilon ? 1 : (w / h) * (double(raster->Height()) / raster->Width());
                FTran = ScaleByHandle(FMovingIndex, false, ratio, 1 / ratio, frame, M1, M2, t);
            }
            break;
        case mmSkew:
            FTran = SkewByHandle(FMovingIndex, frame, origin, M1, M2, t);
            break;
        case mmRotation: {
            // TrimAngle gives the rotation the picture should end with, while the transformation
            // needs the turn from the present one: a target of 45 for a picture at 30 turns it by
            // 15.
            const double rotation = p->GetRotation();
            FTran.Rotation(origin, TrimAngle(M1, origin, t, M2, rotation) - rotation);
            break;
        }
        default:
            break;
        }
    }
    // Only a duplicate shows the drag; the release changes the object.
    const IGrfObjectPtr shown = FObj->DuplicateGrf();
    shown->Transformation(FTran);
    PaintStandIn(shown, false);
    if (FMode == epimBasic)
        if (const auto s = std::dynamic_pointer_cast<IObjPicture>(shown))
            ShowDragStatus(*s);
}

void TOmEditPicture::ShowDragStatus(IObjPicture& Shown)
{
    // Displacements come from the pointer positions, but sizes, skew and rotation are read from
    // the transformed duplicate, so the text shows what the release would produce.
    const TMapCoordF moved(M2.Y - M1.Y, M2.X - M1.X);
    switch (FMovingMode) {
    case mmOrigin:
        StatusMessage(QStringLiteral("posunout střed o ") + FormatCoordM(moved, QStringLiteral("dY=%s, dX=%s")));
        break;
    case mmMove:
        StatusMessage(QStringLiteral("posunout o ") + FormatCoordM(moved, QStringLiteral("dY=%s, dX=%s")));
        break;
    case mmDiamond:
        StatusMessage(QStringLiteral("šířka na ") + FormatDistance(CoordFormat(), Shown.GetWidth()) +
                      QStringLiteral(", výška na ") + FormatDistance(CoordFormat(), Shown.GetHeight()));
        break;
    case mmSkew:
        StatusMessage(QStringLiteral("zkosení na ") + PercentToStr(Shown.GetSkew()));
        break;
    case mmRotation:
        StatusMessage(QStringLiteral("natočit na ") + AngleText(Shown.GetRotation()));
        break;
    default:
        break;
    }
}

void TOmEditPicture::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // The mode is taken over and reset before any exit, so that a missing object or a refused
    // release also ends the drag.
    const TEPMovingMode drag = FMovingMode;
    FMovingMode = mmNone;
    const auto p = PictureObject();
    if (!p || !MapWin) {
        FTran = TTransformation();
        return;
    }
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, ShiftState(Shift))) {
        // A refused release ends the drag: its transformation must never
        // reach a later release.
        FTran = TTransformation();
        return;
    }
    switch (drag) {
    case mmOrigin:
    case mmDiamond:
    case mmMove:
    case mmSkew:
    case mmRotation:
        // Applies the transformation left by the last move; the position of the release itself is
        // not used. The lock is read back before Memory, as a stretch or skew may have changed the
        // proportions.
        FObj->Transformation(FTran);
        FLockAspect = p->IsAspect();
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmMatchCreate:
        // M2 is the last dragged position, or the press itself if the pointer did not move. The
        // moving index counts from 1, so point 4 goes to FPoint[3].
        FPoint[size_t(FMovingIndex - 1)] = M2;
        Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmMatchMove:
        FPoint[size_t(FMovingIndex - 1)] = M2;
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmMatchAccept:
        // Map points on one line would flatten the picture: the fit waits
        // until they are moved apart.
        if (!AllMatchPointsSet() || MatchFlat())
            break;
        // The fit has to be applied before the points are cleared, since it is calculated from
        // them. Points, mode and lock are all settled before Memory, so the undo step holds the
        // fitted picture in the basic construction.
        FObj->Transformation(MatchTransformation());
        ClearMatchPoints();
        SetMode(epimBasic);
        FLockAspect = p->IsAspect();
        Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        break;
    case mmNone:
    case mmCreate:
        break;
    }
    FTran = TTransformation();
}

// Plays a whole press, move and release at the snapped position, after the application has agreed
// to the snap.
void TOmEditPicture::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                            const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    const auto p = PictureObject();
    const IGrfAppInterfacePtr app = App();
    if (!p || !MapWin || (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), RP, SnapInfo)))
        return;
    if (FMode == epimMatch) {
        // With all six points set no press is simulated, so a snap neither accepts the fit nor
        // picks up a point; it only completes a drag already under way.
        if (!AllMatchPointsSet())
            PointingDeviceDown(MapWin, RP, false);
    } else if (FMovingMode == mmNone) {
        // The hit test is bypassed, so the hint for the undo step is set by hand. The drag begins
        // at the centre and the move below sets M2 to RP, which puts the centre on the snapped
        // point wherever RP lies in the frame.
        FHint = QStringLiteral("posunout střed obrázku");
        StartDrag(mmOrigin, p->GetOrigin());
    }
    PointingDeviceMove(MapWin, RP, false);
    PointingDeviceUp(MapWin, RP, false);
}

// ---- painting and queries -------------------------------------------------------------------

void TOmEditPicture::PaintFrame(IMapCanvas& MC, const TDynCoordFArray& Frame, uint32_t Color, bool Halo)
{
    TMCPenData pen;
    pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.StartCapShift = lcsCenter;
    pen.EndCapShift = lcsCenter;
    // The halo is a wider solid line in the background colour and has to be drawn first, so that
    // the dashes stay readable over the picture.
    if (Halo) {
        pen.DashStyle = dsSolid;
        pen.Width = TMapSize{1.8, muPoint};
        pen.Color = MC.BkColor();
        MC.Pen()->SetData(pen);
        MC.DrawPolygon(Frame);
    }
    pen.DashStyle = dsDash;
    pen.Width = TMapSize{0.6, muPoint};
    pen.Color = ActiveColor(Color);
    MC.Pen()->SetData(pen);
    MC.DrawPolygon(Frame);
}

void TOmEditPicture::PaintArrow(IMapCanvas& MC, const TMapCoordF& A, const TMapCoordF& B)
{
    const IMapProjectionPtr pr = MC.Projection();
    // The head is sized in points on the canvas: s stands for 3 points, so its strokes reach 9
    // points back from B and 3 to either side. Without a projection both offsets are zero.
    const double s = pr ? pr->MapSize(3, muPoint) : 0;
    const TMapCoordF head1 = CoordFromAbscissa(B, A, 3 * s, s);
    const TMapCoordF head2 = CoordFromAbscissa(B, A, 3 * s, -s);
    TMCPenData pen;
    pen.DashStyle = dsSolid;
    pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.StartCapShift = lcsCenter;
    pen.EndCapShift = lcsCenter;
    // Drawn in this order the background stroke shows 0.6 points on either side of the thin line.
    const std::pair<double, uint32_t> strokes[] = {{1.8, MC.BkColor()}, {0.6, ActiveColor(0xFF000000)}};
    for (const auto& [width, color] : strokes) {
        pen.Width = TMapSize{width, muPoint};
        pen.Color = color;
        MC.Pen()->SetData(pen);
        MC.DrawLine(A, B);
        MC.DrawLine(B, head1);
        MC.DrawLine(B, head2);
    }
}

void TOmEditPicture::PaintPointLabel(IMapCanvas& MC, const TMapCoordF& P, const QString& Label)
{
    MC.Font()->Assign(QStringLiteral("Tahoma"), TMapSize{8, muPoint}, TMapFontStyles(), TJustification{jhLeft, jvTop},
                      TMapSize{1.8, muPoint}, MC.BkColor(), ActiveColor(0xFF000000));
    MC.DrawPoint(P, ActiveColor(0xFFFFFFFF), ptStar, ps7, 1, 1);
    MC.DrawPoint(P, ActiveColor(0xFF000000), ptStar, ps7, 0, 0);
    const IMapProjectionPtr pr = MC.Projection();
    // Upright whatever the view's rotation.
    const float angle = pr ? -pr->Rotation() : 0;
    // The text is drawn twice: first with its outline in the background colour, then without one,
    // so that the outline does not cover the letters.
    MC.DrawString(P, angle, 1, 0, Label);
    MC.Font()->SetOutlineWidth(TMapSize{0, muPoint});
    MC.DrawString(P, angle, 1, 0, Label);
}

void TOmEditPicture::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const auto p = PictureObject();
    if (!p || Unset(p->GetOrigin()) || RasterEmpty())
        return;
    const TDynCoordFArray frame = p->Border();
    if (FMode == epimBasic) {
        TOMEdit::WindowPaint(MapWin, MC);
        PaintFrame(MC, frame, 0xFF2F4F4F, false);
        for (const TMapCoordF& handle : FrameHandles(frame))
            PaintVertex(MC, handle, true);
        return;
    }
    if (AllMatchPointsSet()) {
        // The preview: the picture as the fit would place it.
        const TTransformation f = MatchTransformation();
        // FObj is exchanged only while the base class paints and put back right after it. The
        // frame was taken from the unfitted object, so it is transformed separately for the
        // outline.
        const IGrfObjectPtr kept = FObj;
        const IGrfObjectPtr fitted = FObj->DuplicateGrf();
        fitted->Transformation(f);
        FObj = fitted;
        TOMEdit::WindowPaint(MapWin, MC);
        FObj = kept;
        PaintFrame(MC, TransformCoords(frame, f), 0xFF000000, true);
    } else
        TOMEdit::WindowPaint(MapWin, MC);
    // Testing the map point is enough, because HitTest offers it only after its picture point is
    // set. For i = 1 the arrow runs from FPoint[2] to FPoint[3].
    for (int i = 0; i < 3; ++i)
        if (!Unset(FPoint[size_t(2 * i + 1)]))
            PaintArrow(MC, FPoint[size_t(2 * i)], FPoint[size_t(2 * i + 1)]);
    for (int i = 0; i < 3; ++i)
        if (!Unset(FPoint[size_t(2 * i)]))
            PaintPointLabel(MC, FPoint[size_t(2 * i)], QString::number(i + 1) + QLatin1Char('.'));
}

// A set origin is what marks a picture as placed; copying, cutting, deleting and accepting depend
// on it.
bool TOmEditPicture::IsActiveRect()
{
    const auto p = PictureObject();
    return p && !Unset(p->GetOrigin());
}

TMapRectF TOmEditPicture::ActiveRect(float Angle)
{
    return FObj ? FObj->Rect(Angle) : TMapRectF();
}

TMapCoordF TOmEditPicture::ActiveCoord()
{
    const auto p = PictureObject();
    return p ? p->GetOrigin() : TMapCoordF();
}

bool TOmEditPicture::CanAccept()
{
    return TOMEdit::CanAccept() && IsActiveRect() && !RasterEmpty();
}

void TOmEditPicture::Accept()
{
    ClearMatchPoints();
    TOMEdit::Accept();
}

// ---- clipboard and clearing -------------------------------------------------------------------

void TOmEditPicture::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const auto p = PictureObject();
    const IGrfObjectPtr first = FirstOnClipBoard(ClipBoard);
    if (!p || !first)
        return;
    if (first->GetKind() == 7 && std::dynamic_pointer_cast<IObjPicture>(first)) {
        // The edited object keeps its identity and takes the pasted
        // picture with its placement and display.
        const IGrfObjectPtr pasted = first->DuplicateGrf();
        pasted->SetLayerType(FObj->GetLayerType());
        pasted->SetTable(FObj->GetTable());
        pasted->SetIdt(FObj->GetIdt());
        pasted->SetAttributeApplyStyle(FObj->GetAttributeApplyStyle());
        pasted->SetLabelDraw(FObj->GetLabelDraw());
        // From here on p still refers to the replaced object, so further changes have to go
        // through FObj.
        FObj = pasted;
        ReloadAttributes();
    } else
        p->SetOrigin(first->GetOrigin());
    Memory(QStringLiteral("vložit"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

void TOmEditPicture::Clear()
{
    const auto p = PictureObject();
    if (!p)
        return;
    if (const IPicturePtr raster = p->GetPicture())
        raster->Clear();
    p->SetSrcFileName(QString());
    p->SetMonochromeUse(false);
    p->SetMonochromeColor(0);
    p->SetGamma(1.0f);
    p->SetOpacity(255);
    p->SetBorderWidth(TMapSize{0, muMeter});
    p->SetBorderColor(0);
    p->SetBorderOpacity(255);
    // The null origin makes the next press place the picture anew and blocks accepting until then.
    // The zero width and height below let LoadPicture size the next raster like that of a new
    // picture.
    p->SetOrigin(TMapCoordF());
    p->SetRotation(0);
    p->SetWidth(0);
    p->SetHeight(0);
    p->SetSkew(0);
    Memory(QStringLiteral("vymazat obrázek"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
    ReloadAttributes();
}

// Registration happens through this call and not through a static object, so it has to run before
// the mode is asked for by name.
void RegisterEditPictureModeClass()
{
    RegisterEditModeClass<TOmEditPicture>(QStringLiteral("TOmEditPicture"));
}
