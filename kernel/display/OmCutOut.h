#pragma once
// TOmCutOut: the map cut-out mode. It shows a rectangular frame of a given
// paper size on the map: the ground that one page shows at the frame's scale.
// The user moves the frame (a drag inside it), turns it about its centre (a
// drag outside it) and resizes it by its eight handles, which changes the
// scale; every change is a step of the mode's undo memory. A caller (the
// situation detail of a graphic file, for one) starts the mode, gives it the
// page size, the default frame, an object to show under the frame and a
// callback, and gets the final frame when the mode finishes.
//
// Created by the dispatcher for omCutOut (RegisterCutOutModeClass makes the
// class known by its name, as the login registers modes). The mode never
// redraws the map, only the overlays of the map windows. Main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/display/MapOperatingMode.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class IGrfObject;

// A frame: the scale (map units per page unit, 500 is 1 : 500), the rotation
// in radians and the centre. A frame whose centre is the origin is not placed.
struct tOMCutOutRec
{
    TMapScale Scale = 0;
    float Rotation = 0;
    TMapCoordF Origin;
    bool operator==(const tOMCutOutRec&) const = default;
    bool Placed() const;
};

// Scoped: the measuring mode's moving modes share these names.
enum class TOmCutOutMovingMode : uint8_t { mmNone, mmMove, mmRotation, mmResize };

// What the caller gets when the mode finishes: whether the user accepted, and
// the frame's centre, scale and rotation.
using TCutOutCallBack =
    std::function<void(bool Ok, const TMapCoordF& Origin, TMapScale Scale, float Rotation)>;

class IOMCutOut
{
public:
    virtual ~IOMCutOut() = default;
    virtual TCutOutCallBack GetCallBack() const = 0;
    virtual void SetCallBack(const TCutOutCallBack& Value) = 0;
    virtual float GetRotation() const = 0;
    virtual TMapScale GetScale() const = 0;
    // The frame's sizes on the ground, metres: page size times the scale.
    virtual double GetFrameHeight() const = 0;
    virtual TMapCoordF GetOrigin() const = 0;
    virtual double GetFrameWidth() const = 0;
    // Each write of one value stores an undo step and repaints.
    virtual void SetRotation(float Value) = 0;
    virtual void SetScale(TMapScale Value) = 0;
    // The scale that gives the frame that size; nothing (a log line) while
    // the page has no size.
    virtual void SetFrameHeight(double Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual void SetFrameWidth(double Value) = 0;
    // Stored only; a size of 0 or less is refused with a log line.
    virtual void SetPageSize(double Width, double Height) = 0;
    // Stored only.
    virtual void SetDefault(const TMapCoordF& Origin, TMapScale Scale, float Rotation) = 0;
    virtual void SetSelectObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    // The frame becomes the given one (the default one for a scale of 0 or
    // less) and is repainted; no undo step.
    virtual void SetFrame(const TMapCoordF& Origin, TMapScale Scale, float Rotation) = 0;
    // An unplaced frame becomes the default one; the memory starts anew with
    // the frame as its only step.
    virtual void ResetMemory() = 0;
};

class TOmCutOut : public TOperatingMode, public IOMCutOut
{
public:
    static constexpr uint32_t ActiveColor = 0x20FFFF00;
    static constexpr uint32_t InactiveColor = 0x78808080;
    static constexpr uint32_t HandleColor = 0xFF000000;
    // The scale of the configuration when none (or a useless one) is stored.
    static constexpr TMapScale DefaultScale = 500;

