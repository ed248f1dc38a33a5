#pragma once
// The view tool bar ("Ovládání pohledu"): the view modes (zoom, move, scale,
// rotation, the tilted look, Street View), one-shot view commands on the
// active map window (zoom in and out, a chosen scale or rotation, moves by
// half a view, repaint, the selection, the own position) and the window's
// view history with its drop-down lists. It keeps only the chosen scale and
// rotation; the view lives in the window and its memory. Main thread only.
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/forms/MapToolBar.h"

#include <array>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QWidgetAction;

class TTBView : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTBView(QWidget* Owner);

    static const QString Category;
    static constexpr int Image = 4;
    // The tool bar's scales, largest first.
    static constexpr std::array<int, 10> Scales = {50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50};
    // How long the own position is waited for, and how often it is asked.
    static constexpr int LocationWaitMs = 1000;
    static constexpr int LocationPollMs = 200;
    static constexpr int LocationIcon = 547;

    QAction* A_Zoom = nullptr;
    QAction* A_ZoomIn = nullptr;
    QAction* A_ZoomOut = nullptr;
    QAction* A_ZoomManualDestination = nullptr;
    QAction* A_ScaleMode = nullptr;
    QAction* A_Scale = nullptr;
    QAction* A_RotationMode = nullptr;
    QAction* A_Rotation = nullptr;
    QAction* A_ViewActive = nullptr;
    QAction* A_ViewLocation = nullptr;
    QAction* A_ViewRepaint = nullptr;
    QAction* A_Move = nullptr;
    QAction* A_MoveL = nullptr;
    QAction* A_MoveR = nullptr;
    QAction* A_MoveU = nullptr;
    QAction* A_MoveD = nullptr;
    QAction* A_MoveLD = nullptr;
    QAction* A_MoveRD = nullptr;
    QAction* A_MoveLU = nullptr;
    QAction* A_MoveRU = nullptr;
    QAction* A_ViewMgr = nullptr;
    QAction* A_ViewPrev = nullptr;
    QAction* A_ViewNext = nullptr;
    QAction* A_SkewMode = nullptr;
    QAction* actStreetView = nullptr;
    QAction* A_LocationDraw = nullptr;
    QAction* A_LocationAutoFollow = nullptr;

    QMenu* tbiScale = nullptr;
    std::array<QAction*, 10> ScaleItems{};
    QWidgetAction* OwnScale = nullptr;
    QLineEdit* OwnScaleEdit = nullptr;
    QMenu* tbiRotation = nullptr;
    std::array<QAction*, 8> R{};
    QWidgetAction* TBEditItem1 = nullptr;
    QLineEdit* RotationEdit = nullptr;
    QMenu* ViewPrevMnu = nullptr;
    QMenu* ViewNextMnu = nullptr;
    QMenu* LocationMnu = nullptr;

    void DoOnCreate() override;
    void SetProperties() override;
    void Activate() override;
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;

    double Scale() const { return FScale; }
    void SetScale(double Value);
    float Rotation() const { return FRotation; }
    void SetRotation(float Value);

    // The typed scale and rotation; text that is no number is refused with
    // the error sound (the scale) or a short 500 Hz tone (the rotation).
    void ScaleAccept();
    void RotationAccept();
    void ScaleClick(int Tag);
    void RotationClick(int Tag);

    void A_ScaleExecute();
    void A_ZoomInExecute();
    void A_ZoomOutExecute();
    void RotationExecute();
    // Tag: the direction laid out as on a numeric keypad (8 up, 1 left down).
    void actMoveExecute(int Tag);
    void A_ViewRepaintExecute();
    void A_ViewActiveExecute();
    void A_ZoomManualDestinationExecute();
    void A_ViewLocationExecute();
    void A_LocationDrawExecute();
    void A_LocationAutoFollowExecute();
    // Goes Index steps through the active window's view memory.
    void ViewTo(int Index);
    void ViewPrevMnuPopup();
    void ViewNextMnuPopup();

    // Starts or stops the view mode Mode, once the modes of Stop lying on top
    // of it are stopped.
    void ToggleMode(TOperatingModeType Mode, const TOperatingModeTypes& Stop);

    // The chosen scale when the map shows a symbol definition, and otherwise.
    static constexpr double DefinitionScale = 50;
    static constexpr double MapScale = 2000;

private:
    // The active window when a view command may run: no tracked process and
    // no running mode that refuses to stop; null otherwise.
    std::shared_ptr<IMapWindow> CommandWindow() const;
    // Sets a view on the window with the view-command flag up, draws it and
    // records it (an empty caption records nothing).
    static void ApplyView(const std::shared_ptr<IMapWindow>& Window, const TMapCoordF& Centre, double NewScale,
                          float NewRotation, const QString& Caption, int Icon, TWindowZoom Zoom);
    void FillHistory(QMenu* Menu, bool Back);
    bool InDefinitionEditor() const;

    double FScale = MapScale;
    // The active view's scale the box last followed.
    double FViewScale = 0;
    float FRotation = 0;
};
