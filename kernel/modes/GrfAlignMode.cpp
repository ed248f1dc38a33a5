/*
 * Previews and applies an alignment or spacing of several graphic objects. Assign supplies the
 * objects and reference rectangles, the setters choose the directions, and each repaint transforms
 * fresh duplicates to show the result. Accept either sends transformed duplicates to the
 * application or just marks success. When the mode finishes, the starter's callback receives FOk
 * and the alignment. Painting and accepting use the same CalcAlignTransformation call on the same
 * filtered list, so the preview matches what is accepted as long as the projection is the same.
 */
#include "kernel/modes/GrfAlignMode.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/EditMode.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjText.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace EditModeSupport;

// The edit modes' services (the application, the active window) serve this
// mode too, though it is no edit mode of one object.
class TAlignServices : public TOMEdit
{
public:
    using TOMEdit::ActiveWindow;
    using TOMEdit::App;
};

const QString QuestionBreakId =
    QString::fromUtf8("Tvorba/editace\\Přerušení zarovnání/rozmístění grafických objektů");
const QString QuestionBreak = QString::fromUtf8("Přerušit zarovnání/rozmístění grafických objektů?");

// Mark sizes by the dispatcher's sensitivity, most precise first.
constexpr std::array<TPointSize, 5> MarkSizes = {ps7, ps7, ps7, ps9, ps13};

// Null without the layer or when its configuration is of another type; the callers then fall back
// to deoBasic and a draw limit of 0.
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

// Tests the corners against zero, not the size: a rectangle of no width that lies away from the
// origin does not count as empty.
bool EmptyRect(const TMapRectF& R)
{
    constexpr double Small = 1e-4;
    return std::fabs(R.P1.X) < Small && std::fabs(R.P1.Y) < Small && std::fabs(R.P2.X) < Small &&
           std::fabs(R.P2.Y) < Small;
}

TDynCoordFArray Polygon(const TMapRectF& R)
{
    const std::array<TMapCoordF, 4> f = MapRectToCoords(R);
    TDynCoordFArray p(f.begin(), f.end());
    // The first corner is repeated to close the outline, which gives five points.
    p << f[0];
    return p;
}

// Null entries and objects of other kinds are dropped, so positions are counted among graphic
// objects only: with one other object among five, the indices run from 0 to 3 and the count is 4.
std::vector<IGrfObjectPtr> GrfObjects(const IMapObjectsPtr& Objects)
{
    std::vector<IGrfObjectPtr> r;
    const int n = Objects ? Objects->GetCount() : 0;
    r.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (auto g = std::dynamic_pointer_cast<IGrfObject>(Objects->GetObject(i)))
            r.push_back(std::move(g));
    return r;
}

} // namespace

