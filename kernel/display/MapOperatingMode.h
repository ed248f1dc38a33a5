#pragma once
// TOperatingMode: the base of every operating mode. It keeps what every mode
// has (its kind, its database action, the hint, the shift flag and whether
// the edit commands pass to the mode beneath it), answers every question
// neutrally (nothing allowed, nothing done, may always finish), hands the
// edit commands and the active rectangle to the mode that ran before it, and
// offers the frame helpers with which transforming modes rotate, stretch and
// skew a frame by its handles. Main thread only: the dispatcher creates,
// runs and frees the modes.
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Transformation.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

class TOperatingMode : public IOperatingMode
{
public:
    // Modes are made by Create, so that the hooks of creation and
    // destruction reach the most derived class.
    TOperatingMode(TOperatingModeType ModeType, TDBAction Action);
    ~TOperatingMode() override = default;

    // A mode of class T made with Args; DoOnCreate runs once it is built and
    // DoOnDestroy before it goes.
    template <class T, class... A>
    static std::shared_ptr<T> Create(A&&... Args)
    {
        std::shared_ptr<T> mode(new T(std::forward<A>(Args)...), [](T* Mode) {
            static_cast<TOperatingMode*>(Mode)->DoOnDestroy();
            delete Mode;
        });
        static_cast<TOperatingMode*>(mode.get())->DoOnCreate();
        return mode;
    }
    TOperatingMode(const TOperatingMode&) = delete;
    TOperatingMode& operator=(const TOperatingMode&) = delete;

    bool GetInheritedActions() const override { return FInheritedActions; }
    void SetInheritedActions(bool Value) override { FInheritedActions = Value; }
    TOperatingModeType GetModeType() const override { return FModeType; }
    TDBAction GetAction() const override { return FAction; }
    bool GetShift() const override { return FShift; }
    void SetShift(bool Value) override { FShift = Value; }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RefreshCfg() override {}
    bool CanFinish() override { return true; }
    void SignalActivate(bool Started) override { (void)Started; }
    void SignalDeactivate(bool Finished) override { (void)Finished; }
    // The previous running mode's answer; without one both corners at zero
    // with the given angle.
    TMapRectF ActiveRect(float Angle) override;
    // The previous running mode's answer, whatever the inherited flag says.
    bool IsActiveRect() override;
    TMapCoordF ActiveCoord() override { return {}; }
    TSnapTypes CanSnap() override { return {}; }
    // Each of the following asks the previous running mode when the
    // inherited flag is set, and answers False (does nothing) otherwise.
    bool CanDeleteSelect() override;
    bool CanCutSelect() override;
    bool CanCopySelect() override;
    bool CanPasteSelect() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool CanSelectAll() override;
    bool CanUnselectAll() override;
    bool CanInvertSelect() override;
    bool CanPopup() override { return false; }
    bool CanAccept() override { return false; }
    bool CanClear() override { return false; }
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
    void Accept() override {}
    void Clear() override {}

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void PointingDeviceEnter(const std::shared_ptr<IMapWindow>&) override {}
    void PointingDeviceLeave(const std::shared_ptr<IMapWindow>&) override {}
    void SnapTo(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, TSnapType, const TSnapInfo&) override {}
    void Popup(const std::shared_ptr<IMapWindow>&, const TMapCoordF&) override {}
    void WindowPaint(const std::shared_ptr<IMapWindow>&, IMapCanvas&) override {}
    QString Hint() const override { return FHint; }
    TLines SnapOutline() override { return {}; }

    // ---- frame helpers -------------------------------------------------------
    // A frame is given by its corners F0, F1, F2, F3; frame coordinates put
    // F0 at (Y −½, X −½), F1 at (+½, −½), F2 at (+½, +½), F3 at (−½, +½).
    // Handles: 0 F0, 1 edge F0–F1, 2 F1, 3 edge F1–F2, 4 F2, 5 edge F2–F3,
    // 6 F3, 7 edge F3–F0. Sensitivity is a distance in map units. Each
    // helper answers the transformation that takes the old frame onto the
    // new one: never NaN; a frame that cannot be inverted gives the identity
    // and an edge shorter than 0.0001 (or a zoom of 0) gets no snapping.
    using TFrame = std::array<TMapCoordF, 4>;

    // The new rotation of a drag about B from A to C, starting at rotation R.
    static double TrimAngle(bool Trim, const TMapCoordF& A, const TMapCoordF& B, double Sensitivity,
                            const TMapCoordF& C, double R);
    // Stretching by a handle; corner handles keep the proportions, edge
    // handles with Proportional change the other axis evenly about the
    // centre. ZoomY, ZoomX: the zooms already applied, so that the frame
    // snaps back to its natural size.
    static TTransformation ScaleByHandle(bool Trim, int Handle, bool Proportional, double ZoomY, double ZoomX,
                                         const TFrame& F, const TMapCoordF& Start, const TMapCoordF& Current,
                                         double Sensitivity);
    // Skewing by an edge handle, uniform scaling about Origin by a corner.
    static TTransformation SkewByHandle(bool Trim, int Handle, const TFrame& F, const TMapCoordF& Origin,
                                        const TMapCoordF& Start, const TMapCoordF& Current, double Sensitivity);

protected:
    // The hooks of creation and destruction.
    virtual void DoOnCreate() {}
    virtual void DoOnDestroy() {}

    // The same with the dispatcher's Trim option (on without a dispatcher).
    double TrimAngle(const TMapCoordF& A, const TMapCoordF& B, double Sensitivity, const TMapCoordF& C,
                     double R) const;
    TTransformation ScaleByHandle(int Handle, bool Proportional, double ZoomY, double ZoomX, const TFrame& F,
                                  const TMapCoordF& Start, const TMapCoordF& Current, double Sensitivity) const;
    TTransformation SkewByHandle(int Handle, const TFrame& F, const TMapCoordF& Origin, const TMapCoordF& Start,
                                 const TMapCoordF& Current, double Sensitivity) const;

    // Sets the cursor of every map window.
    static void SetWindowsCursor(int16_t Cursor, bool Immediately);
    // Every map window repaints its mode layer, then the tools refresh.
    static void RedrawModesAndControls();
    // Only the active map window repaints its mode layer.
    static void RedrawActiveWindowModes();

    // The running mode started before this one; null without one.
    IOperatingModePtr PreviousMode() const;

    TOperatingModeType FModeType;
    bool FInheritedActions = false;
    QString FHint;
    TDBAction FAction;
    bool FShift = false;

private:
    // The previous mode when the inherited flag is set; null otherwise.
    IOperatingModePtr Inherited() const;
    template <class R>
    R AskInherited(R (IOperatingMode::*Question)(), R Default) const;
    void TellInherited(const std::function<void(IOperatingMode&)>& Command) const;
};
using TOperatingModePtr = std::shared_ptr<TOperatingMode>;

// What the dispatcher and the layers create modes with: a mode of one class
// for a kind and an action (TOperatingMode::Create of that class).
using TOperatingModeClass = std::function<TOperatingModePtr(TOperatingModeType ModeType, TDBAction Action)>;
