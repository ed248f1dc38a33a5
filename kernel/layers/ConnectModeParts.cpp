/*
 * Gives map modes that tie an object to a target their pick tolerance, sounds and line, and keeps
 * their tool bar in step with the application's connection command. The free functions hold no
 * state and answer a missing Map, dispatcher or projection with a neutral result. In the bar,
 * Offered decides whether it may be seen, while FConnect is what the buttons share:
 * TriggersConnect ties a button to it once, FollowConnect copies its enabled state at each call.
 */
#include "kernel/layers/ConnectModeParts.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/objects/GrfObject.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace connectmode {

// Sensitivity in pixels times the map size of one pixel, so the tolerance follows the window's
// zoom. Without a dispatcher normal sensitivity counts; without a window or projection the result
// is 0.
double PickDistance(const std::shared_ptr<IMapWindow>& MapWin)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
    return SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (projection ? projection->OnePixelSize() : 0);
}

void Beep(TBeepType Sound)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Sound);
}

TMapRectF ObjectsRect(std::initializer_list<std::shared_ptr<IGrfObject>> Objects, float Angle)
{
    TMapRectF rect{{}, {}, Angle};
    // The first object replaces the start value instead of being united with it, so the result
    // does not depend on how UnionRectF takes an empty rectangle.
    bool any = false;
    for (const std::shared_ptr<IGrfObject>& obj : Objects) {
        if (!obj)
            continue;
        const TMapRectF r = obj->Rect(Angle);
        rect = any ? UnionRectF(rect, r) : r;
        any = true;
    }
    return rect;
}

void PaintLine(IMapCanvas& MC, const TAbscissa& Line)
{
    MC.Pen()->SetDashStyle(dsSolid);
    MC.Pen()->SetWidth(TMapSize{LineWidthPoints, muPoint});
    MC.Pen()->SetColor(LineColor);
    MC.DrawLine(Line.P1, Line.P2);
    MC.Brush()->AssignSolid(LineColor);
    const IMapProjectionPtr projection = MC.Projection();
    MC.FillCircle(Line.P2, projection ? projection->MapSize(DiscPoints, muPoint) : 0);
}

} // namespace connectmode

void TConnectModeBar::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(FCaption);
    SetCurrentDock(1);
    FDockPos = 3;
    FDockRow = 0;
    ImageIndex = FImage;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{FMode};
}

void TConnectModeBar::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // After the base has loaded, so that these places replace what it may have set.
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
}

bool TConnectModeBar::Offered(TDBAction Action)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    return app && app->ActionExists(Action);
}

bool TConnectModeBar::HideUnlessOffered(TDBAction Action)
{
    const bool offered = Offered(Action);
    // Once Action is offered again this only clears Hidden; the bar is not shown from here.
    Hidden = !offered;
    if (!offered && ToolVisible())
        SetToolVisible(false);
    return offered;
}

void TConnectModeBar::TriggersConnect(QAction* Button)
{
    // FConnect is read at the click, not here: the command may be bound or replaced later, and the
    // QPointer turns null when it is destroyed.
    connect(Button, &QAction::triggered, this, [this] {
        if (FConnect)
            FConnect->trigger();
    });
}

void TConnectModeBar::FollowConnect(QAction* Button) const
{
    if (FConnect)
        Button->setEnabled(FConnect->isEnabled());
}

namespace {

void SetTextColour(QWidget* Control, QPalette::ColorRole Role, Qt::GlobalColor Colour)
{
    if (Colour == Qt::color0)
        return;
    QPalette palette = Control->palette();
    // No colour group is named, so the colour holds for the active, inactive and disabled states
    // alike.
    palette.setColor(Role, Colour);
    Control->setPalette(palette);
}

} // namespace

QLabel* TConnectModeBar::NewLabel(QWidget* Owner, const char* Name, const QString& Text, Qt::GlobalColor Colour)
{
    auto* label = new QLabel(Text, Owner);
    label->setObjectName(QLatin1String(Name));
    SetTextColour(label, QPalette::WindowText, Colour);
    return label;
}

QLineEdit* TConnectModeBar::NewEdit(QWidget* Owner, const char* Name, int Width, const QString& Hint,
                                    Qt::GlobalColor Colour)
{
    auto* edit = new QLineEdit(Owner);
    edit->setObjectName(QLatin1String(Name));
    edit->setReadOnly(true);
    edit->setFixedWidth(Width);
    if (!Hint.isEmpty()) {
        edit->setToolTip(Hint);
        edit->setStatusTip(Hint);
    }
    SetTextColour(edit, QPalette::Text, Colour);
    return edit;
}
