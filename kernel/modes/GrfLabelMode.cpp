/*
 * Lets the user drag, turn, hide and rewrite the label of one graphic object, working on a
 * duplicate FObj. The setters write to FObj, record the result with Memory and redraw. A pointer
 * press picks a drag mode through HitTest, DragTo previews each move and puts the old values back,
 * and the release writes FNewMove and FNewRotation for good. HitTest relies on FActiveCoord and
 * Fline, which WindowPaint fills, so a paint has to come before a useful hit. Accept only marks
 * success; SignalDeactivate passes FObj to the callback when the mode finishes.
 */
#include "kernel/modes/GrfLabelMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditMode.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjText.h"

#include <cmath>
#include <numbers>
#include <utility>

using enum TGLMovingMode;

namespace {

using namespace EditModeSupport;

// The edit modes' status line and pointer tolerance serve this mode too,
// though it is no edit mode.
class TLabelServices : public TOMEdit
{
public:
    using TOMEdit::AngleFormat;
    using TOMEdit::StatusMessage;
    using TOMEdit::Tolerance;
    using TOMEdit::TrimOn;
    using TOMEdit::Unset;
};

constexpr double Small = 0.0001;

const QString QuestionBreakId = QString::fromUtf8("Tvorba/editace\\Přerušení umisťování popisky");

std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

} // namespace

TOMGrfLabel::TOMGrfLabel(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

// Falls back to theme 0 when there is no layer configuration, so the getters and setters need no
// check of their own for it.
int32_t TOMGrfLabel::Theme() const
{
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    return cfg ? cfg->GetActiveLabelTheme() : 0;
}

// ---- the object and its label ---------------------------------------------------------

void TOMGrfLabel::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    FObj = Value ? Value->DuplicateGrf() : nullptr;
    FCfg = TGrfDrawCfg();
    if (FObj)
        if (const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg())
            cfg->GetDrawCfg(QString(), FObj->GetTable(), FCfg);
    // Memory raises the index before it writes, so -1 makes the starting state entry 0, where
    // CanUndo is false. With no object Memory returns at once, hence the index is put to 0 by
    // hand; with an empty FMemory both CanUndo and CanRedo then stay false.
    FMemory.clear();
    FMemoryIndex = -1;
    // Both values belong to the former object's last paint; cleared, they keep HitTest from
    // hitting a label that is no longer there.
    FActiveCoord = TMapCoordF();
    Fline.clear();
    FMovingMode = mmNone;
    if (FObj)
        Memory(QString());
    else
        FMemoryIndex = 0;
}

QString TOMGrfLabel::GetText() const
{
    return FObj ? FObj->GetLabelText(Theme()) : QString();
}

double TOMGrfLabel::GetMoveY() const
{
    return FObj ? FObj->GetLabelMove(Theme()).Y : 0;
}

double TOMGrfLabel::GetMoveX() const
{
    return FObj ? FObj->GetLabelMove(Theme()).X : 0;
}

float TOMGrfLabel::GetRotation() const
{
    return FObj ? FObj->GetLabelRotation(Theme()) : 0;
}

bool TOMGrfLabel::GetShow() const
{
    return FObj && FObj->GetLabelShow(Theme());
}

void TOMGrfLabel::SetText(const QString& Value)
{
    if (!FObj || GetText() == Value)
        return;
    // The object is changed before Memory is called, because Memory copies the label's state from
    // the object; the other way round the entry would hold the old text under the new caption.
    FObj->SetLabelText(Theme(), Value);
    Memory(QStringLiteral("změnit text na ") + Value);
    RedrawModesAndControls();
}

void TOMGrfLabel::SetMoveY(double Value)
{
    if (!FObj || GetMoveY() == Value)
        return;
    // TMapCoordF takes Y first, then X; the coordinate that is not being set is read back so that
    // it survives the write.
    FObj->SetLabelMove(Theme(), TMapCoordF(Value, GetMoveX()));
    Memory(QStringLiteral("posunout Y na ") + FloatToStr(Value));
    RedrawModesAndControls();
}

void TOMGrfLabel::SetMoveX(double Value)
{
    if (!FObj || GetMoveX() == Value)
        return;
    FObj->SetLabelMove(Theme(), TMapCoordF(GetMoveY(), Value));
    Memory(QStringLiteral("posunout X na ") + FloatToStr(Value));
    RedrawModesAndControls();
}

void TOMGrfLabel::SetRotation(float Value)
{
    if (!FObj || GetRotation() == Value)
        return;
    FObj->SetLabelRotation(Theme(), Value);
    // In degrees whatever angle format the user chose: the caption names
    // the step, the tool bar shows degrees too.
    Memory(QStringLiteral("natočit na ") + FormatAngle(afDeg, 1, true, Value));
    RedrawModesAndControls();
}

