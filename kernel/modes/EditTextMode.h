#pragma once
// TOMEditText: placing and editing a text in a map window. The first press
// places the text's origin; once the text has its words, the origin moves,
// the inside of the frame moves the text, the outside turns it, the corner
// handles resize it (with Shift about its origin), the edge middles stretch
// it in height or width (with Shift skew it). In the construction etmAlter
// the start and the end of the text's lower edge are dragged instead. A drag
// shows a transformed duplicate only; the release applies the
// transformation and records an undo step.
//
// Created by the dispatcher for omEditText (RegisterEditTextModeClasses
// makes the class known by its name). Main thread only.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/modes/EditMode.h"

class IObjTextEx;

// The constructions of the text mode: the frame with its handles, or the
// start and the end of the lower edge.
enum TEditTextMode : uint8_t { etmBasic, etmAlter };

// The text edit mode, as the graphic creation tool bar steers it. Every
// setter but SetMode records an undo step.
class IOMEditText
{
public:
    virtual ~IOMEditText() = default;
    virtual void SetMode(TEditTextMode Value) = 0;
    virtual TEditTextMode GetMode() const = 0;
    virtual void SetRotation(float Value) = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual float GetRotation() const = 0;
    virtual QString GetText() const = 0;
    virtual float GetProportion() const = 0;
    virtual float GetSkew() const = 0;
    virtual void SetProportion(float Value) = 0;
    virtual void SetSkew(float Value) = 0;
};

// What a press starts: mmAlter1 drags the start of the lower edge, mmAlter2
// its end; the Shift forms keep the height.
enum class TETMovingMode : uint8_t {
    mmNone,
    mmCreate,
    mmOrigin,
    mmDiamond,
    mmMove,
    mmSkew,
    mmRotation,
    mmAlter1,
    mmAlter2,
    mmShiftAlter1,
    mmShiftAlter2
};

// The outcome of a hit test: what a press would start, the hint and the
// frame handle (-1 without one).
struct TETHit
{
    TETMovingMode Mode = TETMovingMode::mmNone;
    QString Hint;
    int Handle = -1;
};

class TOMEditText : public TOMEdit, public IOMEditText
{
public:
    TOMEditText(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditText -------------------------------------------------------------
    void SetMode(TEditTextMode Value) override;
    TEditTextMode GetMode() const override { return FMode; }
    void SetRotation(float Value) override;
    void SetText(const QString& Value) override;
    float GetRotation() const override;
    QString GetText() const override;
    float GetProportion() const override;
    float GetSkew() const override;
    void SetProportion(float Value) override;
    void SetSkew(float Value) override;

    // ---- the mode ------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    bool IsActiveRect() override;
    TMapRectF ActiveRect(float Angle) override;
    TMapCoordF ActiveCoord() override { return FActiveCoord; }
    // An empty text is never accepted, not even where empty objects are.
    bool CanAccept() override;
    bool CanCopySelect() override { return IsActiveRect(); }
    bool CanCutSelect() override { return false; }
    bool CanDeleteSelect() override { return false; }
    bool CanPasteSelect() override { return true; }
    void DeleteSelect() override { Clear(); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void Clear() override;

    // What a press at RP in MapWin would start (the hint becomes the mode's).
    TETHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The cursor of a hit; 0 (no change) for handle 8.
    static TCursor HitCursor(const TETHit& Hit);
    TETMovingMode MovingMode() const { return FMovingMode; }
    // The frame as last painted.
    const TDynCoordFArray& Frame() const { return FLine; }
    // Whether the frame handles (and the edge ends of etmAlter) react:
    // attributes may be edited and the text has no style in the drawing
    // configuration's style theme.
    bool HandlesOffered() const;

protected:
    void DoOnCreate() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    std::shared_ptr<IObjTextEx> TextObject() const;
    // The text's frame in MapWin's projection; empty without one.
    TDynCoordFArray FrameIn(const std::shared_ptr<IMapWindow>& MapWin) const;
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    // The transformation of the running drag for the text's frame F.
    TTransformation DragTransformation(const TDynCoordFArray& F, double Tolerance) const;
    // Records a change made through the tool bar.
    void Changed(const QString& Caption);

    TEditTextMode FMode = etmBasic;
    TETMovingMode FMovingMode = TETMovingMode::mmNone;
    int FMovingIndex = 0;
    TMapCoordF FActiveCoord;
    TMapCoordF M1;
    TMapCoordF M2;
    TDynCoordFArray FLine;
    TTransformation FTran;
};

// Registers the text and the dimension modes' classes by their names: the
// call with the parameter "Mode" (the kind's number) registers the mode with
// the dispatcher.
void RegisterEditTextModeClasses();
