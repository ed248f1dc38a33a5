#pragma once
// The graphic selection mode (omGrfSelect): the user picks objects of the
// active graphic file in a map window. A click takes the object under the
// pointer (clicking again at the same place walks through the objects lying
// there), a drag takes every object inside the dragged rectangle, and with
// Shift the found objects are toggled in the selection instead of replacing
// it. While the pointer moves the hint names the object under it or tells how
// many are selected. The mode also carries the dispatcher's clipboard,
// delete, select-all, unselect-all, invert, undo and redo commands to the
// graphic-file layer, its selection set and the change archive, and opens the
// object tool bar's context menu on a right click.
//
// The selection itself is the layer's selection set; the mode keeps only the
// press, the drag's corner and what the pointer hovers over. The definition
// editor derives its own selection mode and reuses the rubber band and the
// hint. Main thread only: the dispatcher creates, runs and frees the mode.
#include "kernel/base/SnapTypes.h"
#include "kernel/display/MapOperatingMode.h"

#include <QString>
#include <memory>

class IGrfObject;
class IMapWindow;
class TLayerGRF;

// Marks the selection mode, so that a query of the running modes finds it;
// it adds no operation.
class IOMGrfSelect
{
public:
    virtual ~IOMGrfSelect() = default;
};

class TOMGrfSelect : public TOperatingMode, public IOMGrfSelect
{
public:
    TOMGrfSelect(TOperatingModeType ModeType, TDBAction Action);

    // The hint before the pointer first moves.
    static inline const QString StartHint = QStringLiteral("kliknutím nebo tažením vybrat objekty");

    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override { (void)Finished; }
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override;
    bool CanDeleteSelect() override;
    bool CanCutSelect() override;
    bool CanCopySelect() override;
    bool CanPasteSelect() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool CanSelectAll() override;
    bool CanUnselectAll() override { return IsActiveRect(); }
    bool CanInvertSelect() override;
    bool CanPopup() override { return true; }
    void DeleteSelect() override;
    void CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void Popup(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) override;
    // Paints nothing; the hint is rebuilt for the window.
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // Draws (or, drawn again with the same corners, erases) the rubber band
    // between M1 and M2 in the window once it is at least the pointer
    // tolerance long.
    virtual void PaintDragRect(const std::shared_ptr<IMapWindow>& MapWin);
    // Rebuilds the hint for window WinID.
    virtual void UpdateHint(TWinID WinID);

    // What the pointer handlers keep (for the derived modes and the tests).
    const TMapCoordF& GetM1() const { return M1; }
    const TMapCoordF& GetM2() const { return M2; }
    bool GetDown() const { return FDown; }
    const TSnapInfo& GetInfo() const { return FInfo; }

protected:
    void DoOnCreate() override;

    // The graphic-file layer of the registry; null without one.
    static std::shared_ptr<TLayerGRF> Layer();
    // Whether both axes of P lie below the geometric zero.
    static bool Unset(const TMapCoordF& P);
    // The pointer's shift flag kept, and a running drag's band moved to RP.
    void MoveDrag(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);

    TMapCoordF M1;
    TMapCoordF M2;
    bool FDown = false;
    TSnapInfo FInfo;
    std::shared_ptr<IGrfObject> FInfoObj;
    // The shift flag of the last pointer move: it chooses the hint's verb.
    // The base's FShift is the mode's own Shift switch and stays untouched.
    bool FMoveShift = false;

private:
    // The window's quick information about a graphic object under RP, with
    // FInfoObj read when it names another object; emptied when the object
    // cannot be read or the application lets it not be identified.
    void TrackInfo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    // Every map window redraws its selection.
    static void RedrawSelect();
    static void RefreshControls();
};

// Registers the class "TOMGrfSelect": the graphic-file layer's activation
// runs it with "Mode", and the dispatcher then makes the mode.
void RegisterGrfSelectModeClass();