TOmGrfAlign::TOmGrfAlign(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

// Sets the inputs only; the chosen directions and FOk keep their values.
void TOmGrfAlign::Assign(const IMapObjectsPtr& Objects, const TGrfDrawCfg& Cfg, const TMapRectF& Rect,
                         const TMapRectF& RectFirst, const TMapRectF& RectLast)
{
    FObj = Objects;
    FCfg = Cfg;
    FAlign.Rect = Rect;
    FAlign.RectFirst = RectFirst;
    FAlign.RectLast = RectLast;
}

void TOmGrfAlign::SetHorzAlign(TGrfHorzAlign Value)
{
    // Choosing the current value again switches this direction off, so one button can both set and
    // clear it.
    FAlign.HorzAlign = FAlign.HorzAlign == Value ? haNone : Value;
    RedrawModesAndControls();
}

void TOmGrfAlign::SetVertAlign(TGrfVertAlign Value)
{
    FAlign.VertAlign = FAlign.VertAlign == Value ? vaNone : Value;
    RedrawModesAndControls();
}

bool TOmGrfAlign::AboveDrawLimit() const
{
    const int count = FObj ? FObj->GetCount() : 0;
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    // The comparison is strict: with a limit of 100, 100 objects are still drawn and 101 are not.
    // Without a configuration the limit is 0, so a single object already exceeds it.
    return count > (cfg ? cfg->GetMaxDrawEditedCount() : 0);
}

// ---- life ---------------------------------------------------------------------------------

bool TOmGrfAlign::CanFinish()
{
    // Nothing would be lost after a successful Accept or with no alignment chosen, so the question
    // is skipped.
    if (FOk || AlignIsNone(FAlign))
        return true;
    return ShowOptionalQuestion(QuestionBreakId, QuestionBreak, true);
}

void TOmGrfAlign::SignalActivate(bool Started)
{
    TOperatingMode::SignalActivate(Started);
    FActive = true;
    SetWindowsCursor(crDefault, false);
}

// The callback runs last, after the base class has handled the deactivation, and only when the
// mode really finishes. A mode that is merely deactivated keeps its callback for later.
void TOmGrfAlign::SignalDeactivate(bool Finished)
{
    FActive = false;
    TOperatingMode::SignalDeactivate(Finished);
    if (!Finished || !FCallBack)
        return;
    // Once: the starter may free what holds this mode.
    const TGrfAlignCallBack callBack = std::exchange(FCallBack, nullptr);
    callBack(FAction, FOk, FAlign);
}

TMapRectF TOmGrfAlign::ActiveRect(float Angle)
{
    (void)Angle;
    return FAlign.Rect;
}

bool TOmGrfAlign::CanAccept()
{
    return !AlignIsNone(FAlign) && TAlignServices::ActiveWindow() != nullptr;
}

void TOmGrfAlign::Accept()
{
    const std::vector<IGrfObjectPtr> objects = GrfObjects(FObj);
    const IMapWindowPtr window = TAlignServices::ActiveWindow();
    // With FAllowAcceptObject off, nothing is changed here: FOk alone is set, and the callback
    // hands the alignment to the starter. An empty list or a missing window ends the same way.
    if (!FAllowAcceptObject || objects.empty() || !window) {
        FOk = true;
        return;
    }
    const IMapProjectionPtr pr = window->GetProjection();
    const IGrfAppInterfacePtr app = TAlignServices::App();
    const int count = int(objects.size());
    for (int i = 0; i < count; ++i) {
        // The duplicate is transformed and submitted, so the source object stays as it was even
        // when the application refuses the change.
        const IGrfObjectPtr copy = objects[size_t(i)]->DuplicateGrf();
        // The index and the total go in because an object's transformation may depend on its place
        // in the row, so the list's order matters.
        copy->Transformation(CalcAlignTransformation(copy, FAlign, i, count, pr, FCfg));
        QString text;
        // A missing application counts as a refusal, with an empty text. The first refusal ends
        // the loop before FOk is set, so this call does not report success.
        if (!app || !app->AcceptChanges(dbaAlign, *copy, text)) {
            // The application's text is shown as it is, never as a format.
            MessageWarningFmt(QStringLiteral("%s"), {TVarRec(text)});
            return;
        }
    }
    FOk = true;
}

void TOmGrfAlign::Clear()
{
    FAlign.HorzAlign = haNone;
    FAlign.VertAlign = vaNone;
    RedrawModesAndControls();
}

// ---- painting -----------------------------------------------------------------------------

void TOmGrfAlign::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (EmptyRect(FAlign.Rect))
        return;
    const IMapProjectionPtr pr = MC.Projection();
    TMapRectF outline = FAlign.Rect;
    // Above the limit a count replaces the objects, sparing a duplicate and a transformation for
    // each one at every repaint. The dashed outline then stays on the assigned rectangle.
    if (AboveDrawLimit()) {
        const auto text = NewMapObject<TObjText>();
        text->SetOrigin(FAlign.Rect.P1);
        text->SetRotation(FAlign.Rect.Angle);
        // The count covers all assigned objects, as the limit test does, including those the
        // preview would filter out.
        text->SetText(QStringLiteral("Objektů: ") + FloatToStrGrouped(0, false, FObj ? FObj->GetCount() : 0));
        text->SetHeight(TMapSize{12, muPoint});
        text->SetJustification(TJustification{jhRight, jvTop});
        text->SetFillingColor(0);
        text->Draw(MC, FCfg, dmNormal);
    } else {
        const std::vector<IGrfObjectPtr> objects = GrfObjects(FObj);
        const int count = int(objects.size());
        const TDrawEditedObject how = DrawEdited();
        // The outline is rebuilt from the transformed duplicates at the frame's own angle, so it
        // follows the result and not the starting rectangle.
        outline = MakeRectF(TMapCoordF(), FAlign.Rect.Angle);
        for (int i = 0; i < count; ++i) {
            // A copy for this repaint only: the given objects stay untouched.
            const IGrfObjectPtr copy = objects[size_t(i)]->DuplicateGrf();
            copy->Transformation(CalcAlignTransformation(copy, FAlign, i, count, pr, FCfg));
            // The pen is set again for every object, since drawing the previous one may have
            // changed it.
            MC.Pen()->SetData(PlainPen(dsSolid, TMapSize{1, muPixel}, 0x80808080));
            switch (how) {
            case deoBasic:
                copy->Draw(MC, FCfg, dmNormal);
                break;
            case deoContour:
                // The contour depends on the projection and is left out without one; the basic
                // contour below needs none.
                if (pr)
                    MC.DrawLines(copy->Contour(*pr, FCfg));
                break;
            case deoHide:
                MC.DrawLines(copy->BasicContour());
                break;
            }
            if (pr)
                outline = UnionRectF(outline, copy->ContourRect(*pr, FCfg, FAlign.Rect.Angle));
        }
    }
    // Set after the objects so that their pen does not carry over to the frame.
    MC.Pen()->SetData(PlainPen(dsDash, TMapSize{0.6, muPoint}, ActiveColor(0xFF2F4F4F)));
    MC.DrawPolygon(Polygon(outline));
    // The sensitivity is used directly as an index, so its enum must stay within the five entries
    // and keep their order.
    const TPointSize size = MarkSizes[Sensitivity()];
    // The marks show RectLast, the reference rectangle: a star at its centre, drawn three times
    // with small offsets to look thicker, and a cross at each corner.
    const TMapCoordF centre = RectCentre(FAlign.RectLast);
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}})
        MC.DrawPoint(centre, ActiveColor(0xFF000000), ptStar, size, dx, dy);
    for (const TMapCoordF& corner : MapRectToCoords(FAlign.RectLast))
        MC.DrawPoint(corner, ActiveColor(0xFF000000), ptCross, size, 0, 0);
}

// ---- registration -------------------------------------------------------------------------

void RegisterGrfAlignModeClass()
{
    RegisterEditModeClass<TOmGrfAlign>(QStringLiteral("TOmGrfAlign"));
}