    TOmCutOut(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMCutOut --------------------------------------------------------------------
    TCutOutCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TCutOutCallBack& Value) override { FCallBack = Value; }
    float GetRotation() const override { return FData.Rotation; }
    TMapScale GetScale() const override { return FData.Scale; }
    double GetFrameHeight() const override { return FPageHeight * FData.Scale; }
    TMapCoordF GetOrigin() const override { return FData.Origin; }
    double GetFrameWidth() const override { return FPageWidth * FData.Scale; }
    void SetRotation(float Value) override;
    void SetScale(TMapScale Value) override;
    void SetFrameHeight(double Value) override;
    void SetOrigin(const TMapCoordF& Value) override;
    void SetFrameWidth(double Value) override;
    void SetPageSize(double Width, double Height) override;
    void SetDefault(const TMapCoordF& Origin, TMapScale Scale, float Rotation) override;
    void SetSelectObject(const std::shared_ptr<IGrfObject>& Value) override { FSelectObject = Value; }
    void SetFrame(const TMapCoordF& Origin, TMapScale Scale, float Rotation) override;
    void ResetMemory() override;

    // ---- the mode ---------------------------------------------------------------------
    // "Scale" (floating point) of Section; 0 or less, or no number, reads as
    // DefaultScale with a log line. It is also the scale of a started frame
    // whose default has none.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    bool IsActiveRect() override { return FData.Placed(); }
    TMapRectF ActiveRect(float Angle) override;

    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    bool CanAccept() override { return true; }
    bool CanClear() override { return true; }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void Accept() override { FOk = true; }
    void Clear() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests ------------------------------------------
    const tOMCutOutRec& Data() const { return FData; }
    const tOMCutOutRec& Default() const { return FDefault; }
    double PageWidth() const { return FPageWidth; }
    double PageHeight() const { return FPageHeight; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    TOmCutOutMovingMode MovingMode() const { return FMovingMode; }
    bool Active() const { return FActive; }

    // The corners of Frame on a page of that size, in handle order: the
    // corner (−,−) of the half-sizes about the centre, then (+,−), (+,+) and
    // (−,+) in (Y, X), turned by the frame's rotation.
    static TOperatingMode::TFrame Corners(const tOMCutOutRec& Frame, double PageWidth, double PageHeight);
    // Handle 2k is corner k, handle 2k + 1 the middle of the edge from corner
    // k to corner k + 1.
    static std::array<TMapCoordF, 8> Handles(const TOperatingMode::TFrame& Corners);

protected:
    void DoOnCreate() override;

private:
    struct TMemoryRec
    {
        tOMCutOutRec Data;
        QString Caption;
    };
    struct THit
    {
        TOmCutOutMovingMode Mode = TOmCutOutMovingMode::mmRotation;
        int Handle = -1;
        QString Hint;
    };

    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const;
    double Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const;
    // The drag's transformation from M1 to M2 for the moving mode.
    TTransformation DragTransformation(const std::shared_ptr<IMapWindow>& MapWin) const;
    // Frame changed by Tran as a drag of that moving mode changes it.
    static tOMCutOutRec Transformed(const tOMCutOutRec& Frame, const TTransformation& Tran,
                                    TOmCutOutMovingMode Moving);
    void StoreStep(const QString& Caption);
    // A change of one value: stored as a step and repainted.
    void Change(const tOMCutOutRec& Frame, const QString& Caption);

    tOMCutOutRec FDefault;
    tOMCutOutRec FData;
    bool FActive = false;
    TOmCutOutMovingMode FMovingMode = TOmCutOutMovingMode::mmNone;
    QList<TMemoryRec> FMemory;
    int FMemoryIndex = 0;
    std::shared_ptr<IGrfObject> FSelectObject;
    double FPageWidth = 0;
    double FPageHeight = 0;
    TCutOutCallBack FCallBack;
    TTransformation FTran;
    bool FOk = false;
    // The scale of the configuration.
    TMapScale FCfgScale = DefaultScale;
    TMapCoordF M1;
    TMapCoordF M2;
    int PI = -1;
};

// Registers the mode's class by its name: the login's call with the
// parameter "Mode" (the kind's number) registers TOmCutOut with the
// dispatcher.
void RegisterCutOutModeClass();