void TOMGrfLabel::SetShow(bool Value)
{
    if (!FObj || GetShow() == Value)
        return;
    FObj->SetLabelShow(Theme(), Value);
    Memory((Value ? QStringLiteral("zobrazit") : QStringLiteral("skrýt")) + QStringLiteral(" popisku"));
    RedrawModesAndControls();
}

// ---- memory ---------------------------------------------------------------------------

void TOMGrfLabel::Memory(const QString& Caption)
{
    if (!FObj)
        return;
    ++FMemoryIndex;
    // Sizing to index + 1 does two jobs: it makes room for the new entry and drops the redo tail.
    // With five entries and the index at 2, the index becomes 3 and the size 4, so old entry 3 is
    // overwritten and old entry 4 is gone.
    FMemory.resize(size_t(FMemoryIndex) + 1);
    const int32_t theme = Theme();
    TOMGrfLabelMemoryItem& item = FMemory[size_t(FMemoryIndex)];
    item.Text = FObj->GetLabelText(theme);
    item.Move = FObj->GetLabelMove(theme);
    item.Rotation = FObj->GetLabelRotation(theme);
    item.Show = FObj->GetLabelShow(theme);
    item.LabelDisplay = FObj->GetLabelDisplay();
    item.Caption = Caption;
}

// Index must be a valid entry; Undo and Redo make sure of that through CanUndo and CanRedo.
// Nothing is recorded here, so the entries after Index remain available for Redo.
void TOMGrfLabel::Restore(int Index)
{
    FMemoryIndex = Index;
    const TOMGrfLabelMemoryItem& item = FMemory[size_t(Index)];
    const int32_t theme = Theme();
    FObj->SetLabelText(theme, item.Text);
    FObj->SetLabelMove(theme, item.Move);
    FObj->SetLabelRotation(theme, item.Rotation);
    FObj->SetLabelShow(theme, item.Show);
    FObj->SetLabelDisplay(item.LabelDisplay);
    RedrawModesAndControls();
}

void TOMGrfLabel::Undo()
{
    if (FObj && CanUndo())
        Restore(FMemoryIndex - 1);
}

void TOMGrfLabel::Redo()
{
    if (FObj && CanRedo())
        Restore(FMemoryIndex + 1);
}

// The entry at the index holds the caption of the step that led to it, so undo names the current
// entry and redo the one after it.
QString TOMGrfLabel::UndoCaption()
{
    return CanUndo() ? FMemory[size_t(FMemoryIndex)].Caption : QString();
}

QString TOMGrfLabel::RedoCaption()
{
    return CanRedo() ? FMemory[size_t(FMemoryIndex) + 1].Caption : QString();
}

// ---- the end of the mode --------------------------------------------------------------

bool TOMGrfLabel::CanFinish()
{
    // No question after Accept, nor when every step has been undone, as the index is then back at
    // 0.
    if (FOk || FMemoryIndex <= 0)
        return true;
    return ShowOptionalQuestion(QuestionBreakId, QStringLiteral("Přerušit umisťování popisky?"), true);
}

void TOMGrfLabel::SignalDeactivate(bool Finished)
{
    TOperatingMode::SignalDeactivate(Finished);
    // When the mode is only suspended (Finished is false) the callback stays in place for the real
    // end. FOk tells the starter whether the placement was accepted; the object is passed either
    // way.
    if (!Finished || !FCallBack)
        return;
    // Once: the starter may free what holds this mode.
    const TGrfEditCallBack callBack = std::exchange(FCallBack, nullptr);
    callBack(FAction, FOk, FObj);
}

void TOMGrfLabel::Accept()
{
    FOk = true;
    if (!FObj)
        return;
    FObj->SetAppData(QStringLiteral("AllowEditLabelText"), FAllowEditText ? QStringLiteral("-1") : QStringLiteral("0"));
    // WindowPaint leaves FObj with its label drawing switched off, so both parts are switched on
    // again before the object goes back to the starter.
    FObj->SetBodyDraw(true);
    FObj->SetLabelDraw(true);
}

bool TOMGrfLabel::CanClear()
{
    if (!FObj)
        return false;
    const TMapCoordF move = FObj->GetLabelMove(Theme());
    return (FAllowEditText && !GetText().isEmpty()) || std::fabs(move.Y) >= Small || std::fabs(move.X) >= Small ||
           GetRotation() != 0;
}

void TOMGrfLabel::Clear()
{
    if (!FObj)
        return;
    const int32_t theme = Theme();
    if (FAllowEditText)
        FObj->SetLabelText(theme, QString());
    FObj->SetLabelMove(theme, TMapCoordF());
    FObj->SetLabelRotation(theme, 0);
    FObj->SetLabelShow(theme, true);
    FObj->SetLabelDisplay(DefaultLabelDisplay);
    FActiveCoord = TMapCoordF();
    Memory(QStringLiteral("výchozí nastavení"));
    RedrawModesAndControls();
}

// ---- geometry of the mode ---------------------------------------------------------------

TMapRectF TOMGrfLabel::ActiveRect(float Angle)
{
    if (!FObj)
        return TMapRectF();
    return CoordsRect(Fline, Angle);
}

TSnapTypes TOMGrfLabel::CanSnap()
{
    TSnapTypes types;
    for (TSnapType t : {stClick, stPrecissionInput, stGpsNmea, stGpsInput, stGeodetic, stLocation})
        types.Include(t);
    return types;
}

TGLMovingMode TOMGrfLabel::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                   QString& Hint) const
{
    // The reference point is tested first because it may lie inside the label's frame, where the
    // frame would otherwise take the press. Anywhere outside both, a press turns the label, so a
    // hit always gives some mode.
    const double tolerance = TLabelServices::Tolerance(MapWin);
    double d = CoordDistance(RP, FActiveCoord);
    if (d < Small)
        d = 0;
    if (!TLabelServices::Unset(FActiveCoord) && d < tolerance) {
        Hint = QStringLiteral("posunout výchozí bod popisky");
        return mmOrigin;
    }
    if (Fline.size() >= 3 && CoordInArea(RP, Fline)) {
        Hint = QStringLiteral("posunout popisku");
        return mmMove;
    }
    Hint = QStringLiteral("natočit popisku");
    return mmRotation;
}

// ---- the pointer --------------------------------------------------------------------------

void TOMGrfLabel::StartDrag(TGLMovingMode Mode, const TMapCoordF& At)
{
    FMovingMode = Mode;
    M1 = M2 = At;
    const int32_t theme = Theme();
    // Both values start from the kept ones, since every drag step and the release write both: a
    // turn then leaves the offset alone and a move leaves the rotation alone.
    FNewMove = FObj->GetLabelMove(theme);
    FNewRotation = FObj->GetLabelRotation(theme);
}

void TOMGrfLabel::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!FObj || FMovingMode != mmNone)
        return;
    const TGLMovingMode mode = HitTest(MapWin, RP, FHint);
    // Dragging the reference point measures from the point itself, so it lands under the pointer;
    // dragging the label keeps the distance to where it was grabbed. With the point at Y 100, a
    // press at 100.4 and a pointer at 110, the first shifts by 10 and the second by 9.6.
    StartDrag(mode, mode == mmOrigin ? FActiveCoord : RP);
}

void TOMGrfLabel::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!FObj)
        return;
    if (FMovingMode == mmNone) {
        QString hint;
        const TGLMovingMode mode = HitTest(MapWin, RP, hint);
        const char* cursor = mode == mmOrigin ? "CUR_CROSSSELECT" : mode == mmMove ? "CUR_CROSSMOVE" : "CUR_CROSSROT";
        SetWindowsCursor(Cursor(cursor), false);
        return;
    }
    M2 = RP;
    DragTo(MapWin);
}

void TOMGrfLabel::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const double tolerance = TLabelServices::Tolerance(MapWin);
    const int32_t theme = Theme();
    // These are the kept values, because each step puts them back at its end. The shift from M1 to
    // M2 is therefore added to the same start each time and does not pile up.
    const TMapCoordF move = FObj->GetLabelMove(theme);
    const float rotation = FObj->GetLabelRotation(theme);
    if (FMovingMode == mmOrigin || FMovingMode == mmMove) {
        FNewMove = move + (M2 - M1);
        // With the trim on, the label lines up with the object's reference
        // point in a coordinate that is nearly the same.
        if (TLabelServices::TrimOn()) {
            // Y and X are trimmed separately: with a tolerance of 0.5, an offset of (0.3, 4)
            // becomes (0, 4).
            if (std::fabs(FNewMove.Y) < tolerance)
                FNewMove.Y = 0;
            if (std::fabs(FNewMove.X) < tolerance)
                FNewMove.X = 0;
        }
        TLabelServices::StatusMessage(QStringLiteral("posunout o ") +
                                      FormatCoordM(FNewMove, QStringLiteral("dY=%s, dX=%s")));
    } else if (FMovingMode == mmRotation) {
        FNewRotation = float(TrimAngle(M1, FActiveCoord, tolerance, M2, rotation));
        TLabelServices::StatusMessage(QStringLiteral("natočit na ") +
                                      FormatAngle(TLabelServices::AngleFormat(), 1, true, FNewRotation));
    }
    // Shown, not kept: only the release changes the label.
    FObj->SetLabelMove(theme, FNewMove);
    FObj->SetLabelRotation(theme, FNewRotation);
    const auto restore = [&] {
        FObj->SetLabelMove(theme, move);
        FObj->SetLabelRotation(theme, rotation);
    };
    // If the redraw throws, the previewed values must still be taken off the object, or they would
    // stay without an undo entry.
    try {
        RedrawModesAndControls();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TOMGrfLabel::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin;
    (void)RP;
    (void)Shift;
    // A release of a press this mode did not see changes nothing.
    if (!FObj || FMovingMode == mmNone)
        return;
    const int32_t theme = Theme();
    FObj->SetLabelMove(theme, FNewMove);
    FObj->SetLabelRotation(theme, FNewRotation);
    FActiveCoord = TMapCoordF();
    FMovingMode = mmNone;
    Memory(FHint);
    RedrawModesAndControls();
}

void TOMGrfLabel::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                         const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    (void)SnapInfo;
    if (!FObj)
        return;
    // With no drag under way, the snapped coordinate is taken as a drag of the reference point
    // from where it stands to RP; otherwise it ends the current drag. Move and release follow at
    // once, giving one undo step.
    if (FMovingMode == mmNone) {
        FHint = QStringLiteral("posunout výchozí bod popisky");
        StartDrag(mmOrigin, FActiveCoord);
    }
    PointingDeviceMove(MapWin, RP, false);
    PointingDeviceUp(MapWin, RP, false);
}

// ---- painting -----------------------------------------------------------------------------

TTextCfg TOMGrfLabel::LabelDisplayOf() const
{
    // In ldmCfg mode the layer configuration sets the label's look; otherwise the object's own
    // display is used, with the style applied to a local copy.
    if (FCfg.Obj.LabelDisplayMode == ldmCfg)
        return FCfg.Obj.LabelCfg;
    TTextCfg display = FObj->GetLabelDisplay();
    QString style;
    FObj->StyleApplyLabelDisp(FCfg, style, display);
    return display;
}

void TOMGrfLabel::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (!FObj)
        return;
    const IMapProjectionPtr pr = MC.Projection();
    if (!pr)
        return;
    // The body is drawn without its label; the label follows below as a separate text object,
    // whose origin and outline the pointer methods need.
    FObj->SetBodyDraw(true);
    FObj->SetLabelDraw(false);
    FObj->Draw(MC, FCfg, dmLocated);
    // The other objects whose labels the placement takes over.
    if (const auto grf = std::dynamic_pointer_cast<TLayerGRF>(GrfLayer()))
        if (const ISelectFilePtr others = grf->ModeObjects())
            others->ReadObjects(pmNone, QString(), QString(), [&](const IGrfObjectPtr& Obj) {
                if (Obj && !SameGrfIdt(Obj->GetIdt(), FObj->GetIdt()))
                    Obj->Draw(MC, FCfg, dmLocated);
            });
    const int32_t theme = Theme();
    const TTextCfg display = LabelDisplayOf();
    const auto text = NewMapObject<TObjText>();
    text->SetLayerType(FObj->GetLayerType());
    text->SetTable(FObj->GetTable());
    text->AssignTextCfg(display);
    // A hidden label shows faintly.
    if (!FObj->GetLabelShow(theme)) {
        text->SetOutlineOpacity(25);
        text->SetFillingOpacity(25);
    }
    text->SetText(FObj->GetLabelText(theme));
    const double angle = SymbolRotationAngle(MC, display.Rotation, FObj->GetLabelRotation(theme));
    text->SetRotation(float(angle));
    // The display's own shift goes along the label's axes.
    TTransformation turn;
    turn.Rotation(TMapCoordF(), angle);
    // MoveY and MoveX are sizes in the display's units, so they are converted to map lengths
    // before being turned by the label's angle.
    const TMapCoordF shift = turn.T(pr->MapSize(display.MoveY, display.Height.Units),
                                    pr->MapSize(display.MoveX, display.Height.Units));
    // Three parts add up: the object's origin, the user's offset and the display's own shift.
    // Origin (1000, 2000), offset (5, 0) and shift (0, -1) give (1005, 1999).
    const TMapCoordF origin = FObj->GetOrigin() + FObj->GetLabelMove(theme) + shift;
    text->SetOrigin(origin);
    FActiveCoord = origin;
    text->Draw(MC, FCfg, dmNormal);
    Fline = text->GetBoundPolygon(*pr, FCfg);
    MC.Pen()->SetData(PlainPen(dsDash, TMapSize{0.6, muPoint}, 0xFF2F4F4F));
    MC.DrawLines(TLines{Fline});
}

// ---- registration -------------------------------------------------------------------------

void RegisterGrfLabelModeClass()
{
    RegisterEditModeClass<TOMGrfLabel>(QStringLiteral("TOMGrfLabel"));
}
